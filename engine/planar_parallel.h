// The planar passes on several threads. The extent pass runs the orbit on the calling
// thread and hands chunks of its points to workers, which rotate them, widen the extents
// and keep the rotated points (past a memory cap the orbit state before each chunk is kept
// instead, and the plot pass restarts the orbit there). The plot pass places chunks on
// every thread; a cell keeps the largest iteration that reached it, which is exactly the
// last visit of the serial pass.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "engine/draw_request.h"
#include "engine/geometry.h"
#include "engine/planar_batch.h"
#include "engine/planar_passes.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

namespace planar {

// Iterations per chunk handed to a worker: long enough that handing over costs nothing,
// short enough that every thread gets many.
inline constexpr std::uint32_t chunkLength = 4096;

// Below this many points the threads cost more than they save.
inline constexpr std::uint32_t parallelMinimum = 4 * chunkLength;

// Rotated points are kept between the passes up to this many (8 bytes each: 512 MiB).
inline constexpr std::uint64_t keptPointsLimit = std::uint64_t(64) << 20;

// Beside a grid of this many cells (8192 x 8192, a poster) no points are kept: memory is
// what limits such pictures, and rerunning the orbit from checkpoints on every core costs
// little next to painting and writing them.
inline constexpr std::uint64_t posterGridCells = std::uint64_t(64) << 20;

// How many rotated points a draw on a grid of gridCells cells keeps at most.
inline std::uint64_t keptPointsCap(std::uint64_t gridCells) {
  return gridCells >= posterGridCells ? 0 : keptPointsLimit;
}

struct orbitPoint {
  long double x, y;
};
struct rotatedPoint {
  float x, y;
};

// What the extent pass leaves for the plot pass: every rotated point, or else the orbit
// state before the first step of each chunk.
struct savedOrbit {
  std::unique_ptr<rotatedPoint[]> kept;
  std::vector<orbitPoint> checkpoints;
};

inline std::uint64_t chunkCount(std::uint32_t n) {
  return (std::uint64_t(n) + chunkLength - 1) / chunkLength;
}

// The earliest fault the workers met, by iteration.
class earliestFault {
public:
  void offer(std::uint64_t iteration, std::exception_ptr error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (iteration < iteration_) {
      iteration_ = iteration;
      error_ = std::move(error);
    }
    seen_.store(true, std::memory_order_relaxed);
  }
  bool seen() const { return seen_.load(std::memory_order_relaxed); }
  std::uint64_t iteration() const { return iteration_; } // after the workers are done
  std::exception_ptr error() const { return error_; }

private:
  std::mutex mutex_;
  std::uint64_t iteration_ = UINT64_MAX;
  std::exception_ptr error_;
  std::atomic<bool> seen_{false};
};

// The workers of the extent pass and the ring of chunks they take from the orbit. Chunk b
// lives in slot b mod slots; the slot's stage is 2b while it waits to be filled, 2b + 1
// once filled. Leaving the scope stops and joins the workers.
class rotationWorkers {
public:
  rotationWorkers(const orbit &o, unsigned workers, rotatedPoint *kept)
      : orbit_(o), kept_(kept), slots_(2 * workers + 2), extents_(workers) {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      slots_[s].stage.store(2 * s, std::memory_order_relaxed);
      slots_[s].points.reset(new orbitPoint[chunkLength]);
    }
    try {
      for (unsigned w = 0; w < workers; ++w) threads_.start([this, w] { rotateChunks(w); });
    } catch (...) {
      stop();
      throw;
    }
  }
  ~rotationWorkers() { stop(); }

  // The points of chunk b, once its slot is free.
  orbitPoint *acquire(std::uint64_t b) {
    chunkSlot &slot = slots_[b % slots_.size()];
    awaitStage(slot.stage, 2 * b, stopped_);
    return slot.points.get();
  }

  void publish(std::uint64_t b, std::uint32_t count) {
    chunkSlot &slot = slots_[b % slots_.size()];
    slot.count = count;
    ++published_;
    advanceStage(slot.stage, 2 * b + 1);
  }

  // Waits until every published chunk is rotated.
  void finish() {
    for (;;) {
      const std::uint64_t done = rotated_.load(std::memory_order_acquire);
      if (done == published_) return;
      rotated_.wait(done, std::memory_order_acquire);
    }
  }

  const earliestFault &faults() const { return faults_; }

  // After finish(): the box of every rotated point.
  extents merged() const {
    extents e;
    for (const paddedExtents &w : extents_) {
      e.include(w.e.maxX, w.e.maxY);
      e.include(w.e.minX, w.e.minY);
    }
    return e;
  }

private:
  struct chunkSlot {
    std::atomic<std::uint64_t> stage{0};
    std::uint32_t count = 0;
    std::unique_ptr<orbitPoint[]> points;
  };
  struct alignas(64) paddedExtents {
    extents e;
  };

  void stop() {
    stopped_.store(true, std::memory_order_release);
    for (chunkSlot &slot : slots_) stopStage(slot.stage);
  }

  // The box is the largest and smallest coordinate (and 0) whatever the order of the
  // points, so each worker keeps its own and they are merged at the end.
  void rotateChunks(unsigned w) {
    clearFpFlags();
    extents &e = extents_[w].e;
    for (;;) {
      const std::uint64_t b = nextChunk_.fetch_add(1, std::memory_order_relaxed);
      chunkSlot &slot = slots_[b % slots_.size()];
      if (!awaitStage(slot.stage, 2 * b + 1, stopped_)) return;
      const orbitPoint *p = slot.points.get();
      const std::uint32_t count = slot.count;
      const std::uint64_t first = b * chunkLength; // the iteration before the chunk
      const extents before = e;
      if (kept_) {
        rotatedPoint *out = kept_ + first;
        for (std::uint32_t j = 0; j < count; ++j) {
          rotate(orbit_, p[j].x, p[j].y, out[j].x, out[j].y, uncheckedOps{});
          e.include(out[j].x, out[j].y);
        }
      } else {
        for (std::uint32_t j = 0; j < count; ++j) {
          float xr, yr;
          rotate(orbit_, p[j].x, p[j].y, xr, yr, uncheckedOps{});
          e.include(xr, yr);
        }
      }
      if (pendingFpFaults()) [[unlikely]]
        findFault(p, count, first, before, e);
      advanceStage(slot.stage, 2 * (b + slots_.size()));
      rotated_.fetch_add(1, std::memory_order_release);
      rotated_.notify_all();
    }
  }

  [[gnu::noinline, gnu::cold]] void findFault(const orbitPoint *p, std::uint32_t count,
                                              std::uint64_t first, const extents &before,
                                              extents &e) {
    e = before;
    clearFpFlags();
    for (std::uint32_t j = 0; j < count; ++j) {
      float xr, yr;
      try {
        rotate(orbit_, p[j].x, p[j].y, xr, yr, checkedOps{});
      } catch (...) {
        faults_.offer(first + j + 1, std::current_exception());
        break;
      }
      e.include(xr, yr);
    }
    clearFpFlags();
  }

  const orbit orbit_;
  rotatedPoint *const kept_;
  std::vector<chunkSlot> slots_;
  std::vector<paddedExtents> extents_;
  std::atomic<bool> stopped_{false};
  std::atomic<std::uint64_t> nextChunk_{0}, rotated_{0};
  std::uint64_t published_ = 0; // the orbit's thread only
  earliestFault faults_;
  threadGroup threads_; // last: joined before the slots go
};

// The extent pass of measure() with the rotation on `threads - 1` workers. Batches, their
// replay and the progress reports are those of measure(); the first fault in iteration
// order, of a step or of a rotation, names the failure.
template <class Map>
extents measureInParallel(const Map &map, const orbit &o, const drawContext &context,
                          unsigned threads, std::uint64_t pointsCap, savedOrbit &saved) {
  const std::uint32_t n = o.n;
  if (n <= pointsCap) {
    try {
      saved.kept.reset(new rotatedPoint[n]);
    } catch (const std::bad_alloc &) {
    }
  }
  if (!saved.kept) saved.checkpoints.resize(chunkCount(n) + 1);
  rotationWorkers workers(o, std::max(1u, threads - 1), saved.kept.get());

  long double x = o.x0, y = o.y0;
  std::uint64_t chunk = 0;
  std::uint32_t fill = 0;
  orbitPoint *points = workers.acquire(0);
  if (!saved.kept) saved.checkpoints[0] = {x, y};
  std::exception_ptr stepFault;
  std::uint64_t stepFaultAt = UINT64_MAX;
  std::uint32_t i = 1;
  while (i <= n && !workers.faults().seen()) {
    const long double startX = x, startY = y;
    const std::uint32_t first = i;
    const std::uint32_t last =
        context.cancelled()
            ? first
            : std::uint32_t(std::min<std::uint64_t>(
                  {std::uint64_t(first) + batchLength - 1, n, nextShownIteration(first, 0, n)}));
    for (; i <= last; ++i) {
      map.step(x, y, o.k, uncheckedOps{});
      points[fill] = {x, y};
      if (++fill == chunkLength) [[unlikely]] {
        workers.publish(chunk, fill);
        fill = 0;
        points = workers.acquire(++chunk);
        if (!saved.kept) saved.checkpoints[chunk] = {x, y};
      }
    }
    if (pendingFpFaults()) [[unlikely]] {
      // The points before the faulting step were right; the rest are never used.
      x = startX;
      y = startY;
      clearFpFlags();
      for (std::uint32_t j = first; j <= last; ++j) {
        try {
          map.step(x, y, o.k, checkedOps{});
        } catch (...) {
          stepFault = std::current_exception();
          stepFaultAt = j;
          break;
        }
        reportProgress(context, halfRounded(j), n, progressInterval);
      }
      if (stepFault) break;
    } else {
      reportProgress(context, halfRounded(last), n, progressInterval);
    }
  }
  if (fill) workers.publish(chunk, fill);
  workers.finish();
  clearFpFlags();
  if (workers.faults().iteration() < stepFaultAt) std::rethrow_exception(workers.faults().error());
  if (stepFault) std::rethrow_exception(stepFault);
  return workers.merged();
}

// One chunk of the plot pass; false at a point whose position overflowed.
template <class Map>
bool plotChunk(const Map &map, const orbit &o, const imageMapping &mapping, const valueCells &grid,
               const savedOrbit &saved, std::uint64_t k) {
  const std::uint32_t first = std::uint32_t(k * chunkLength + 1);
  const std::uint32_t last =
      std::uint32_t(std::min<std::uint64_t>(o.n, k * chunkLength + chunkLength));
  auto put = [&](std::uint32_t i, float xr, float yr) {
    const float px = mapping.x(xr), py = mapping.y(yr);
    if (!std::isfinite(px) || !std::isfinite(py)) [[unlikely]]
      return false;
    if (mapping.inside(px, py)) grid.keepLatest(grid.index(px, py), static_cast<float>(i));
    return true;
  };
  if (saved.kept) {
    const rotatedPoint *p = saved.kept.get() + (first - 1);
    for (std::uint32_t i = first; i <= last; ++i, ++p)
      if (!put(i, p->x, p->y)) return false;
    return true;
  }
  long double x = saved.checkpoints[k].x, y = saved.checkpoints[k].y;
  for (std::uint32_t i = first; i <= last; ++i) {
    map.step(x, y, o.k, uncheckedOps{});
    float xr, yr;
    rotate(o, x, y, xr, yr, uncheckedOps{});
    if (!put(i, xr, yr)) return false;
  }
  return true;
}

// The plot pass of plot() on `threads` threads. The calling thread plots too and shows
// the progress between its chunks. A position that overflows is rare (a huge scale): the
// grid is then cleared and the serial pass run, which stops exactly where it must.
template <class Map>
void plotInParallel(const Map &map, const orbit &o, const imageMapping &mapping,
                    const valueCells &grid, const drawContext &context, unsigned threads,
                    const savedOrbit &saved) {
  const std::uint32_t n = o.n;
  const std::uint64_t chunks = chunkCount(n);
  std::atomic<std::uint64_t> nextChunk{0}, done{0};
  std::atomic<bool> stopped{false}, faulted{false};
  auto plotNext = [&] {
    if (stopped.load(std::memory_order_relaxed)) return false;
    const std::uint64_t k = nextChunk.fetch_add(1, std::memory_order_relaxed);
    if (k >= chunks) return false;
    if (!plotChunk(map, o, mapping, grid, saved, k)) {
      faulted.store(true, std::memory_order_relaxed);
      stopped.store(true, std::memory_order_relaxed);
      return false;
    }
    done.fetch_add(std::min<std::uint64_t>(chunkLength, n - k * chunkLength),
                   std::memory_order_relaxed);
    return true;
  };
  {
    threadGroup group;
    stopOnExit stopping{stopped};
    for (unsigned t = 1; t < threads; ++t)
      group.start([&] {
        clearFpFlags();
        while (plotNext()) {
        }
      });
    std::uint32_t shown = halfRounded(n);
    while (plotNext()) {
      if (context.cancelled()) throw AbortSignal();
      const std::uint32_t count = halfRounded(n + done.load(std::memory_order_relaxed));
      const std::uint32_t multiple = count - count % progressInterval;
      if (multiple > shown) {
        shown = multiple;
        reportProgress(context, multiple, n, progressInterval);
      }
    }
    if (context.cancelled()) throw AbortSignal();
  }
  if (faulted.load()) {
    clearFpFlags();
    grid.clear();
    plot(map, o, mapping, grid, context);
    return;
  }
  reportProgress(context, n, n, progressInterval);
  checkFpFlags();
}

} // namespace planar

} // namespace kaleidra
