// The steps of one picture, each failure mapped to the renderer's exit codes.
#include "cli/render_job.h"

#include <exception>
#include <new>

#include "cli/arguments.h"
#include "cli/draw_progress.h"
#include "cli/render_session.h"
#include "engine/failure.h"
#include "engine/orbit_measures.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "files/configuration_file.h"
#include "files/image_file.h"
#include "numbers/errors.h"
#include "render/draw_memory.h"

namespace kaleidra::cli {

namespace {

// Gives back what a picture took from the budget however its job ends.
struct reservation {
  memoryBudget &budget;
  std::uint64_t bytes;
  reservation(memoryBudget &b, std::uint64_t n) : budget(b), bytes(n) {}
  ~reservation() { budget.release(bytes); }
  reservation(const reservation &) = delete;
  reservation &operator=(const reservation &) = delete;
};

} // namespace

pictureOutcome runPictureJob(const pictureJob &job, const pictureOptions &options, ProgressBar &bar,
                             memoryBudget &budget) {
  renderSession session;
  // A signal during the load (its colour table can take a while) is an abort, not a bad file.
  std::string problem;
  const bool loaded = session.loadInput(job.input, &problem);
  if (wasInterrupted()) return {drawFailed, failureMessage(FailureKind::Abort, true), {}};
  if (!loaded) return {usageOrInput, unableToReadFile, {}, inputNameOf(job.input) + ": " + problem};
  Document &doc = session.document;
  if (options.width) {
    doc.setImageSize(*options.width, *options.height);
  }
  if (options.noRotate) doc.setDoNotRotate(true);
  doc.setDrawThreads(options.threads);
  try {
    for (std::uint64_t t = 0; t < job.ticks; ++t) doc.advanceAnimation(+1);
  } catch (const std::exception &e) {
    return {drawFailed, e.what(), {}};
  }

  // Refused before anything is allocated, rather than failing half-way through the draw.
  const imageFormat format = outputFormat(job.output, options.format);
  const bool png = format == imageFormat::png;
  if (!png && !fitsBitmapFile(doc.view().geometry.imageWidth, doc.view().geometry.imageHeight))
    return {drawFailed, bitmapTooLarge, {}};
  const pictureRequest request = doc.makeRequest();
  const std::uint64_t needed = drawMemoryNeeded(request, encodedFile::streamed);
  if (!budget.acquire(needed))
    return {drawFailed, notEnoughMemoryMessage(request, encodedFile::streamed), {}};
  reservation held{budget, needed};

  // The rows go into the file as they are painted, so a poster is never whole in memory;
  // its PNG carries what Save Configuration will write once the draw is finished, and is
  // deflated on as many threads as the paint uses.
  imageFileSink file(
      job.output, format,
      [&doc](const drawOutcome &outcome) {
        return doc.configurationTextAfterDraw(outcome, std::string());
      },
      drawThreads(options.threads));
  const std::string failure = session.drawPicture(bar, &file);
  if (!failure.empty()) return {drawFailed, failure, {}};
  // A signal after the draw still stops the run: the file is written only without one.
  const std::string aborted = failureMessage(FailureKind::Abort, true);
  if (wasInterrupted()) return {drawFailed, aborted, {}};
  try {
    if (file.started()) {
      file.commit();
    } else {
      // A buffer too small to paint leaves the background, as the window shows it.
      doc.fillImage();
      writeImageFile(job.output, format, doc.view().mainImage, doc.configurationText(std::string()),
                     &interruptFlag());
    }
  } catch (const AbortSignal &) {
    return {drawFailed, aborted, {}};
  } catch (const std::bad_alloc &) {
    return {drawFailed, notEnoughMemoryMessage(request, encodedFile::streamed), {}};
  } catch (const std::exception &e) {
    return {drawFailed, e.what(), {}};
  }
  if (!options.info) return {success, {}, std::string()};
  // The orbit's exponent and dimension follow the picture's own keys, measured over the
  // stretch the search judges (a planar map's whole orbit), so that both give one figure.
  const drawRequest &drawn = request.draw;
  measureOptions measuring;
  if (const searchRanges &ranges = procedureAt(drawn.procedureIndex).search; ranges.fieldCount > 0)
    measuring.steps = ranges.judgedSteps;
  return {success,
          {},
          session.infoText() + measureInfoLines(measureConfiguration(
                                   drawn.procedureIndex, drawn.params, drawn.points, measuring))};
}

} // namespace kaleidra::cli
