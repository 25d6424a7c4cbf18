#pragma once
// Text at the terminal's edge is windows-1252, while consoles and file names
// on Linux are UTF-8. Conversions both ways; a character windows-1252 lacks
// becomes '?'.

#include <string>

namespace termlib::text {

std::string utf8FromWindows1252(const std::string &text);
std::string windows1252FromUtf8(const std::string &text);

} // namespace termlib::text
