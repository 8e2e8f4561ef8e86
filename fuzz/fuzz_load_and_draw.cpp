// Load and draw: any configuration (or PNG carrying one) the document loads is drawn and
// painted, with the draw's work and the image kept small and a deadline on each draw so that
// each input stays quick.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <thread>

#include "engine/planar_parallel.h"
#include "engine/procedure_registry.h"
#include "engine/spatial_pipeline.h"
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
constexpr auto drawDeadline = std::chrono::milliseconds(40);

// The plotted points an input may draw, counted as the auto draw limit counts a draw's
// work (16 a point when oversampled, a KAM torus's points per orbit over its step): a few
// batches on one thread, and on several just over the counts from which the drivers share an
// orbit out among threads. Inputs as large as the shipped files made the draw, not the
// loader, take nearly all of the time.
constexpr long double mostSerialWork = 4096;
constexpr long double mostThreadedWork =
    std::max(planar::parallelMinimum, spatialParallelMinimum) + 1024;
// A torus at its default step and range runs more than 256 steps an orbit, and so its extent
// pass on several threads, with this much.
constexpr long double mostTorusWork = 30000;

void limitWork(drawRequest &draw) {
  std::int32_t points = 0;
  try {
    points = textToInteger(draw.points);
  } catch (const ConversionError &) {
    return; // the draw reports it
  }
  if (points <= 0 || !isProcedureIndex(draw.procedureIndex)) return;
  const procedureDefinition &row = procedureAt(draw.procedureIndex);
  long double perPoint = draw.oversample ? 16 : 1;
  long double most = draw.threads > 1 ? mostThreadedWork : mostSerialWork;
  if (row.limitRule == drawLimitRule::countPerTorusStep) {
    most = mostTorusWork;
    try {
      const int field = row.fieldWith(fieldRole::step);
      const long double step =
          std::fabs(textToNumber(draw.params[static_cast<std::size_t>(field - 1)]));
      perPoint = step > 0 ? std::max(1.0L, 1 / step) : 1;
    } catch (const std::exception &) {
    }
  }
  const long double allowed = std::max(1.0L, std::floor(most / perPoint));
  if (points > allowed) draw.points = std::to_string(static_cast<long long>(allowed));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  fuzz::recordingHost host;
  Document document(host);
  if (!fuzz::loadInput(document, data, size, "in")) return 0;
  pictureRequest request = document.makeRequest(true);
  drawRequest &draw = request.draw;
  draw.geometry.imageWidth = std::min<std::uint16_t>(draw.geometry.imageWidth, 96);
  draw.geometry.imageHeight = std::min<std::uint16_t>(draw.geometry.imageHeight, 96);
  // One to three threads, by the input: the serial passes and the threaded ones, without
  // starting a thread a core for every small draw.
  draw.threads = 1 + static_cast<int>(size % 3);
  limitWork(draw);
  static fuzz::watchdog *const timer =
      new fuzz::watchdog(drawDeadline); // lives as long as the process
  timer->arm();
  pictureResult result = drawPicture(request, drawContext{&timer->cancel, nullptr});
  timer->disarm();
  document.finishDraw(std::move(result));
  return 0;
}
