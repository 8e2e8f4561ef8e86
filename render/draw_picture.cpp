// One whole draw: the driver, then the paint of the buffer it filled, every failure caught
// and classified.
#include "render/draw_picture.h"

#include <chrono>
#include <exception>
#include <new>

#include "engine/procedure_registry.h"
#include "engine/spatial_inputs.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "render/draw_memory.h"
#include "render/refine.h"

namespace kaleidra {

// Runs the request's driver and paints the buffers it leaves, through drawPictureWith, which a
// draft also enters with a driver of its own. The outcome is filled in place, so a draw that fails
// part-way still returns what the earlier steps stored. A failure comes back as a kind and a text
// in the result, from which failureStatus and failureDetail choose the words to show.
pictureResult drawPicture(const pictureRequest &request, const drawContext &context) {
  return drawPictureWith(request, context, runDriver);
}

// The result points at `buffers` without owning them, so they must outlive the paint. An index
// outside the registry leaves the default paint kind.
paintInputs paintSetup(const pictureRequest &request, const colorSettings &settings,
                       const drawBuffers &buffers) {
  paintInputs inputs;
  inputs.buffers = &buffers;
  const int index = request.draw.procedureIndex;
  if (isProcedureIndex(index)) inputs.kind = paintKindOf(procedureAt(index).family);
  inputs.coloring = settings;
  inputs.equalize = request.coloring.equalize;
  inputs.options = request.coloring.options;
  // Shared ownership keeps the palette alive while the raw pointer taken from it is in use.
  inputs.paletteKept = paletteShown(request.coloring);
  inputs.palette = inputs.paletteKept.get();
  inputs.graphWidth = request.graphWidth;
  inputs.graphHeight = request.graphHeight;
  inputs.threads = drawThreads(request.draw.threads);
  inputs.census = request.census;
  return inputs;
}

pictureResult drawPictureWith(const pictureRequest &request, const drawContext &context,
                              const pictureDriver &driver) {
  pictureResult result;
  clearFpFlags();
  // Set ahead of the try block, so even a draw refused at once returns the request's previous
  // state and geometry.
  result.outcome = {request.previous, request.draw.geometry, colorSettings{}};
  try {
    const int index = request.draw.procedureIndex;
    if (!isProcedureIndex(index)) throw IterationError("No equation is selected.");
    // Read before the driver runs, so a bad text fails without computing an orbit.
    readColorSettingsInto(request.coloring, result.outcome.coloring);
    drawContext filling = context;
    filling.filling = &result.outcome;
    driver(request.draw, result.outcome, filling);
    if (request.refineSeconds > 0 && request.coloring.options.density) {
      // The time starts once the driver has returned, so refining adds up to refineSeconds to the
      // draw.
      const auto until =
          std::chrono::steady_clock::now() + std::chrono::duration<double>(request.refineSeconds);
      std::uint64_t seed = 1;
      drawRequest threaded = request.draw;
      threaded.threads = static_cast<int>(drawThreads(request.draw.threads));
      refineCounts(
          threaded, result.outcome, seed,
          [&](std::uint64_t) { return std::chrono::steady_clock::now() < until; }, context);
    }
    // The sink gets the outcome after any refinement and before the first row is painted.
    if (request.rowSink) request.rowSink->drawEnded(result.outcome);
    paintInputs inputs = paintSetup(request, result.outcome.coloring, result.outcome.buffers);
    inputs.rowProgress = context.paintSink;
    inputs.cancel = context.cancel;
    inputs.rowSink = request.rowSink;
    paintBuffers(inputs, result.picture);
  } catch (const std::bad_alloc &) {
    // However far the draw got, the text names the picture and what it needs.
    result.failure = FailureKind::OutOfMemory;
    result.failureText = notEnoughMemoryMessage(request);
  } catch (const std::exception &e) {
    // std::bad_alloc is itself a std::exception, so its handler has to stand before this one.
    result.failure = classifyFailure(std::current_exception());
    result.failureText = e.what();
  } catch (...) {
    result.failure = classifyFailure(std::current_exception());
  }
  // A paint stopped half-way is not shown: the picture before the draw stays.
  if (result.failure == FailureKind::Abort) result.picture.painted = false;
  return result;
}

std::string failureStatus(const pictureResult &result, bool userAborted) {
  if (!result.failure) return std::string();
  if (*result.failure == FailureKind::OutOfMemory && !result.failureText.empty())
    return result.failureText;
  return failureMessage(*result.failure, userAborted);
}

std::string failureDetail(const pictureResult &result) {
  // An empty failure compares unequal, so a successful draw gives an empty text too; rfind from
  // position 0 matches the prefix only at the start.
  if (result.failure == FailureKind::Conversion &&
      result.failureText.rfind(tooManyPointsPrefix, 0) == 0)
    return result.failureText;
  return std::string();
}

} // namespace kaleidra
