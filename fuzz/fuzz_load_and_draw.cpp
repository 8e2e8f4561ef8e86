// Load and draw: any configuration (or PNG carrying one) the document loads is drawn and
// painted, with the points and the image kept small and a deadline on each draw so that each input
// stays quick.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <string>
#include <string_view>
#include <thread>

#include "files/configuration_file.h"
#include "fuzz_support.h"
#include "fuzz_support_document.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "render/draw_picture.h"

using namespace kaleidra;

namespace {

// Parameters far beyond a picture's (a degree near 2^31 multiplies billions of times per
// point) are drawn too: every long loop answers the cancel flag, which a watchdog sets
// once an input has drawn for longer than this.
constexpr auto drawDeadline = std::chrono::milliseconds(250);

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
    deadline_.store((clock::now() + drawDeadline).time_since_epoch().count());
  }
  void disarm() { deadline_.store(std::numeric_limits<clock::rep>::max()); }

  std::atomic<bool> cancel{false};

private:
  using clock = std::chrono::steady_clock;
  std::atomic<clock::rep> deadline_{std::numeric_limits<clock::rep>::max()};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // A PNG (by its signature, as loading tells them apart) is loaded from its configuration.
  const bool png = size >= 8 && std::string_view(reinterpret_cast<const char *>(data), 8) ==
                                    std::string_view("\x89PNG\r\n\x1a\n", 8);
  const std::string path =
      fuzz::scratchFile(png ? "in.png" : "in.cfg", fuzz::inputText(data, size));
  fuzz::recordingHost host;
  Document document(host);
  if (!document.loadConfiguration(path, false, std::string(), 96)) return 0;
  pictureRequest request = document.makeRequest(true);
  drawRequest &draw = request.draw;
  try {
    if (textToInteger(draw.points) > 3000) draw.points = "3000";
  } catch (const ConversionError &) {
  }
  draw.geometry.imageWidth = std::min<std::uint16_t>(draw.geometry.imageWidth, 96);
  draw.geometry.imageHeight = std::min<std::uint16_t>(draw.geometry.imageHeight, 96);
  // One to three threads, by the input: the serial passes and the threaded ones, without
  // starting a thread a core for every small draw.
  draw.threads = 1 + static_cast<int>(size % 3);
  static watchdog *const timer = new watchdog; // lives as long as the process
  timer->arm();
  pictureResult result = drawPicture(request, drawContext{&timer->cancel, nullptr});
  timer->disarm();
  document.finishDraw(std::move(result));
  return 0;
}
