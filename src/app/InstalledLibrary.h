#pragma once
// The terminal library installed beside the program file, under the name the
// platform expects; the window and the headless server load the same one.

#include "terminal/TerminalLibrary.h"

#include <memory>

namespace app {

// Raises util::Error naming the library or the operation that is missing.
std::shared_ptr<terminal::TerminalLibrary> loadInstalledLibrary();

} // namespace app
