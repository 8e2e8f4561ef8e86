// Parsing and filling the frame pattern.
#include "cli/frame_pattern.h"

namespace kaleidra::cli {

// Text goes to `before` until the number is read, then to `after`. "a%%b%03d.png" gives "a%b",
// zero padding, width 3 and ".png".
std::optional<framePattern> parseFramePattern(const std::string &text) {
  framePattern p;
  bool number = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string &part = number ? p.after : p.before;
    if (text[i] != '%') {
      part += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    if (text[i] == '%') {
      part += '%';
      continue;
    }
    if (number) return std::nullopt;
    // Only the first zero is the flag; later ones count as width digits.
    if (text[i] == '0') {
      p.zeroPadded = true;
      ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
      // A third width digit is refused, so `width` cannot overflow.
      if (digits == 2) return std::nullopt;
      p.width = p.width * 10 + (text[i] - '0');
    }
    if (i == text.size() || text[i] != 'd' || p.width > 20) return std::nullopt;
    number = true;
  }
  if (!number) return std::nullopt;
  return p;
}

std::string framePath(const framePattern &pattern, std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Pads but never cuts: with %03d, 7 becomes "007" and 1234 stays whole.
  if (digits.size() < static_cast<std::size_t>(pattern.width))
    digits.insert(0, static_cast<std::size_t>(pattern.width) - digits.size(),
                  pattern.zeroPadded ? '0' : ' ');
  return pattern.before + digits + pattern.after;
}

} // namespace kaleidra::cli
