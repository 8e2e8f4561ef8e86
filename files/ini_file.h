// The INI text file behind configuration and settings files: sections and keys matched
// without regard to letter case, values of any length, and rewrites that keep every line
// they do not change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_decoding.h"

namespace kaleidra {

// ASCII letters compared without regard to case, as section, key and component names are.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// The largest INI text read, in bytes: a configuration holds a few kilobytes (a large
// palette some tens), so anything beyond this is no configuration, and refusing it keeps
// a load quick and its memory small.
inline constexpr std::size_t iniFileSizeLimit = std::size_t{16} << 20;

class IniFile {
public:
  IniFile() = default;

  // Lines end in CR LF, LF or a lone CR. Text with a byte-order mark is decoded (UTF-8 or
  // UTF-16), and text() writes it back in the same encoding. The lines are kept in one
  // text with a 4-byte index entry each, so that a file costs a few times its size however
  // its lines run. Text longer than iniFileSizeLimit raises FileError.
  static IniFile fromText(std::string_view bytes);

  // A file that does not exist reads as an empty one; one that exists but cannot be read,
  // or is larger than iniFileSizeLimit (refused before it is read), raises FileError.
  static IniFile load(const std::string &path);

  // The value of key in section, blanks around it removed; nothing when the key (or the
  // section) is missing. The first section of that name and its first such key count.
  std::optional<std::string> read(std::string_view section, std::string_view key) const;

  // Whether a section of that name (letter case aside) begins somewhere in the file.
  bool hasSection(std::string_view section) const;

  struct keyName {
    std::string_view section, key;
  };
  // What read() gives for each of `keys`, in one pass over the file: a file of millions of
  // lines costs one look at each, however many keys are asked for.
  std::vector<std::optional<std::string>> readKeys(const std::vector<keyName> &keys) const;

  // Replaces the value of an existing key in place, or adds the key at the end of its
  // section, or adds the section at the end of the file. Line breaks in the value become
  // blanks, since a value is one line.
  void write(std::string_view section, std::string_view key, std::string_view value);

  // The whole file, every line ended by CR LF, in the encoding it was read in.
  std::string text() const;

  // Written whole through a temporary file (writeFileSafely); FileError when it fails.
  void save(const std::string &path) const;

private:
  std::size_t lineCount() const { return starts_.size() - 1; }
  std::string_view line(std::size_t i) const;
  // Puts `content` in place of line i, or before it when `insert`.
  void setLine(std::size_t i, std::string_view content, bool insert);

  std::string text_;                     // every line followed by '\n'
  std::vector<std::uint32_t> starts_{0}; // where each line begins, then text_'s size
  textEncoding encoding_ = textEncoding::plain;
};

} // namespace kaleidra
