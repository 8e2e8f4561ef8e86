// Writing a whole file safely: into a temporary file beside the target, then renamed
// over it, so a failed or interrupted write never leaves a half-written file.
#pragma once

#include <string>
#include <string_view>

namespace kaleidra {

// Writes bytes to path; keeps the permissions of an existing target. Raises FileError
// with a readable reason when the file cannot be written.
void writeFileSafely(const std::string &path, std::string_view bytes);

// Reads a whole file; FileError when it cannot be opened or read.
std::string readWholeFile(const std::string &path);

}  // namespace kaleidra
