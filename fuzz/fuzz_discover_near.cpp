// The search near a configuration, as kaleidra-render --discover --near FILE runs it: any
// file the document loads becomes the base of a small batch (few candidates, small
// pictures, the base's points capped, a deadline on each input), after the check that its
// kept fields draw. The candidates' texts come from the base's, whatever they hold.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <string_view>
#include <thread>

#include "engine/attractor_search.h"
#include "engine/picture_judge.h"
#include "engine/procedure_registry.h"
#include "fuzz_support.h"
#include "fuzz_support_document.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"

using namespace kaleidra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::recordingHost host;
  Document document(host);
  if (!fuzz::loadInput(document, data, size, "near")) return 0;
  const documentState &doc = document.view();
  if (!isProcedureIndex(doc.currentIndex) || !procedureAt(doc.currentIndex).searched()) return 0;
  searchRequest request;
  request.near = searchConfiguration{};
  request.near->procedureIndex = doc.currentIndex;
  request.near->params = doc.parameterTexts;
  request.near->points = doc.pointsText;
  try {
    if (textToInteger(request.near->points) > 3000) request.near->points = "3000";
  } catch (const ConversionError &) {
  }
  if (drawFailure(*request.near, "1", 16, 16)) return 0;
  request.seed = size;
  request.wanted = 2;
  request.poolFactor = 2;
  request.threads = 1 + static_cast<int>(size % 2);
  request.maxCandidates = 24;
  request.pictureWidth = request.pictureHeight = 24;
  static fuzz::watchdog *const timer =
      new fuzz::watchdog(std::chrono::milliseconds(200)); // lives as long as the process
  timer->arm();
  searchStatistics stats;
  const std::vector<discovery> found = discoverBatch(request, stats, &timer->cancel);
  timer->disarm();
  for (const discovery &d : found)
    if (d.configuration.procedureIndex != request.near->procedureIndex) __builtin_trap();
  return 0;
}
