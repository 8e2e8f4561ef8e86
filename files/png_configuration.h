// The configuration a PNG written by Kaleidra carries in its text chunk, read back.
#pragma once

#include <optional>
#include <string>

namespace kaleidra {

// True when the file begins with the PNG signature; false for a file that cannot be read.
bool isPngFile(const std::string &path);

// The text of the chunk under configurationChunkKeyword that precedes the picture's pixel
// data; nothing when the PNG has no such chunk, cannot be read or does not decode.
std::optional<std::string> readPngConfiguration(const std::string &path);

} // namespace kaleidra
