# One interface target that every target of the project links: language level,
# warnings and the optional sanitizers.
add_library(ps_settings INTERFACE)
target_compile_features(ps_settings INTERFACE cxx_std_20)
target_compile_options(ps_settings INTERFACE
  $<$<COMPILE_LANG_AND_ID:CXX,GNU,Clang>:-Wall -Wextra -Wpedantic>
  $<$<COMPILE_LANG_AND_ID:C,GNU,Clang>:-Wall -Wextra>)
target_compile_definitions(ps_settings INTERFACE
  QT_NO_KEYWORDS)

if(PS_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(ps_settings INTERFACE ${_san})
  target_link_options(ps_settings INTERFACE ${_san})
endif()
