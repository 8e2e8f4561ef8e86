// The folding of Latin letters with marks onto ASCII.
#include "numbers/name_folding.h"

#include <array>

namespace kaleidra {

namespace {

// U+00C0 ... U+00FF; "" where the character is no letter (× and ÷).
constexpr std::array<const char *, 64> latin1 = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// U+0100 ... U+017F, one letter each but for the ligatures IJ and OE.
std::string_view extendedA(char32_t c) {
  static constexpr std::string_view letters =
      "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi" // U+0100 ... U+0131
      "  "                                                 // U+0132, U+0133
      "JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo"                     // U+0134 ... U+0151
      "  "                                                 // U+0152, U+0153
      "RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";      // U+0154 ... U+017F
  switch (c) {
  case 0x132: return "IJ";
  case 0x133: return "ij";
  case 0x152: return "OE";
  case 0x153: return "oe";
  default: return letters.substr(c - 0x100, 1);
  }
}

} // namespace

std::string asciiFolded(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t c = length == 4 ? lead & 0x07u : length == 3 ? lead & 0x0Fu : lead & 0x1Fu;
    bool valid = length > 1 && i + static_cast<std::size_t>(length) <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0u) == 0x80u;
      c = (c << 6) | (next & 0x3Fu);
    }
    i += valid ? static_cast<std::size_t>(length) : 1;
    if (!valid) continue;
    if (c >= 0xC0 && c <= 0xFF)
      out += latin1[c - 0xC0];
    else if (c >= 0x100 && c <= 0x17F)
      out += extendedA(c);
    else if ((c >= 0x2010 && c <= 0x2015) || c == 0x2212)
      out += '-';
  }
  return out;
}

std::string nameKey(std::string_view utf8) {
  std::string key;
  for (const char c : asciiFolded(utf8)) {
    if (c >= 'A' && c <= 'Z')
      key += static_cast<char>(c - 'A' + 'a');
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      key += c;
  }
  return key;
}

} // namespace kaleidra
