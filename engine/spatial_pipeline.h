// The plot pass of a spatial draw on several threads, as a pipeline. One thread runs the
// orbit (it is serial) in batches; workers turn each point of a batch into its cell and
// shade (the viewing rotation and placement depend on that point alone); the calling
// thread writes the cells in iteration order and reports the progress, so running means,
// hitMax, the reports and the first fault are those of runPlotPass. While it writes one
// batch the workers rotate the next ones. Then the whole orbit of a spatial draw.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <vector>

#include "engine/draw_request.h"
#include "engine/geometry.h"
#include "engine/spatial_passes.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

// Long enough that handing a batch over costs little beside it.
inline constexpr std::uint32_t pipelineBatchLength = 8192;

// An orbit whose points need only their cell and shade (seen flat, or turned as they come)
// is placed by two workers, faster than its orbit runs; more would only wait and wake. Its
// batches are held in at least 32 slots: some 10 ms of a fast orbit, which rides out the
// pauses of a thread on a busy machine.
template <class Orbit>
inline constexpr bool placesCheaply = !isViewed<Orbit> || turnsItsPoints<Orbit>;
inline constexpr std::size_t cheapPlacementSlots = 32;

template <class Orbit> unsigned placementWorkers(unsigned threads) {
  const unsigned all = std::max(1u, threads - 1);
  return placesCheaply<Orbit> ? std::min(2u, all) : all;
}

// Below this many plotted points the threads cost more than they save.
inline constexpr std::uint32_t spatialParallelMinimum = 4 * pipelineBatchLength;

// Batch b lives in slot b mod slots; the slot's stage is 3b while it waits for the orbit,
// 3b + 1 once the orbit filled it, 3b + 2 once its points are placed. Leaving the scope
// stops and joins the threads.
template <class Orbit> class plotPipeline {
  using state = typename Orbit::state;

public:
  plotPipeline(const Orbit &orbit, state s, const viewAngles &view, const plotPlacement &at,
               std::uint32_t count, unsigned workers)
      : orbit_(orbit), view_(view), at_(at), count_(count),
        slots_(std::max<std::size_t>(placesCheaply<Orbit> ? cheapPlacementSlots : 0,
                                     2 * workers + 4)) {
    for (std::size_t k = 0; k < slots_.size(); ++k) {
      slots_[k].stage.store(3 * k, std::memory_order_relaxed);
      slots_[k].points.reset(new projectedPoint[pipelineBatchLength]);
      slots_[k].targets.reset(new packedTarget[pipelineBatchLength]);
    }
    try {
      threads_.start([this, s] { runOrbit(s); });
      for (unsigned w = 0; w < workers; ++w) threads_.start([this] { placePoints(); });
    } catch (...) {
      stop();
      throw;
    }
  }
  ~plotPipeline() { stop(); }

  // The calling thread's part: iterations 1 ... count written and reported in order.
  template <class Cells> void writeCells(const Cells &cells, const drawContext &context) {
    constexpr std::uint32_t ahead = 16, targetsAhead = 128;
    for (std::uint64_t b = 0;; ++b) {
      batchSlot &slot = slots_[b % slots_.size()];
      awaitStage(slot.stage, 3 * b + 2, stopped_);
      const packedTarget *targets = slot.targets.get();
      const std::uint32_t valid = slot.valid;
      const std::uint32_t base = std::uint32_t(b * pipelineBatchLength);
      for (std::uint32_t j = 0; j < valid; ++j) {
        // The targets come from another thread's cache: fetched well ahead, as the cells.
        if (j % 8 == 0) __builtin_prefetch(targets + j + targetsAhead);
        if (j + ahead < valid && targets[j + ahead] != outsidePacked)
          cells.prefetch(targets[j + ahead] >> 8);
        const packedTarget t = targets[j];
        if (t != outsidePacked) cells.put(t >> 8, base + j + 1, std::uint8_t(t));
        reportProgress(context, base + j + 1, count_, spatialProgressInterval);
      }
      if (slot.placeFault) std::rethrow_exception(slot.placeFault);
      if (slot.orbitFault) std::rethrow_exception(slot.orbitFault);
      if (base + slot.count == count_) return;
      advanceStage(slot.stage, 3 * (b + slots_.size()));
    }
  }

private:
  // A target in 8 bytes: cell << 8 | shade, or all ones outside (no grid has 2^56 cells),
  // so the writer reads half as much from the placing thread's cache.
  using packedTarget = std::uint64_t;
  static constexpr packedTarget outsidePacked = ~packedTarget{0};
  static packedTarget packed(const plotTarget &t) {
    return t.inside ? packedTarget(t.cell) << 8 | t.shade : outsidePacked;
  }

  struct batchSlot {
    std::atomic<std::uint64_t> stage{0};
    std::uint32_t count = 0;       // points of the orbit
    std::uint32_t valid = 0;       // of them, placed without a fault
    std::exception_ptr orbitFault; // the step after the points faulted
    std::exception_ptr placeFault; // point `valid` faulted when placed
    std::unique_ptr<projectedPoint[]> points;
    std::unique_ptr<packedTarget[]> targets;
  };

  void stop() {
    stopped_.store(true, std::memory_order_release);
    for (batchSlot &slot : slots_) stopStage(slot.stage);
  }

  // A batch that faulted is run again from its start with every operation checked: the
  // points before the faulting one are kept, and the fault goes with the batch.
  void runOrbit(state s) {
    clearFpFlags();
    for (std::uint64_t b = 0;; ++b) {
      batchSlot &slot = slots_[b % slots_.size()];
      if (!awaitStage(slot.stage, 3 * b, stopped_)) return;
      const std::uint64_t done = b * pipelineBatchLength;
      const std::uint32_t m =
          std::uint32_t(std::min<std::uint64_t>(pipelineBatchLength, count_ - done));
      projectedPoint *points = slot.points.get();
      const state start = s;
      slot.count = m;
      try {
        for (std::uint32_t j = 0; j < m; ++j) points[j] = orbit_.next(s, uncheckedOps{});
      } catch (const AbortSignal &) {
        // A slow step saw the cancel flag: the batch goes without its points.
        slot.orbitFault = std::current_exception();
        slot.count = 0;
      }
      if (!slot.orbitFault && pendingFpFaults()) [[unlikely]] {
        s = start;
        clearFpFlags();
        for (std::uint32_t j = 0; j < m; ++j) {
          try {
            points[j] = orbit_.next(s, checkedOps{});
          } catch (...) {
            slot.orbitFault = std::current_exception();
            slot.count = j;
            break;
          }
        }
        clearFpFlags();
      }
      const bool last = slot.orbitFault || done + m == count_;
      advanceStage(slot.stage, 3 * b + 1);
      if (last) return;
    }
  }

  void placePoints() {
    clearFpFlags();
    for (;;) {
      const std::uint64_t b = nextBatch_.fetch_add(1, std::memory_order_relaxed);
      batchSlot &slot = slots_[b % slots_.size()];
      if (!awaitStage(slot.stage, 3 * b + 1, stopped_)) return;
      const projectedPoint *points = slot.points.get();
      packedTarget *targets = slot.targets.get();
      const std::uint32_t m = slot.count;
      for (std::uint32_t j = 0; j < m; ++j)
        targets[j] = packed(
            place<isViewed<Orbit>, turnsItsPoints<Orbit>>(points[j], view_, at_, uncheckedOps{}));
      slot.valid = m;
      slot.placeFault = nullptr;
      if (pendingFpFaults()) [[unlikely]] {
        clearFpFlags();
        for (std::uint32_t j = 0; j < m; ++j) {
          try {
            targets[j] = packed(
                place<isViewed<Orbit>, turnsItsPoints<Orbit>>(points[j], view_, at_, checkedOps{}));
          } catch (...) {
            slot.placeFault = std::current_exception();
            slot.valid = j;
            break;
          }
        }
        clearFpFlags();
      }
      advanceStage(slot.stage, 3 * b + 2);
    }
  }

  const Orbit orbit_;
  const viewAngles view_;
  const plotPlacement at_;
  const std::uint32_t count_;
  std::vector<batchSlot> slots_;
  std::atomic<bool> stopped_{false};
  std::atomic<std::uint64_t> nextBatch_{0};
  threadGroup threads_; // last: joined before the slots go
};

// runPlotPass on `threads` threads: the orbit's thread, up to threads - 1 workers (at least
// one) and the calling thread writing the cells.
template <class Orbit, class Cells>
void runPlotPipeline(const Orbit &orbit, typename Orbit::state s, const viewAngles &view,
                     const plotPlacement &at, std::uint32_t count, const Cells &cells,
                     const drawContext &context, unsigned threads) {
  if (count == 0) return;
  plotPipeline<Orbit> pipeline(orbit, s, view, at, count, placementWorkers<Orbit>(threads));
  pipeline.writeCells(cells, context);
}

// Up to this many points of a whole orbit measured are kept for its plot (12 bytes each).
inline constexpr std::uint64_t keptOrbitPointsLimit = std::uint64_t(1) << 22;

// How many steps the extent pass measures: the first 10000 whatever is plotted, or all the
// plotted ones (at least 10000), so that the fit frames every plotted point.
enum class extentSpan { firstSteps, wholeOrbit };

// The whole orbit of one draw from its starting state: transient, extent pass, fit of
// scale and centre into the outcome's geometry, then the plot pass from the state after
// the transient.
template <class Orbit, class Cells>
void drawSpatialOrbit(const Orbit &orbit, typename Orbit::state s, const viewAngles &view,
                      spatialExtents &extents, std::uint32_t count, unsigned k, const Cells &cells,
                      const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                      extentSpan span = extentSpan::firstSteps) {
  runTransient(orbit, s, spatialTransientSteps, context);
  const typename Orbit::state saved = s;
  const std::uint64_t measured = span == extentSpan::wholeOrbit
                                     ? std::max<std::uint64_t>(spatialExtentSteps, count)
                                     : spatialExtentSteps;
  // A whole orbit measured is kept, where memory allows, and played back for the plot.
  std::unique_ptr<projectedPoint[]> kept;
  if constexpr (turnsItsPoints<Orbit>)
    if (span == extentSpan::wholeOrbit && measured <= keptOrbitPointsLimit) try {
        kept.reset(new projectedPoint[measured]);
      } catch (const std::bad_alloc &) {
      }
  runExtentPass(orbit, s, view, extents, measured, context, kept.get());
  fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, extents.xMax, extents.xMin,
              extents.yMax, extents.yMin, 0.9L);
  checkFpFlags();
  s = saved;
  const plotPlacement at = plotPlacement::of(outcome.geometry, extents, k);
  const unsigned threads = drawThreads(request.threads);
  auto plot = [&](const auto &plotted, auto from) {
    if (threads > 1 && count >= spatialParallelMinimum)
      runPlotPipeline(plotted, from, view, at, count, cells, context, threads);
    else
      runPlotPass(plotted, from, view, at, count, cells, context);
  };
  if (kept)
    plot(replayedOrbit{kept.get()}, std::size_t{0});
  else
    plot(orbit, s);
}

} // namespace kaleidra
