// Configuration and settings files: any bytes are read or refused with "Unable to read file.";
// a record read is written, and the written file reads to a record that writes the same text.
#include <string>

#include "files/configuration_file.h"
#include "fuzz_support.h"

using namespace kaleidra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The first byte chooses a configuration or a settings file (which reads more keys).
  if (size == 0) return 0;
  const bool settings = data[0] & 1;
  const std::string ext = settings ? ".ini" : ".cfg";
  const std::string bytes = fuzz::inputText(data + 1, size - 1);
  configuration record;
  try {
    record = readConfigurationFile(fuzz::scratchFile("in" + ext, bytes));
  } catch (const ConfigurationReadError &) {
    return 0;
  }
  const writeChoice choice{record.oversample, record.histogram};
  const std::string first = fuzz::scratchFile("first" + ext, "");
  writeConfigurationFile(first, record, choice);
  const std::string firstText = readWholeFile(first);
  configuration again;
  try {
    again = readConfigurationFile(first);
  } catch (const ConfigurationReadError &) {
    fuzz::require(false, "a written configuration reads back", firstText);
  }
  const std::string second = fuzz::scratchFile("second" + ext, "");
  writeConfigurationFile(second, again, choice);
  fuzz::require(readWholeFile(second) == firstText, "a written configuration writes the same",
                firstText);
  return 0;
}
