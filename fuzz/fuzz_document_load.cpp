// Loading into the document: any configuration or settings file is applied or refused whole;
// what is applied can be captured, saved and loaded again.
#include <string>

#include "files/configuration_file.h"
#include "fuzz_support.h"
#include "fuzz_support_document.h"

using namespace kaleidra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  const bool settings = data[0] & 1;
  const std::string ext = settings ? ".ini" : ".cfg";
  const std::string path = fuzz::scratchFile("in" + ext, fuzz::inputText(data + 1, size - 1));
  fuzz::recordingHost host;
  Document document(host);
  if (!document.loadConfiguration(path, settings, std::string(), 800)) return 0;
  (void)document.makeRequest();
  const std::string saved = fuzz::scratchFile("saved.cfg", "");
  document.saveConfiguration(saved, std::string());
  fuzz::recordingHost otherHost;
  Document other(otherHost);
  fuzz::require(other.loadConfiguration(saved, false, std::string(), 800),
                "a saved configuration loads", readWholeFile(saved));
  return 0;
}
