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

namespace {

// Sets the cancel flag once an input has searched for longer than its deadline.
class watchdog {
public:
  watchdog() {
    std::thread([this] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (clock::now().time_since_epoch().count() > deadline_.load()) cancel.store(true);
      }
    }).detach();
  }
  void arm() {
    cancel.store(false);
    deadline_.store((clock::now() + std::chrono::milliseconds(200)).time_since_epoch().count());
  }
  void disarm() { deadline_.store(std::numeric_limits<clock::rep>::max()); }

  std::atomic<bool> cancel{false};

private:
  using clock = std::chrono::steady_clock;
  std::atomic<clock::rep> deadline_{std::numeric_limits<clock::rep>::max()};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const bool png = size >= 8 && std::string_view(reinterpret_cast<const char *>(data), 8) ==
                                    std::string_view("\x89PNG\r\n\x1a\n", 8);
  const std::string path =
      fuzz::scratchFile(png ? "near.png" : "near.cfg", fuzz::inputText(data, size));
  fuzz::recordingHost host;
  Document document(host);
  if (!document.loadConfiguration(path, false, std::string(), 96)) return 0;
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
  static watchdog *const timer = new watchdog; // lives as long as the process
  timer->arm();
  searchStatistics stats;
  const std::vector<discovery> found = discoverBatch(request, stats, &timer->cancel);
  timer->disarm();
  for (const discovery &d : found)
    if (d.configuration.procedureIndex != request.near->procedureIndex) __builtin_trap();
  return 0;
}
