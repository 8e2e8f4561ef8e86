// The INI text file behind configuration and settings files: sections and keys matched
// without regard to letter case, values of any length, and rewrites that keep every line
// they do not change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_decoding.h"

namespace kaleidra {

// ASCII letters compared without regard to case, as section, key and component names are.
bool equalIgnoringCase(std::string_view a, std::string_view b);

class IniFile {
public:
  IniFile() = default;

  // Lines end in CR LF, LF or a lone CR. Text with a byte-order mark is decoded (UTF-8 or
  // UTF-16), and text() writes it back in the same encoding.
  static IniFile fromText(std::string_view bytes);

  // A file that does not exist reads as an empty one; one that exists but cannot be read
  // raises FileError.
  static IniFile load(const std::string &path);

  // The value of key in section, blanks around it removed; nothing when the key (or the
  // section) is missing. The first section of that name and its first such key count.
  std::optional<std::string> read(std::string_view section, std::string_view key) const;

  // Replaces the value of an existing key in place, or adds the key at the end of its
  // section, or adds the section at the end of the file. Line breaks in the value become
  // blanks, since a value is one line.
  void write(std::string_view section, std::string_view key, std::string_view value);

  // The whole file, every line ended by CR LF, in the encoding it was read in.
  std::string text() const;

  // Written whole through a temporary file (writeFileSafely); FileError when it fails.
  void save(const std::string &path) const;

private:
  std::vector<std::string> lines_;
  textEncoding encoding_ = textEncoding::plain;
};

} // namespace kaleidra
