// The configuration a PNG written by Kaleidra carries in its text chunk, read back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kaleidra {

// True when the file begins with the PNG signature; false for a file that cannot be read.
bool isPngFile(const std::string &path);

// The longest configuration text taken from a PNG, compressed or not: a configuration is a
// few kilobytes, so a longer text chunk is refused before anything is allocated for it.
inline constexpr std::size_t pngConfigurationTextLimit = std::size_t{16} << 20;

// The text of the chunk under configurationChunkKeyword that precedes the picture's pixel
// data; nothing when the PNG has no such chunk, cannot be read or does not decode. The
// chunks ahead of the pixel data are first walked by their headers: one that claims more
// than the file holds, or a text chunk beyond pngConfigurationTextLimit, is refused at
// once, without being read.
std::optional<std::string> readPngConfiguration(const std::string &path);

} // namespace kaleidra
