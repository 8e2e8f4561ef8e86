// Byte-order marks and the conversion between UTF-16 and UTF-8.
#include "files/text_decoding.h"

#include <cstdint>

namespace kaleidra {

namespace {

constexpr std::string_view utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view utf16LittleMark = "\xFF\xFE";
constexpr std::string_view utf16BigMark = "\xFE\xFF";
constexpr char32_t replacement = 0xFFFD;

// The caller passes a code point that is neither a surrogate nor above U+10FFFF, as nothing is
// checked here. U+20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string &out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void appendUtf16(std::string &out, char16_t unit, bool bigEndian) {
  auto high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  // Needs i + 1 inside bytes. The bytes go through unsigned char, since a negative char would
  // spread its sign over the other half of the unit.
  auto unitAt = [&](std::size_t i) -> char16_t {
    auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char16_t u = unitAt(i);
    // A high surrogate is paired only when a whole second unit remains, so unitAt(i + 2) stays in
    // range.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      char16_t next = unitAt(i + 2);
      if (next >= 0xDC00 && next < 0xE000) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (next - 0xDC00));
        i += 2;
        continue;
      }
    }
    // For a high surrogate without its partner, only that unit is replaced; the one after it is
    // decoded on its own.
    appendUtf8(out, u >= 0xD800 && u < 0xE000 ? replacement : u);
  }
  // An odd final byte is half a unit and still leaves a mark in the text.
  if (i < bytes.size()) appendUtf8(out, replacement);
  return out;
}

// The next code point of UTF-8 text at i (advancing i); U+FFFD for a malformed sequence.
char32_t nextCodePoint(std::string_view s, std::size_t &i) {
  auto lead = static_cast<unsigned char>(s[i++]);
  if (lead < 0x80) return lead;
  // Continuation bytes and the leads C0 and C1 get -1; F5 and above fall through to 2 here, so the
  // next line has to test for them separately.
  int extra = lead >= 0xF0 && lead < 0xF5 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
  if (extra < 0 || lead >= 0xF5) return replacement;
  // Keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes.
  char32_t c = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so the next call reads it as a lead.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return replacement;
    c = c << 6 | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, such as E0 80 80, which decodes to 0 where three bytes need at least
  // 0x800, and encoded surrogates.
  if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return replacement;
  return c;
}

} // namespace

decodedText decodeText(std::string_view bytes) {
  if (bytes.starts_with(utf8Mark))
    return {std::string(bytes.substr(utf8Mark.size())), textEncoding::utf8WithMark};
  if (bytes.starts_with(utf16LittleMark))
    return {utf16ToUtf8(bytes.substr(2), false), textEncoding::utf16LittleEndian};
  if (bytes.starts_with(utf16BigMark))
    return {utf16ToUtf8(bytes.substr(2), true), textEncoding::utf16BigEndian};
  // Without a mark the bytes pass unchecked and unchanged.
  return {std::string(bytes), textEncoding::plain};
}

std::string encodeText(std::string_view text, textEncoding encoding) {
  switch (encoding) {
  case textEncoding::plain: return std::string(text);
  case textEncoding::utf8WithMark: return std::string(utf8Mark) + std::string(text);
  case textEncoding::utf16LittleEndian:
  case textEncoding::utf16BigEndian: break;
  }
  const bool bigEndian = encoding == textEncoding::utf16BigEndian;
  std::string out(bigEndian ? utf16BigMark : utf16LittleMark);
  // Enough for any text: no UTF-8 byte yields more than one unit, even when malformed.
  out.reserve(2 + 2 * text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = nextCodePoint(text, i);
    if (c < 0x10000) {
      appendUtf16(out, static_cast<char16_t>(c), bigEndian);
    } else {
      // U+1F600 leaves 0xF600, split into 0x3D and 0x200: D83D DE00.
      appendUtf16(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), bigEndian);
      appendUtf16(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)), bigEndian);
    }
  }
  return out;
}

} // namespace kaleidra
