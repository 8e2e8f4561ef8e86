// The steps of one picture, each failure mapped to the renderer's exit codes.
#include "cli/render_job.h"

#include <exception>
#include <new>

#include "cli/draw_progress.h"
#include "cli/render_session.h"
#include "engine/draft_driver.h"
#include "engine/failure.h"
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
  const bool loaded = session.loadInput(job.input);
  if (wasInterrupted()) return {drawFailed, failureMessage(FailureKind::Abort, true), {}};
  if (!loaded) return {usageOrInput, unableToReadFile, {}};
  Document &doc = session.document;
  if (options.width) {
    doc.geometry.imageWidth = static_cast<std::uint16_t>(*options.width);
    doc.geometry.imageHeight = static_cast<std::uint16_t>(*options.height);
  }
  if (options.noRotate) doc.setDoNotRotate(true);
  doc.drawThreads = options.threads;
  try {
    for (std::uint64_t t = 0; t < job.ticks; ++t) doc.advanceAnimation(+1);
  } catch (const std::exception &e) {
    return {drawFailed, e.what(), {}};
  }

  // Refused before anything is allocated, rather than failing half-way through the draw.
  const bool png = savesAsPng(job.output);
  if (!png && !fitsBitmapFile(doc.geometry.imageWidth, doc.geometry.imageHeight))
    return {drawFailed, bitmapTooLarge, {}};
  const pictureRequest request = doc.makeRequest();
  std::uint64_t needed = drawMemoryNeeded(request, encodedFile::streamed);
  // A draft's depth grid is gathered in 8-byte cells first.
  if (options.draft) needed += draftCellBytes(request.draw);
  if (!budget.acquire(needed))
    return {drawFailed, notEnoughMemoryMessage(request, encodedFile::streamed), {}};
  reservation held{budget, needed};

  // The rows go into the file as they are painted, so a poster is never whole in memory;
  // its PNG carries what Save Configuration will write once the draw is finished, and is
  // deflated on as many threads as the paint uses.
  imageFileSink file(
      job.output,
      [&doc](const drawOutcome &outcome) {
        return doc.configurationTextAfterDraw(outcome, std::string());
      },
      drawThreads(options.threads));
  const std::string failure = session.drawPicture(bar, &file, options.draft);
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
      writeImageFile(job.output, doc.mainImage, doc.configurationText(std::string()),
                     &interruptFlag());
    }
  } catch (const AbortSignal &) {
    return {drawFailed, aborted, {}};
  } catch (const std::bad_alloc &) {
    return {drawFailed, notEnoughMemoryMessage(request, encodedFile::streamed), {}};
  } catch (const std::exception &e) {
    return {drawFailed, e.what(), {}};
  }
  return {success, {}, options.info ? session.infoText() : std::string()};
}

} // namespace kaleidra::cli
