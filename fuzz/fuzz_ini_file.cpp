// The INI reader and writer: any bytes read, written back and read again give the same text;
// a key written is read back as written (its line breaks as blanks, its ends trimmed).
#include <optional>
#include <string>
#include <vector>

#include "files/ini_file.h"
#include "fuzz_support.h"

using namespace kaleidra;

namespace {

std::string trimmedOneLine(std::string value) {
  for (char &c : value)
    if (c == '\r' || c == '\n') c = ' ';
  std::size_t b = value.find_first_not_of(" \t"), e = value.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : value.substr(b, e - b + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes = fuzz::inputText(data, size);
  IniFile ini = IniFile::fromText(bytes);
  const std::string text = ini.text();
  fuzz::require(IniFile::fromText(text).text() == text, "INI text reads back unchanged", text);
  // One pass over the file answers as the reads one by one do.
  const std::vector<IniFile::keyName> asked = {
      {"Parameters", "a"}, {"parameters", "B"}, {"Display", "palette"}, {"Name", "a"}, {"", "a"}};
  const std::vector<std::optional<std::string>> together = ini.readKeys(asked);
  for (std::size_t k = 0; k < asked.size(); ++k)
    fuzz::require(together[k] == ini.read(asked[k].section, asked[k].key),
                  "readKeys answers as read", std::string(asked[k].key));

  // The value is the input's first line's worth (bounded); names the writer can always find.
  const std::string value = bytes.substr(0, std::min<std::size_t>(bytes.size(), 200));
  ini.write("Fuzz", "key", value);
  fuzz::require(ini.read("fuzz", "KEY") == trimmedOneLine(value), "a written key reads back",
                value);
  return 0;
}
