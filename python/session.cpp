// The Python module's configurations, draws and hit counts, through the same document,
// engine and files the renderer uses.
#include "python/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/draft_driver.h"
#include "engine/failure.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "files/configuration_file.h"
#include "files/image_file.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "render/draw_memory.h"
#include "render/draw_picture.h"

namespace kaleidra::python {

namespace {

// Does not return, so a catch block that calls it needs nothing after it. An abort is tested first
// and keeps its own kind, which lets a script tell a cancelled draw from a failed one; `text`
// replaces the message for lack of memory alone.
[[noreturn]] void failDraw(std::exception_ptr failure, const std::string &text = {}) {
  const FailureKind kind = classifyFailure(failure);
  if (kind == FailureKind::Abort) throw sessionError(sessionError::kind::abort, "Aborted.");
  if (kind == FailureKind::OutOfMemory && !text.empty())
    throw sessionError(sessionError::kind::draw, text);
  throw sessionError(sessionError::kind::draw, failureMessage(kind, true));
}

// For draws that report a failure inside their result instead of throwing it. Without a failure it
// simply returns, so callers run it before they use the picture.
void failResult(const pictureResult &result) {
  if (!result.failure) return;
  if (*result.failure == FailureKind::Abort)
    throw sessionError(sessionError::kind::abort, "Aborted.");
  throw sessionError(sessionError::kind::draw, failureStatus(result, true));
}

} // namespace

// The document is handed this session as its draw host while `pending_`, declared after it, does
// not exist yet: the Document constructor may keep the reference but must not start or cancel a
// draw through it.
session::session() : document(*this) {
  document.setStartingRow(procedureIndexOf(startProcedureItem));
  document.setChecksMemory(false);
  // Nothing is shown: a load does not paint a background at every size it passes.
  document.setShowsPicture(false);
  document.fillImage();
}

void session::load(const std::string &path) {
  // The window reads a missing file as one without keys; a script wants a real file.
  struct stat st;
  // Tested before the document is touched. stat follows links, so a link to a regular file passes,
  // while a folder or a pipe is refused.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0)
    throw sessionError(sessionError::kind::read, unableToReadFile);
  if (!document.loadConfiguration(path, isSettingsPath(path), std::string()))
    throw sessionError(sessionError::kind::read, document.view().statusMessage.empty()
                                                     ? std::string(unableToReadFile)
                                                     : document.view().statusMessage);
  // A request handed to startDraw during the load is dropped, since loading by itself runs no
  // draw.
  pending_.reset();
}

std::string session::text() const { return document.configurationText(std::string()); }

void session::loadText(const std::string &text) {
  try {
    // The text is parsed in full before applyConfiguration is entered, so text the parser throws
    // on leaves the document as it was.
    document.applyConfiguration(readConfigurationText(text, false), false);
  } catch (const std::bad_alloc &) {
    // bad_alloc is itself a std::exception, so this handler must stay ahead of the general one or
    // its message would be lost.
    throw sessionError(sessionError::kind::read, notEnoughMemoryToLoad);
  } catch (const std::exception &) {
    throw sessionError(sessionError::kind::read, unableToReadFile);
  }
  pending_.reset();
}

// The copy goes through the configuration text, so it holds what that text holds plus the settings
// carried over by hand below. A new setting that the text does not store must be added here too,
// or hit counts and shading, which work on clones, will not see it.
std::unique_ptr<session> session::clone() const {
  auto copy = std::make_unique<session>();
  copy->loadText(text());
  // Files hold the width alone; a picture of another shape keeps it.
  const imageGeometry &mine = document.view().geometry, &theirs = copy->document.view().geometry;
  if (mine.imageWidth != theirs.imageWidth || mine.imageHeight != theirs.imageHeight)
    copy->document.setImageSize(mine.imageWidth, mine.imageHeight);
  copy->document.setDrawThreads(document.view().drawThreads);
  copy->document.setDoNotRotate(document.view().options.doNotRotate);
  return copy;
}

// Control goes out and comes back: drawImage calls startDraw on this object, which parks the
// request in `pending_`, and it is then handed to the caller to run.
pictureRequest session::request() {
  // Emptied first, so that a request left from before cannot pass for the answer to this
  // drawImage.
  pending_.reset();
  document.drawImage();
  // The document declined to draw; its status line says why, with a general message when that line
  // is empty.
  if (!pending_) {
    const std::string &status = document.view().statusMessage;
    throw sessionError(sessionError::kind::draw,
                       status.empty() ? failureMessage(FailureKind::Other, true) : status);
  }
  pictureRequest r = std::move(*pending_);
  // Moving out of an optional leaves it engaged with a moved-from value, so it has to be emptied
  // explicitly.
  pending_.reset();
  return r;
}

void applyOptions(session &s, const drawOptions &options) {
  Document &doc = s.document;
  // The width alone decides: with a positive width the height is passed on as it is, and with
  // width 0 a given height is ignored.
  if (options.width > 0) doc.setImageSize(options.width, options.height);
  if (!options.points.empty()) doc.setPointsText(options.points);
  doc.setDrawThreads(options.threads);
  try {
    // Animation is reached by stepping, not by jumping: frame 3 takes three steps from the loaded
    // state, so the cost grows with the frame number. The size and points are set before the first
    // step.
    for (std::uint64_t t = 0; t < options.ticks; ++t) doc.advanceAnimation(+1);
  } catch (const std::exception &) {
    failDraw(std::current_exception());
  }
}

// The request comes from the document and its result goes back through finishDraw, so a later draw
// starts from what this one left. A failure is raised before that, and the document is then not
// given the result.
RgbImage renderPicture(session &s, const std::atomic<bool> &cancel) {
  pictureRequest request = s.request();
  const drawContext context{&cancel, nullptr, nullptr};
  pictureResult result = drawPicture(request, context);
  failResult(result);
  // The pixels are moved out before finishDraw takes the result, so the document receives a
  // painted picture without them.
  RgbImage image =
      result.picture.painted
          ? std::move(result.picture.image)
          : filledPicture(request.draw.geometry.imageWidth, request.draw.geometry.imageHeight,
                          request.coloring.palette->paletteBackground);
  s.document.finishDraw(std::move(result));
  return image;
}

void renderFile(session &s, const std::string &path, const std::atomic<bool> &cancel) {
  const imageFormat format = savesAsPng(path) ? imageFormat::png : imageFormat::bitmap;
  const Document &doc = s.document;
  // Refused before the draw, so a picture too large for the format costs no drawing time.
  if (format != imageFormat::png &&
      !fitsBitmapFile(doc.view().geometry.imageWidth, doc.view().geometry.imageHeight))
    throw sessionError(sessionError::kind::draw, bitmapTooLarge);
  pictureRequest request = s.request();
  // The configuration text depends on the draw's outcome, which is not known yet, so the sink gets
  // a function to call instead of a finished text.
  imageFileSink file(
      path, format,
      [&doc](const drawOutcome &outcome) {
        return doc.configurationTextAfterDraw(outcome, std::string());
      },
      drawThreads(request.draw.threads));
  // The request holds a bare pointer to the local sink, so it must not be kept beyond this
  // function.
  request.rowSink = &file;
  const drawContext context{&cancel, nullptr, nullptr};
  pictureResult result = drawPicture(request, context);
  failResult(result);
  s.document.finishDraw(std::move(result));
  // The flag may be set without the result holding a failure; reading it again here keeps a
  // cancelled picture from being committed.
  if (cancel.load()) throw sessionError(sessionError::kind::abort, "Aborted.");
  if (file.started()) {
    file.commit();
    return;
  }
  // A buffer too small to paint leaves the background, as the renderer writes it.
  const int width = doc.view().geometry.imageWidth, height = doc.view().geometry.imageHeight;
  const RgbImage rows = filledPicture(width, 1, doc.view().coloring.palette->paletteBackground);
  // After finishDraw the document already holds the outcome, so its plain text will do. It must be
  // set before start.
  file.setConfigurationText(doc.configurationText(std::string()));
  file.start(width, height);
  // One row of background is handed over `height` times, so the whole picture is not held in
  // memory.
  for (int y = 0; y < height; ++y) file.takeRows(y, 1, rows.row(0), rows.stride());
  file.commit();
}

// ---- Hit counts ---------------------------------------------------------------------------

namespace {

// About 128 blocks for a large count, enough to share among the threads of a cluster, but
// at least two points a cell: each block's orbits fill a grid of their own (some ns a
// cell to create, fill and add), which must stay small beside the orbits. At least 2^16 points,
// at most 2^27 (a few seconds of one thread).
constexpr std::uint64_t largestBlock = std::uint64_t{1} << 27;
constexpr std::uint64_t smallestBlock = std::uint64_t{1} << 16;

// The arithmetic wraps at 2^64 by design. Adding a constant, xoring with a right shift and
// multiplying by an odd number can all be undone, so different inputs give different outputs.
std::uint64_t splitMix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Block b's orbits start where the draft engine's seed blockSeed(seed, b) puts them:
// other blocks, other orbits; the same block, the same orbits on any machine.
std::uint64_t blockSeed(std::uint64_t seed, std::uint64_t block) {
  // For one seed, different blocks get different values, as both mixing steps are one-to-one.
  // Changing this changes the counts of a given seed, and chunks counted by the old and new rules
  // no longer belong to one sum.
  return splitMix(splitMix(seed) ^ splitMix(block + 1));
}

} // namespace

std::uint64_t hitPlan::pointsOf(std::uint64_t block) const {
  // Also keeps the subtraction below from wrapping under zero. With 200000 points in blocks of
  // 65536 there are 4 blocks: blocks 0 to 2 are full and block 3 has 200000 - 196608 = 3392.
  if (block >= blocks) return 0;
  return std::min(blockPoints, points - block * blockPoints);
}

hitPlan hitPlanFor(std::uint64_t points, std::uint64_t cells) {
  hitPlan plan;
  plan.points = points;
  // For 10^9 points on 1920 x 1080 cells, a 128th is 7812500 and two points a cell are 4147200;
  // the larger wins, giving 128 blocks. For 200000 points on 10000 cells, both 1563 and 20000 lie
  // below the minimum, so blocks are of 65536. Above 2^34 points the upper limit holds and the
  // number of blocks grows past 128.
  plan.blockPoints = std::clamp<std::uint64_t>(std::max((points + 127) / 128, 2 * cells),
                                               smallestBlock, largestBlock);
  // Rounded up so that the remainder gets a block of its own; no points give no blocks.
  plan.blocks = (points + plan.blockPoints - 1) / plan.blockPoints;
  return plan;
}

namespace {

// The request every block of a count starts from: the configuration at that size, one thread,
// not oversampled.
drawRequest countingRequest(const session &s, int width, int height) {
  // Sized on a clone, so the caller's session keeps its own size. A width of 0 keeps the
  // configuration's size.
  auto sized = s.clone();
  if (width > 0) sized->document.setImageSize(width, height);
  drawRequest base = sized->document.makeRequest().draw;
  // Must come before procedureAt, which is given this index.
  if (!isProcedureIndex(base.procedureIndex))
    throw sessionError(sessionError::kind::value, "No equation is selected.");
  const procedureDefinition &row = procedureAt(base.procedureIndex);
  if (!hasDraftStep(row))
    throw sessionError(sessionError::kind::value,
                       std::string(row.name) + " has no draft to count hits with");
  // Without oversampling the grid has one cell for each pixel, which the cell counts in hitCounts
  // rely on. One thread, because hitCounts spreads the blocks over threads itself.
  base.oversample = false;
  base.threads = 1;
  return base;
}

// Every block is placed in the view the configuration's own orbits fit (seed 0, its own
// number of points, at most 2^24 of them), so the blocks' grids add up. The view alone is
// wanted: a window of no cells.
void fitView(drawRequest &base, const drawContext &context) {
  try {
    drawRequest fit = base;
    // Capped while still 64 bits wide, so the narrowing loses nothing; at least one point is asked
    // for below.
    const std::uint32_t own = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(progressTotal(fit), std::uint64_t{1} << 24));
    base.geometry =
        independentOrbitHits(fit, std::max<std::uint32_t>(own, 1), 0, context, cellWindow{})
            .geometry;
  } catch (...) {
    failDraw(std::current_exception());
  }
}

} // namespace

hitView hitViewOf(const session &s, int width, int height, const std::atomic<bool> &cancel) {
  drawRequest base = countingRequest(s, width, height);
  fitView(base, drawContext{&cancel, nullptr, nullptr});
  // A cancelled fit may come back without throwing, so the flag is read before its view is handed
  // on.
  if (cancel.load()) throw sessionError(sessionError::kind::abort, "Aborted.");
  return {base.geometry.imageScale, base.geometry.xOffset, base.geometry.yOffset};
}

// Threads take block numbers from a shared counter and add their grids into one sum. Addition
// gives the same total in whatever order blocks finish, so neither the thread count nor the timing
// shows in the result.
std::vector<std::uint32_t> hitCounts(const session &s, int width, int height, std::uint64_t points,
                                     std::uint64_t seed, std::uint64_t first, std::uint64_t last,
                                     int threads, const std::atomic<bool> &cancel,
                                     const std::optional<cellWindow> &window,
                                     const std::optional<hitView> &view) {
  drawRequest base = countingRequest(s, width, height);
  const drawContext context{&cancel, nullptr, nullptr};
  if (view) {
    base.geometry.imageScale = view->imageScale;
    base.geometry.xOffset = view->xOffset;
    base.geometry.yOffset = view->yOffset;
  } else {
    fitView(base, context);
  }
  // The view is settled now. A block that fitted itself to its own orbits would put its hits in
  // other cells than its neighbours, and the sum would mean nothing.
  base.autoResize = base.autoCenter = false;

  // The blocks are the whole grid's, wherever the window lies.
  const std::size_t gridWidth = base.geometry.imageWidth, gridHeight = base.geometry.imageHeight;
  const hitPlan plan = hitPlanFor(points, gridWidth * gridHeight);
  std::size_t cells = gridWidth * gridHeight;
  if (window) {
    // The corner is clamped first, since the unsigned subtraction below would wrap for a window
    // beyond the edge. On a grid 1000 wide, a window at 900 with 256 columns keeps 100; one at
    // 1200 keeps none.
    const std::size_t left = std::min<std::size_t>(window->left, gridWidth),
                      top = std::min<std::size_t>(window->top, gridHeight);
    cells = std::min<std::size_t>(window->columns, gridWidth - left) *
            std::min<std::size_t>(window->rows, gridHeight - top);
  }
  last = std::min(last, plan.blocks);
  std::vector<std::uint32_t> sum(cells, 0);
  // An empty range is a grid of zeros, not an error. Returning here also keeps `last - first`
  // below from wrapping.
  if (first >= last) return sum;
  std::atomic<std::uint64_t> next{first};
  std::atomic<bool> overflow{false};
  // No more threads than blocks, and at least this one.
  const unsigned count =
      std::max<unsigned>(1, std::min<std::uint64_t>(drawThreads(threads), last - first));
  auto work = [&] {
    // fetch_add returns the value before the addition, so no two threads get the same block. The
    // counter may run past `last`, which just ends the loops.
    for (std::uint64_t b; !cancel.load() && (b = next.fetch_add(1)) < last;) {
      const orbitHitCounts block = independentOrbitHits(
          base, static_cast<std::uint32_t>(plan.pointsOf(b)), blockSeed(seed, b), context, window);
      // The loop below reads `cells` entries, so a missing grid or one of another size must not
      // reach it.
      if (!block.hits || block.hits->rows() * block.hits->columns() != cells) continue;
      const std::uint32_t *in = block.hits->data();
      for (std::size_t i = 0; i < cells; ++i) {
        const std::uint32_t h = in[i];
        if (h == 0) continue;
        // Relaxed order is enough: a cell depends on no other, and the sum is read after the
        // threads are joined.
        const std::uint32_t before =
            std::atomic_ref<std::uint32_t>(sum[i]).fetch_add(h, std::memory_order_relaxed);
        // An unsigned sum smaller than what was there has wrapped: 4294967290 + 10 leaves 4. The
        // flag is acted on after the join.
        if (before + h < before) overflow.store(true);
      }
    }
  };
  try {
    threadGroup group;
    // Counts from 1 because the calling thread works too.
    for (unsigned t = 1; t < count; ++t) group.start(work);
    std::exception_ptr mine;
    try {
      work();
    } catch (...) {
      // Held back until the join: the other threads still use `sum`, `next` and the flags by
      // reference, and those must outlive them.
      mine = std::current_exception();
    }
    group.join();
    if (mine) std::rethrow_exception(mine);
    group.rethrowFirst();
  } catch (...) {
    failDraw(std::current_exception());
  }
  // Cancelled threads leave their loop quietly with blocks uncounted, so this test is what keeps a
  // partial sum from being returned.
  if (cancel.load()) throw sessionError(sessionError::kind::abort, "Aborted.");
  if (overflow.load()) throw sessionError(sessionError::kind::draw, "Overflow.");
  return sum;
}

namespace {

// A draw of the session whose "orbit" is the hit counts given.
pictureResult paintHits(const session &s, const std::uint32_t *hits, int width, int height,
                        int threads, pictureRowSink *rows, const hitCensus *census = nullptr) {
  // Takes the usual painting path but swaps the orbit for a function that fills the depth grid
  // from `hits`, which must hold width x height counts, rows top to bottom. The clone keeps the
  // session's own size and picture out of it.
  auto sized = s.clone();
  sized->document.setImageSize(width, height);
  pictureRequest request = sized->document.makeRequest();
  // Painted as a hit-count row paints its buffer, whatever the configuration's procedure
  // keeps: its colouring and palette are what count.
  if (!isProcedureIndex(request.draw.procedureIndex) ||
      !procedureAt(request.draw.procedureIndex).hitCounts())
    for (const procedureDefinition &row : procedureDefinitions())
      if (row.hitCounts()) {
        // The first hit-count row in the table stands in; the request is a local one, so the
        // configuration's own procedure is unchanged.
        request.draw.procedureIndex = row.index;
        break;
      }
  request.draw.threads = threads;
  request.draw.oversample = false;
  request.rowSink = rows;
  // For a window, `hitMax` below is just the window's own maximum; the census is what brings in
  // the whole picture.
  request.census = census;
  const std::size_t cells = std::size_t(width) * height;
  pictureResult result = drawPictureWith(
      request, drawContext{}, [&](const drawRequest &, drawOutcome &outcome, const drawContext &) {
        auto grid = std::make_shared<Grid<depthCell>>();
        grid->create(std::size_t(height), std::size_t(width));
        std::uint32_t most = 0;
        for (std::size_t i = 0; i < cells; ++i) {
          grid->data()[i].hits = hits[i];
          most = std::max(most, hits[i]);
        }
        // Cleared so that the painter finds this grid and no buffer from elsewhere.
        outcome.buffers = {};
        outcome.buffers.depthGrid = std::move(grid);
        outcome.buffers.hitMax = most;
        outcome.buffers.oversampleFactor = 1;
      });
  failResult(result);
  return result;
}

} // namespace

RgbImage shadeHits(const session &s, const std::uint32_t *hits, int width, int height,
                   int threads) {
  pictureResult result = paintHits(s, hits, width, height, threads, nullptr);
  if (result.picture.painted) return std::move(result.picture.image);
  return filledPicture(width, height, s.document.view().coloring.palette->paletteBackground);
}

RgbImage shadeHitWindow(const session &s, const std::uint32_t *hits, int width, int height,
                        const hitCensus &census, int pictureHeight, int threads) {
  // A picture of fewer than two rows is not painted: all background, as shadeHits leaves it.
  if (pictureHeight >= 2) {
    // The test above is on the picture's height, not the window's, so a window one row high in a
    // taller picture still comes here.
    pictureResult result = paintHits(s, hits, width, height, threads, nullptr, &census);
    if (result.picture.painted) return std::move(result.picture.image);
  }
  return filledPicture(width, height, s.document.view().coloring.palette->paletteBackground);
}

posterFile::posterFile(const session &s, int width, int height, const std::string &path,
                       int threads)
    : file_(path, imageFormat::png, {}, drawThreads(threads)), width_(width), height_(height) {
  auto sized = s.clone();
  sized->document.setImageSize(width, height);
  // Taken from the resized clone so that the file records the poster's size, and set before start.
  file_.setConfigurationText(sized->text());
  file_.start(width, height);
  file_.raiseError(); // a folder that cannot be written, before any tile is drawn
}

void posterFile::write(const std::uint8_t *rows, int count, std::size_t stride) {
  // Compared with the rows left, so a refused band writes nothing: with 768 of 1000 rows written,
  // 232 more fit and a band of 256 raises.
  if (count < 0 || count > height_ - written_)
    throw sessionError(sessionError::kind::value, "More rows than the poster has.");
  file_.takeRows(written_, count, rows, stride);
  file_.raiseError();
  // Advanced after raiseError, so a band that failed is not counted as written and commit goes on
  // refusing.
  written_ += count;
}

void posterFile::commit() {
  // A short poster is refused without closing the matter: the missing rows can still be written
  // and commit called again.
  if (written_ != height_)
    throw sessionError(sessionError::kind::value,
                       "The poster has " + std::to_string(height_ - written_) + " rows to go.");
  file_.commit();
}

void writeShadedHits(const session &s, const std::uint32_t *hits, int width, int height,
                     const std::string &path, int threads) {
  auto sized = s.clone();
  sized->document.setImageSize(width, height);
  imageFileSink file(path, imageFormat::png, {}, drawThreads(threads));
  // Set before painting, because the painter may start the file itself as its rows come.
  file.setConfigurationText(sized->text());
  // The returned picture is not needed, as the rows go to the sink. A failure raises here, before
  // commit.
  paintHits(*sized, hits, width, height, threads, &file);
  if (!file.started()) {
    const RgbImage rows =
        filledPicture(width, 1, s.document.view().coloring.palette->paletteBackground);
    file.start(width, height);
    for (int y = 0; y < height; ++y) file.takeRows(y, 1, rows.row(0), rows.stride());
  }
  file.commit();
}

} // namespace kaleidra::python
