// Snapshots of a filling grid and their paint.
#include "render/plot_snapshots.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>

#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "render/finished_estimate.h"

namespace kaleidra {

plotSnapshots::plotSnapshots(const pictureRequest &request, const std::atomic<bool> *cancel,
                             clock::time_point start)
    : request_(request), cancel_(cancel), due_(start + firstSnapshot) {}

std::optional<drawBuffers> plotSnapshots::copyCells(const drawOutcome &filling) const {
  const drawBuffers &b = filling.buffers;
  const paintKind kind = paintKindOf(procedureAt(request_.draw.procedureIndex).family);
  drawBuffers copy = b;
  std::uint64_t plotted = 1; // the points so far, as far as the cells tell
  if (kind == paintKind::valueGrid) {
    if (!b.valueGrid || b.valueGrid->rows() < 2) return std::nullopt;
    const Grid<float> &source = *b.valueGrid;
    auto grid = std::make_shared<Grid<float>>();
    grid->create(source.rows(), source.columns());
    // Threads of a parallel plot pass may be writing cells (atomically) right now.
    float *cells = const_cast<float *>(source.data());
    float *out = grid->data();
    float largest = 0;
    const std::size_t count = source.rows() * source.columns();
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = std::atomic_ref<float>(cells[i]).load(std::memory_order_relaxed);
      largest = std::max(largest, out[i]);
    }
    if (largest <= 0) return std::nullopt;
    copy.valueGrid = grid;
    copy.maxValue = largest;
  } else {
    // Only the drawing thread writes a depth grid, and this is that thread.
    if (!b.depthGrid || b.depthGrid->rows() < 2) return std::nullopt;
    const Grid<depthCell> &source = *b.depthGrid;
    const std::size_t count = source.rows() * source.columns();
    const depthCell *cells = source.data();
    std::uint32_t latest = 0;
    std::uint64_t hits = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t h = cells[i].hits; // a copy: the cell is packed
      latest = std::max(latest, h);
      hits += h;
    }
    if (latest == 0) return std::nullopt;
    auto grid = std::make_shared<Grid<depthCell>>();
    grid->create(source.rows(), source.columns());
    std::memcpy(static_cast<void *>(grid->data()), cells, count * sizeof(depthCell));
    copy.depthGrid = grid;
    plotted = kind == paintKind::hitGrid ? hits : latest;
  }
  // The counts beside a last-visit buffer, read as the cells are (threads may add to them).
  if (b.hitCounts) {
    const Grid<std::uint32_t> &source = *b.hitCounts;
    auto counts = std::make_shared<Grid<std::uint32_t>>();
    counts->create(source.rows(), source.columns());
    std::uint32_t *live = const_cast<std::uint32_t *>(source.data());
    for (std::size_t i = 0, n = source.rows() * source.columns(); i < n; ++i)
      counts->data()[i] = std::atomic_ref<std::uint32_t>(live[i]).load(std::memory_order_relaxed);
    copy.hitCounts = counts;
  }
  // Coloured as the finished draw will be: not darker, nor sweeping through the palette as
  // the count grows towards the total.
  matchFinishedDraw(request_.draw, copy, plotted, drawThreads(request_.draw.threads),
                    request_.coloring.options.density);
  return copy;
}

std::optional<RgbImage> plotSnapshots::consider(const drawOutcome &filling, clock::time_point now) {
  if (now < due_) return std::nullopt;
  // Before the plot pass has plotted a cell (an extent pass) it looks again soon.
  due_ = now + emptyRecheck;
  // The draw's flags are its own (the caller keeps them); the paint starts clean.
  FpFlagsGuard guard;
  clearFpFlags();
  try {
    const std::optional<drawBuffers> cells = copyCells(filling);
    if (!cells) return std::nullopt;
    due_ = now + snapshotInterval;
    paintInputs inputs = paintSetup(request_, filling.coloring, *cells);
    inputs.cancel = cancel_;
    paintedPicture picture;
    paintBuffers(inputs, picture);
    if (!picture.painted) return std::nullopt;
    clearFpFlags();
    return std::move(picture.image);
  } catch (const AbortSignal &) {
    clearFpFlags();
    throw;
  } catch (...) {
    // A snapshot that cannot be painted is skipped; the draw goes on.
    clearFpFlags();
    return std::nullopt;
  }
}

} // namespace kaleidra
