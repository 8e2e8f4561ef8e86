// The configuration a PNG carries: any bytes are read or refused without allocating beyond
// what the file holds and the text's limit; a text read is a configuration or refused as
// one, and a picture written with a configuration's text gives that text back.
#include <string>

#include "files/configuration_file.h"
#include "files/image_file.h"
#include "files/png_configuration.h"
#include "fuzz_support.h"
#include "render/paint.h"

using namespace kaleidra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string path = fuzz::scratchFile("in.png", fuzz::inputText(data, size));
  const std::optional<std::string> text = readPngConfiguration(path);
  if (!text) return 0;
  fuzz::require(text->size() <= pngConfigurationTextLimit, "the text is within its limit");
  configuration record;
  try {
    record = readConfigurationText(*text, false);
  } catch (const ConfigurationReadError &) {
    return 0;
  }
  // Written into a small picture, the configuration's text comes back as it was written.
  const std::string written = configurationText(record, {record.oversample, record.histogram});
  const RgbImage picture = filledPicture(3, 2, colorEntry{});
  const std::string png = fuzz::scratchFile("out.png", encodePng(picture, written, nullptr, 1));
  const std::optional<std::string> again = readPngConfiguration(png);
  fuzz::require(again && *again == written, "a written PNG carries its configuration", written);
  return 0;
}
