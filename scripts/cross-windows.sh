#!/usr/bin/env bash
# Cross-compiles the terminal library as sc501ger.dll with MinGW-w64 (static
# runtime) and checks the result: exactly the 34 operations of termlib.h are
# exported, and the DLL needs nothing beyond Windows' own DLLs.
#   scripts/cross-windows.sh [build folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-windows}

cmake -S "$root/termlib" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$dir" --target sc501ger -j "$(nproc 2>/dev/null || echo 2)"
dll="$dir/bin/sc501ger.dll"

expected=$(grep -oE 'TL_CALL [A-Za-z_]+\(' "$root/termlib/include/termlib.h" | sed -E 's/TL_CALL ([A-Za-z_]+)\(/\1/' | sort)
exported=$(x86_64-w64-mingw32-objdump -p "$dll" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | awk '/^[[:space:]]*\[ *[0-9]+\]/{print $NF}' | sort)
if [ "$exported" != "$expected" ]; then
  echo "sc501ger.dll does not export exactly the operations of termlib.h:" >&2
  diff <(echo "$expected") <(echo "$exported") >&2 || true
  exit 1
fi

imports=$(x86_64-w64-mingw32-objdump -p "$dll" | awk '/DLL Name:/{print tolower($3)}' | sort -u)
for name in $imports; do
  case "$name" in
    kernel32.dll | msvcrt.dll | ws2_32.dll | mswsock.dll | advapi32.dll | user32.dll) ;;
    *) echo "sc501ger.dll needs $name, which Windows does not ship" >&2; exit 1 ;;
  esac
done
echo "$dll: $(echo "$exported" | wc -l) operations exported; needs only" $imports
