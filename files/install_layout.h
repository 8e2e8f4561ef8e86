// Where the installed program's shared files are, found from the program's own location,
// so that an installation works under any prefix and can be moved as a whole.
#pragma once

#include <string>

namespace kaleidra {

// The folder holding the running executable ("" when it cannot be told).
std::string executableFolder();

// <prefix>/share/kaleidra for an executable in <prefix>/bin, when that folder exists:
// the examples, palettes and help document live in its "examples", "palettes" and "help"
// folders. "" for a program run from its build folder.
std::string installedDataFolder(const std::string &executableFolder);

} // namespace kaleidra
