// The steps of one picture, each failure mapped to the renderer's exit codes.
#include "cli/render_job.h"

#include <algorithm>
#include <exception>
#include <new>

#include "cli/arguments.h"
#include "cli/draw_progress.h"
#include "cli/render_session.h"
#include "engine/draft_driver.h"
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

// The background alone, for a picture the draw left unpainted, a megabyte of rows at a time:
// a poster's background is never whole in memory either.
void writeBackground(imageFileSink &file, const Document &doc) {
  const int width = doc.view().geometry.imageWidth, height = doc.view().geometry.imageHeight;
  const int band = std::clamp(static_cast<int>((std::size_t{1} << 20) / (3 * std::size_t(width))),
                              1, std::max(height, 1));
  const RgbImage rows = filledPicture(width, band, doc.view().coloring.palette->paletteBackground);
  file.setConfigurationText(doc.configurationText(std::string()));
  file.start(width, height);
  for (int done = 0; done < height; done += band) {
    if (wasInterrupted()) throw AbortSignal();
    const int count = std::min(band, height - done);
    file.takeRows(file.bottomUp() ? height - done - count : done, count, rows.row(0),
                  rows.stride());
  }
  if (wasInterrupted()) throw AbortSignal();
  file.commit();
}

pictureOutcome runPictureJob(const pictureJob &job, const pictureOptions &options, ProgressBar &bar,
                             memoryBudget &budget) {
  renderSession session;
  // A signal during the load (its colour table can take a while) is an abort, not a bad file.
  std::string problem;
  const bool loaded = session.loadInput(job.input, &problem);
  const std::string aborted = failureMessage(FailureKind::Abort, true);
  if (wasInterrupted()) return {drawFailed, aborted, {}};
  if (!loaded) {
    // A file that was read but did not fit in memory is no bad input.
    if (session.document.view().statusMessage == notEnoughMemoryToLoad)
      return {drawFailed, notEnoughMemoryToLoad, {}};
    return {usageOrInput, unableToReadFile, {}, inputNameOf(job.input) + ": " + problem};
  }
  Document &doc = session.document;
  if (options.width) {
    doc.setImageSize(*options.width, *options.height);
  }
  if (options.noRotate) doc.setDoNotRotate(true);
  doc.setDrawThreads(options.threads);
  try {
    for (std::uint64_t t = 0; t < job.ticks; ++t) {
      if (wasInterrupted()) return {drawFailed, aborted, {}};
      doc.advanceAnimation(+1);
    }
  } catch (const std::bad_alloc &) {
    return {drawFailed, notEnoughMemoryMessage(doc.makeRequest(), encodedFile::streamed), {}};
  } catch (const std::exception &e) {
    return {drawFailed, e.what(), {}};
  }

  // Refused before anything is allocated, rather than failing half-way through the draw.
  const imageFormat format = outputFormat(job.output, options.format);
  const bool png = format == imageFormat::png;
  if (!png && !fitsBitmapFile(doc.view().geometry.imageWidth, doc.view().geometry.imageHeight))
    return {drawFailed, bitmapTooLarge, {}};
  const pictureRequest request = doc.makeRequest();
  std::uint64_t needed = drawMemoryNeeded(request, encodedFile::streamed);
  // A draft counts in cells of its own for each thread first.
  if (options.draft) needed += draftCellBytes(request.draw);
  if (!budget.acquire(needed))
    return {drawFailed, notEnoughMemoryMessage(request, encodedFile::streamed), {}};
  reservation held{budget, needed};

  // The rows go into the file as they are painted, so a poster is never whole in memory;
  // its PNG carries what Save Configuration will write once the draw is finished, and is
  // deflated on as many threads as the paint uses, or as it has segments.
  imageFileSink file(
      job.output, format,
      [&doc](const drawOutcome &outcome) {
        return doc.configurationTextAfterDraw(outcome, std::string());
      },
      deflateThreads(request.draw.geometry.imageWidth, request.draw.geometry.imageHeight,
                     drawThreads(options.threads)));
  const std::string failure = session.drawPicture(bar, &file, options.draft, options.refineSeconds);
  if (!failure.empty()) return {drawFailed, failure, {}};
  // A signal after the draw still stops the run: the file is written only without one.
  if (wasInterrupted()) return {drawFailed, aborted, {}};
  try {
    if (file.started())
      file.commit();
    else
      // A buffer too small to paint leaves the background, as the window shows it.
      writeBackground(file, doc);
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
  measuring.integrator = drawn.integrator;
  if (const searchRanges &ranges = procedureAt(drawn.procedureIndex).search; ranges.fieldCount > 0)
    measuring.steps = ranges.judgedSteps;
  return {success,
          {},
          session.infoText() + measureInfoLines(measureConfiguration(
                                   drawn.procedureIndex, drawn.params, drawn.points, measuring))};
}

} // namespace kaleidra::cli
