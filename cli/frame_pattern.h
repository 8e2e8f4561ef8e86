// The file name pattern of animation frames: one printf-style number (%d, %5d, %05d) and
// %% for a percent sign, read by our own parser so that no other conversion can reach a
// formatting function.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kaleidra::cli {

struct framePattern {
  std::string before, after; // the text around the number, %% already turned into %
  int width = 0;             // at least this many characters
  bool zeroPadded = false;   // padded with zeros rather than blanks
};

// Nothing for a text without exactly one number conversion, with any other conversion, or
// with a width above 20.
std::optional<framePattern> parseFramePattern(const std::string &text);

// The file name of frame n.
std::string framePath(const framePattern &pattern, std::uint64_t n);

} // namespace kaleidra::cli
