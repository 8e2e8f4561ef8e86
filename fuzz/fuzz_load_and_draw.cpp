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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::recordingHost host;
  Document document(host);
  if (!fuzz::loadInput(document, data, size, "in")) return 0;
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
  static fuzz::watchdog *const timer =
      new fuzz::watchdog(drawDeadline); // lives as long as the process
  timer->arm();
  pictureResult result = drawPicture(request, drawContext{&timer->cancel, nullptr});
  timer->disarm();
  document.finishDraw(std::move(result));
  return 0;
}
