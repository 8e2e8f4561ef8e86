// The rows of a main picture: painted one after another or shared among threads, into the
// picture or handed band by band, in the order a file wants them, to a pictureRowSink.
// Whichever way, the pixels, the fault raised and the rows left at the background are
// those of a paint that runs the rows top to bottom on one thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <exception>
#include <mutex>
#include <vector>

#include "engine/worker_threads.h"
#include "render/paint_support.h"

namespace kaleidra {

// Pictures of fewer cells are painted on the calling thread: starting threads would cost
// more than they save. Larger ones get a thread for every so many cells read (an
// oversampled grid's pixel reads 16).
inline constexpr std::size_t threadedPaintCells = std::size_t{1} << 16;

namespace paint_detail {

// The first faulting row of the picture so far (rows count from the top) and its error.
class firstFault {
public:
  int row() const { return row_.load(std::memory_order_relaxed); }
  bool any() const { return row() != INT_MAX; }
  void note(int row, std::exception_ptr error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (row >= row_.load(std::memory_order_relaxed)) return;
    error_ = std::move(error);
    row_.store(row, std::memory_order_relaxed);
  }
  [[noreturn]] void rethrow() { std::rethrow_exception(error_); }

private:
  std::atomic<int> row_{INT_MAX};
  std::mutex mutex_;
  std::exception_ptr error_;
};

// The count of rows painted, to a sink that must not see or leave the paint's flags.
inline void reportCount(progressSink *sink, int rows) {
  if (!sink) return;
  FpFlagsGuard guard;
  sink->progress(static_cast<std::uint32_t>(rows));
}

inline void fillRow(std::uint8_t *row, int width, const colorEntry &background) {
  for (int c = 0; c < width; ++c) putPixel(row + 3 * c, background);
}

// Paints row y into dst, background first. A fault is noted, with the thread's flags
// cleared for its next row; rows below a fault already noted are left alone, as a paint
// from the top never reaches them.
template <class RowFn>
void paintOneRow(RowFn &paintRowAt, int y, std::uint8_t *dst, int width,
                 const colorEntry &background, firstFault &fault) {
  if (y > fault.row()) return;
  fillRow(dst, width, background);
  try {
    paintRowAt(y, dst);
  } catch (...) {
    clearFpFlags();
    fault.note(y, std::current_exception());
  }
}

// The band buffers a sink's rows pass through: while the calling thread hands one band
// to the sink, the workers paint the next ones.
struct bandSlot {
  RgbImage rows;
  std::atomic<std::uint64_t> band{0};      // the band the slot is open for
  std::atomic<std::uint64_t> completed{0}; // rows of it painted (or skipped)
};

// The rows in the order the sink takes them: sequence index i is picture row y.
struct rowOrder {
  int height;
  bool bottomUp;
  int rowAt(int i) const { return bottomUp ? height - 1 - i : i; }
};

} // namespace paint_detail

// Paints every row of a width x height picture. paintRowAt(y, dst) paints row y's filled
// cells into dst, a row already holding the background, and raises the row's fault (see
// paintRow). Without a sink, `out.image` gets the picture; with one, the rows go to it band
// by band and `out.image` stays empty. A fault is raised once the rows above it have been
// painted, with the picture stopping at it as paintRow leaves it, every row below it in the
// background; a cancel raises the silent abort. The sink gets no row of a band that holds
// or follows a fault in its order.
template <class RowFn>
void paintPictureRows(const paintInputs &inputs, paintedPicture &out, int width, int height,
                      const colorEntry &background, RowFn paintRowAt) {
  using namespace paint_detail;
  PaintFaultCheck faults;
  firstFault fault;
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  unsigned threads = std::max(1u, inputs.threads);
  const std::size_t k = inputs.kind == paintKind::hitGrid && inputs.buffers
                            ? std::max<std::size_t>(inputs.buffers->oversampleFactor, 1)
                            : 1;
  threads = static_cast<unsigned>(
      std::min<std::size_t>(threads, std::max<std::size_t>(1, cells * k * k / threadedPaintCells)));
  threads = std::min<unsigned>(threads, static_cast<unsigned>(height));
  out.painted = true;

  pictureRowSink *const sink = inputs.rowSink;
  if (!sink) {
    out.image.resize(width, height);
    if (threads == 1) {
      for (int y = 0; y < height && !fault.any(); ++y) {
        paintOneRow(paintRowAt, y, out.image.row(y), width, background, fault);
        if (!fault.any()) reportRows(inputs.rowProgress, inputs.cancel, y + 1, height);
      }
    } else {
      // Rows go out a few at a time; the calling thread paints too and reports the count.
      constexpr int rowsAtOnce = 2;
      std::atomic<int> next{0}, done{0};
      std::atomic<bool> stopped{false};
      auto work = [&, paintRowAt](bool reporting) mutable {
        clearFpFlags();
        int reported = 0;
        for (;;) {
          if (inputs.cancel && inputs.cancel->load(std::memory_order_relaxed)) {
            stopped.store(true, std::memory_order_relaxed);
            return;
          }
          if (stopped.load(std::memory_order_relaxed)) return;
          const int first = next.fetch_add(rowsAtOnce, std::memory_order_relaxed);
          if (first >= height || first > fault.row()) return;
          const int last = std::min(height, first + rowsAtOnce);
          for (int y = first; y < last; ++y)
            paintOneRow(paintRowAt, y, out.image.row(y), width, background, fault);
          const int count = done.fetch_add(last - first, std::memory_order_relaxed) + last - first;
          if (reporting && count / 64 > reported / 64) {
            reported = count;
            reportCount(inputs.rowProgress, count);
          }
        }
      };
      {
        threadGroup group;
        stopOnExit stop{stopped};
        for (unsigned t = 1; t < threads; ++t) group.start([work]() mutable { work(false); });
        work(true);
        group.join();
      }
      if (inputs.cancel && inputs.cancel->load(std::memory_order_relaxed)) throw AbortSignal();
      if (!fault.any()) reportCount(inputs.rowProgress, height);
    }
    if (fault.any()) {
      // Rows below the fault may have been painted by other threads before it was found.
      for (int y = fault.row() + 1; y < height; ++y) fillRow(out.image.row(y), width, background);
      fault.rethrow();
    }
    return;
  }

  // Streaming: bands of about inputs.bandBytes, the sink taking each band as soon as it is whole.
  out.image.resize(0, 0);
  out.streamed = true;
  const rowOrder order{height, sink->bottomUp()};
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  const std::size_t wanted =
      std::max<std::size_t>(inputs.bandBytes / std::max<std::size_t>(rowBytes, 1), 1);
  // At least a few rows for every thread, so that a band keeps them all busy.
  const int bandRows = static_cast<int>(std::min<std::size_t>(
      std::max<std::size_t>(wanted, std::size_t{4} * threads), static_cast<std::size_t>(height)));
  const int bands = (height + bandRows - 1) / bandRows;
  auto bandSize = [&](int b) { return std::min(bandRows, height - b * bandRows); };
  // Band b holds the sequence rows b * bandRows ..., picture rows in the sink's order.
  auto handToSink = [&](int b, const RgbImage &rows) {
    const int first = b * bandRows, count = bandSize(b);
    const int top = order.bottomUp ? order.rowAt(first + count - 1) : first;
    sink->takeRows(top, count, rows.bits(), rows.stride());
  };
  // Picture row y of band b sits at its place in the band's buffer, top to bottom.
  auto slotRow = [&](int b, int y) {
    const int top = order.bottomUp ? order.rowAt(b * bandRows + bandSize(b) - 1) : b * bandRows;
    return y - top;
  };
  sink->start(width, height);

  if (threads == 1) {
    RgbImage rows(width, bandRows);
    for (int b = 0; b < bands; ++b) {
      for (int i = b * bandRows; i < b * bandRows + bandSize(b); ++i) {
        const int y = order.rowAt(i);
        paintOneRow(paintRowAt, y, rows.row(slotRow(b, y)), width, background, fault);
      }
      // Rows below a fault are not reached by a paint from the top: top-down, none follow.
      if (fault.any() && !order.bottomUp) break;
      if (!fault.any()) handToSink(b, rows);
      if (inputs.cancel && inputs.cancel->load(std::memory_order_relaxed)) throw AbortSignal();
      reportCount(inputs.rowProgress, b * bandRows + bandSize(b));
    }
    if (fault.any()) fault.rethrow();
    return;
  }

  // The workers paint the sequence rows in order of claim into a ring of band slots; the
  // calling thread hands each whole band to the sink and opens its slot for a later band.
  constexpr std::uint64_t slotCount = 3;
  std::vector<bandSlot> slots(slotCount);
  for (std::uint64_t s = 0; s < slotCount; ++s) {
    slots[s].rows.resize(width, bandRows);
    slots[s].band.store(s, std::memory_order_relaxed);
  }
  std::atomic<int> next{0};
  std::atomic<bool> stopped{false};
  auto stopAll = [&] {
    stopped.store(true, std::memory_order_release);
    for (bandSlot &slot : slots) {
      stopStage(slot.band);
      stopStage(slot.completed);
    }
  };
  auto work = [&, paintRowAt]() mutable {
    clearFpFlags();
    for (;;) {
      if (stopped.load(std::memory_order_relaxed)) return;
      if (inputs.cancel && inputs.cancel->load(std::memory_order_relaxed)) return stopAll();
      const int i = next.fetch_add(1, std::memory_order_relaxed);
      if (i >= height) return;
      const int b = i / bandRows;
      bandSlot &slot = slots[static_cast<std::size_t>(b) % slotCount];
      if (!awaitStage(slot.band, static_cast<std::uint64_t>(b), stopped)) return;
      const int y = order.rowAt(i);
      paintOneRow(paintRowAt, y, slot.rows.row(slotRow(b, y)), width, background, fault);
      slot.completed.fetch_add(1, std::memory_order_acq_rel);
      slot.completed.notify_all();
    }
  };
  {
    threadGroup group;
    struct stopWorkers {
      decltype(stopAll) &stop;
      ~stopWorkers() { stop(); }
    } stopAtExit{stopAll};
    for (unsigned t = 1; t < threads; ++t) group.start(work);
    // Every band is waited for, also after a fault: a row above it may fault too, and
    // its paint may come later in the sink's order or still be running.
    for (int b = 0; b < bands; ++b) {
      bandSlot &slot = slots[static_cast<std::size_t>(b) % slotCount];
      if (!awaitStage(slot.completed, static_cast<std::uint64_t>(bandSize(b)), stopped)) break;
      if (!fault.any()) handToSink(b, slot.rows);
      if (inputs.cancel && inputs.cancel->load(std::memory_order_relaxed)) break;
      slot.completed.store(0, std::memory_order_relaxed);
      advanceStage(slot.band, static_cast<std::uint64_t>(b) + slotCount);
      reportCount(inputs.rowProgress, b * bandRows + bandSize(b));
    }
  }
  if (inputs.cancel && inputs.cancel->load(std::memory_order_relaxed)) throw AbortSignal();
  if (fault.any()) fault.rethrow();
}

} // namespace kaleidra
