// Text files as editors save them: UTF-8 with or without a byte-order mark, or UTF-16 in
// either byte order with its mark. Everything is read as UTF-8 and written back in the
// encoding it came in.
#pragma once

#include <string>
#include <string_view>

namespace kaleidra {

enum class textEncoding { plain, utf8WithMark, utf16LittleEndian, utf16BigEndian };

struct decodedText {
  std::string text; // UTF-8 (or the file's bytes as they were, without a mark)
  textEncoding encoding = textEncoding::plain;
};

// Removes a leading byte-order mark and decodes UTF-16 to UTF-8; bytes without a mark are
// kept as they are. A code unit that cannot be decoded (a lone surrogate, a trailing odd
// byte) becomes U+FFFD.
decodedText decodeText(std::string_view bytes);

// The bytes of UTF-8 text in encoding, with its mark; invalid UTF-8 sequences become
// U+FFFD when encoded as UTF-16.
std::string encodeText(std::string_view text, textEncoding encoding);

} // namespace kaleidra
