// The KAM torus driver: one orbit of a turned quadratic map per orbit parameter r, each
// started on the diagonal at r / 3 and coloured by r, in an extent pass and a plot pass.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/drivers.h"
#include "engine/geometry.h"
#include "engine/planar_batch.h"
#include "engine/torus_map.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"
#include "numbers/real_math.h"

namespace kaleidra {

namespace {

using exactTorusMap = torusMap<extended>;

constexpr std::uint32_t kamInterval = 1000;

// An orbit runs up to the number of points, billions of steps for a large count, so its
// loop looks at the cancel flag once every this many steps.
constexpr std::uint32_t kamCancelStride = 1u << 16;

template <class Stop> inline void stopIfAsked(std::uint32_t j, Stop stop) {
  if (j % kamCancelStride == kamCancelStride - 1 && stop()) [[unlikely]]
    throw AbortSignal();
}

inline void stopIfCancelled(std::uint32_t j, const drawContext &context) {
  stopIfAsked(j, [&] { return context.cancelled(); });
}

struct extents {
  float maxX, minX, maxY, minY;
};

// The edges of two boxes joined as one pass over both sets of points leaves them. An edge
// moves only past a strictly larger coordinate, so at zero the sign is that of the first
// coordinate beyond it: -0 once a tiny negative one was held as single, else +0.
inline float upperEdge(float a, float b) { return b > a || (b == a && !std::signbit(b)) ? b : a; }
inline float lowerEdge(float a, float b) { return b < a || (b == a && std::signbit(b)) ? b : a; }

inline void join(extents &e, const extents &more) {
  e.maxX = upperEdge(e.maxX, more.maxX);
  e.minX = lowerEdge(e.minX, more.minX);
  e.maxY = upperEdge(e.maxY, more.maxY);
  e.minY = lowerEdge(e.minY, more.minY);
}

// Round(r / max orbit * N / 2) + base, less its remainder modulo 1000. Max orbit 0 makes
// this 0 / 0, an invalid operation.
std::uint32_t orbitCount(float r, float maxOrbit, std::uint32_t n, std::int64_t base) {
  const std::int64_t g = std::llrint((long double)r / maxOrbit * n / 2);
  checkFpFlags();
  const std::int64_t count = g + base;
  return static_cast<std::uint32_t>(count - count % kamInterval);
}

// r + step held as single; a step too small to move r any more would repeat the same
// orbit for ever, so the draw fails instead.
float advance(float r, float step) {
  const float next = static_cast<float>((long double)r + step);
  checkFpFlags();
  if (next == r) throw IterationError("Unable to complete iteration.");
  return next;
}

// One orbit widens the box and rMax, without testing the flags; returns its steps.
template <class Stop>
std::uint32_t widenByOrbit(const exactTorusMap &map, float r, std::uint32_t n, float &rMax,
                           extents &e, Stop stop) {
  long double x = r / 3.0L, y = x;
  std::uint32_t j = 0;
  for (; j < n && map.next(x, y); ++j) {
    stopIfAsked(j, stop);
    if (r > rMax) rMax = r;
    if (x > e.maxX)
      e.maxX = static_cast<float>(x);
    else if (x < e.minX)
      e.minX = static_cast<float>(x);
    if (y > e.maxY)
      e.maxY = static_cast<float>(y);
    else if (y < e.minY)
      e.minY = static_cast<float>(y);
  }
  return j;
}

void measureOrbit(const exactTorusMap &map, float r, std::uint32_t n, float &rMax, extents &e,
                  const drawContext &context) {
  widenByOrbit(map, r, n, rMax, e, [&] { return context.cancelled(); });
  checkFpFlags();
}

// The extent pass starts a worker for about every this many steps: one more costs about
// what it saves on fewer. Below half that it runs on the calling thread.
constexpr long double stepsPerWorker = 1 << 18;

// With shorter orbits the calling thread, which shows every orbit, would be the slowest.
constexpr std::uint32_t parallelOrbitMinimum = 256;

// The workers of the extent pass, 1 for the serial pass; it needs two orbits at least
// (r = 0 and r = step). The steps are estimated as maxOrbit / step + 1 orbits of n steps,
// more than run when orbits leave the bailout square or r stops moving.
unsigned extentThreads(std::uint32_t n, float maxOrbit, float step, unsigned threads) {
  if (threads < 2 || !(step > 0 && step <= maxOrbit) || n < parallelOrbitMinimum) return 1;
  const long double steps = n * ((long double)maxOrbit / step + 1);
  if (steps < stepsPerWorker / 2) return 1;
  return static_cast<unsigned>(std::clamp<long double>(steps / stepsPerWorker, 2, threads));
}

// The extent pass on several threads. The calling thread cuts the radii into batches of
// consecutive orbits and takes the batches back in increasing r: it joins their boxes into
// the serial pass's box and makes the serial pass's reports, and it runs a batch again
// orbit by orbit, from the box of the orbits before it, when a worker saw a flag raised,
// so the first fault in orbit order is the serial one. A batch measured from an empty
// box converts at least every coordinate the serial pass converts, so a batch that raised
// nothing raised nothing there either.
//
// Batch b lives in slot b mod slots; the slot's stage is 3b while it waits for its radii,
// 3b + 1 once they are in, 3b + 2 once measured. Leaving the scope stops and joins the
// workers.
class extentWorkers {
public:
  // A batch holds about this many steps, which costs far more than handing it over yet
  // leaves every thread many batches. Its orbits are counted from the steps an orbit took
  // in the last batch taken back (n before any), so orbits that leave the bailout square
  // early come many to a batch.
  static constexpr std::uint32_t batchSteps = 1u << 13;
  static constexpr std::uint32_t batchOrbitsMax = 4096;

  static std::uint32_t orbitsFor(std::uint64_t stepsPerOrbit) {
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(
        batchSteps / std::max<std::uint64_t>(stepsPerOrbit, 1), 1, batchOrbitsMax));
  }

  extentWorkers(const exactTorusMap &map, std::uint32_t n, const drawContext &context,
                unsigned workers)
      : map_(map), n_(n), context_(context), slots_(8 * workers + 4) {
    for (std::size_t s = 0; s < slots_.size(); ++s) {
      slots_[s].stage.store(3 * s, std::memory_order_relaxed);
      slots_[s].radii.reset(new float[batchOrbitsMax]);
    }
    try {
      for (unsigned w = 0; w < workers; ++w) threads_.start([this] { measureBatches(); });
    } catch (...) {
      stop();
      throw;
    }
  }
  ~extentWorkers() { stop(); }

  std::size_t slots() const { return slots_.size(); }

  // The radii of batch b, whose slot the calling thread has released.
  float *radiiOf(std::uint64_t b) { return slots_[b % slots_.size()].radii.get(); }

  void publish(std::uint64_t b, std::uint32_t count) {
    batchSlot &slot = slots_[b % slots_.size()];
    slot.count = count;
    advanceStage(slot.stage, 3 * b + 1);
  }

  struct measured {
    const float *radii;
    std::uint32_t count;
    extents e;
    float rMax;
    std::uint64_t steps;
    bool flagged;
  };

  // Batch b once measured; a worker that stopped (a cancel) ends the pass.
  measured await(std::uint64_t b) {
    batchSlot &slot = slots_[b % slots_.size()];
    if (!awaitStage(slot.stage, 3 * b + 2, stopped_)) {
      stop();
      threads_.join();
      threads_.rethrowFirst();
      throw AbortSignal();
    }
    return {slot.radii.get(), slot.count, slot.e, slot.rMax, slot.steps, slot.flagged};
  }

  void release(std::uint64_t b) {
    advanceStage(slots_[b % slots_.size()].stage, 3 * (b + slots_.size()));
  }

private:
  struct batchSlot {
    std::atomic<std::uint64_t> stage{0};
    std::uint32_t count = 0;
    std::unique_ptr<float[]> radii;
    extents e{0, 0, 0, 0};
    float rMax = 0;
    std::uint64_t steps = 0;
    bool flagged = false;
  };

  void stop() {
    stopped_.store(true, std::memory_order_release);
    for (batchSlot &slot : slots_) stopStage(slot.stage);
  }

  void measureBatches() {
    clearFpFlags();
    auto stopping = [this] {
      return context_.cancelled() || stopped_.load(std::memory_order_relaxed);
    };
    try {
      for (;;) {
        const std::uint64_t b = nextBatch_.fetch_add(1, std::memory_order_relaxed);
        batchSlot &slot = slots_[b % slots_.size()];
        if (!awaitStage(slot.stage, 3 * b + 1, stopped_)) return;
        extents e{0, 0, 0, 0};
        float rMax = 0;
        std::uint64_t steps = 0;
        for (std::uint32_t k = 0; k < slot.count; ++k)
          steps += widenByOrbit(map_, slot.radii[k], n_, rMax, e, stopping);
        slot.e = e;
        slot.rMax = rMax;
        slot.steps = steps;
        slot.flagged = pendingFpFaults() != 0;
        if (slot.flagged) clearFpFlags();
        advanceStage(slot.stage, 3 * b + 2);
      }
    } catch (...) {
      stop();
      throw;
    }
  }

  const exactTorusMap map_;
  const std::uint32_t n_;
  const drawContext &context_;
  std::vector<batchSlot> slots_;
  std::atomic<bool> stopped_{false};
  std::atomic<std::uint64_t> nextBatch_{0};
  threadGroup threads_; // last: joined before the slots go
};

// The extent pass of the serial loop in kamDriver on `threads` workers: the same box,
// rMax, reports and failure.
void measureInParallel(const exactTorusMap &map, float maxOrbit, float step, std::uint32_t n,
                       float &rMax, extents &e, const drawContext &context, unsigned threads) {
  extentWorkers workers(map, n, context, threads);
  // The radii run ahead of the measured orbits; an error of the next r is the serial
  // pass's only once every orbit before it has been measured and shown.
  float r = 0;
  bool more = r <= maxOrbit;
  std::exception_ptr radiusError;
  std::uint64_t filled = 0;
  std::uint32_t batchOrbits = extentWorkers::orbitsFor(n);
  for (std::uint64_t b = 0;; ++b) {
    for (; more && filled < b + workers.slots(); ++filled) {
      float *radii = workers.radiiOf(filled);
      std::uint32_t count = 0;
      while (more && count < batchOrbits) {
        radii[count++] = r;
        try {
          r = advance(r, step);
          more = r <= maxOrbit;
        } catch (...) {
          clearFpFlags();
          radiusError = std::current_exception();
          more = false;
        }
      }
      workers.publish(filled, count);
    }
    if (b == filled) break;
    const extentWorkers::measured batch = workers.await(b);
    if (batch.flagged) {
      for (std::uint32_t k = 0; k < batch.count; ++k) {
        measureOrbit(map, batch.radii[k], n, rMax, e, context);
        reportProgress(context, orbitCount(batch.radii[k], maxOrbit, n, 0), n, kamInterval);
      }
    } else {
      join(e, batch.e);
      rMax = std::max(rMax, batch.rMax);
      for (std::uint32_t k = 0; k < batch.count; ++k)
        reportProgress(context, orbitCount(batch.radii[k], maxOrbit, n, 0), n, kamInterval);
    }
    batchOrbits = extentWorkers::orbitsFor(batch.steps / batch.count);
    workers.release(b);
  }
  if (radiusError) std::rethrow_exception(radiusError);
}

// The plot pass repeats the orbits of the extent pass, so only the mapping to pixels can
// fault, by overflowing for a large scale, and that shows as an infinite pixel position.
void plotOrbit(const exactTorusMap &map, float r, std::uint32_t n, const imageMapping &mapping,
               const valueCells &grid, const drawContext &context) {
  long double x = r / 3.0L, y = x;
  for (std::uint32_t j = 0; j < n && map.next(x, y); ++j) {
    stopIfCancelled(j, context);
    const float px = mapping.x(x), py = mapping.y(y);
    if (!std::isfinite(px) || !std::isfinite(py)) [[unlikely]]
      checkFpFlags();
    if (mapping.inside(px, py)) grid.put(grid.index(px, py), r);
  }
}

// plotOrbit from any thread, each cell keeping the largest r that reached it: the orbits
// run in increasing r, so that is the serial pass's last write. False at a position that
// overflowed (nothing after it written).
bool plotOrbitLatest(const exactTorusMap &map, float r, std::uint32_t n,
                     const imageMapping &mapping, const valueCells &grid,
                     const drawContext &context) {
  long double x = r / 3.0L, y = x;
  for (std::uint32_t j = 0; j < n && map.next(x, y); ++j) {
    stopIfCancelled(j, context);
    const float px = mapping.x(x), py = mapping.y(y);
    if (!std::isfinite(px) || !std::isfinite(py)) [[unlikely]]
      return false;
    if (mapping.inside(px, py)) grid.keepLatest(grid.index(px, py), r);
  }
  return true;
}

// The plot pass with the orbits shared among `threads` threads; the calling thread shows
// the count of the orbits done. False when a position overflowed: the caller then clears
// the grid and runs the serial pass, which stops where it must.
bool plotInParallel(const exactTorusMap &map, const std::vector<float> &radii, float maxOrbit,
                    std::uint32_t n, std::int64_t secondHalf, const imageMapping &mapping,
                    const valueCells &grid, const drawContext &context, unsigned threads) {
  std::atomic<std::size_t> next{0}, done{0};
  std::atomic<bool> stopped{false}, faulted{false};
  auto plotNext = [&] {
    if (stopped.load(std::memory_order_relaxed)) return false;
    const std::size_t k = next.fetch_add(1, std::memory_order_relaxed);
    if (k >= radii.size()) return false;
    if (!plotOrbitLatest(map, radii[k], n, mapping, grid, context)) {
      faulted.store(true);
      stopped.store(true);
      return false;
    }
    done.fetch_add(1, std::memory_order_relaxed);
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
    while (plotNext()) {
      const std::size_t d = done.load(std::memory_order_relaxed);
      reportProgress(context, orbitCount(radii[d ? d - 1 : 0], maxOrbit, n, secondHalf), n,
                     kamInterval);
    }
    if (context.cancelled()) throw AbortSignal();
  }
  if (faulted.load()) return false;
  reportProgress(context, orbitCount(radii.back(), maxOrbit, n, secondHalf), n, kamInterval);
  return true;
}

} // namespace

void kamDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  clearFpFlags();
  extents e{0, 0, 0, 0};
  const std::uint32_t n = static_cast<std::uint32_t>(beginDrawing(request, outcome));
  checkFpFlags();

  const valueCells grid = valueCells::createIn(outcome, request.keepsHitCounts);

  // Each value is checked as soon as it is held as single, before the next is converted.
  const auto &text = request.params;
  const long double theta = textToNumber(text[0]);
  const float maxOrbit = static_cast<float>(std::fabs(textToNumber(text[1])));
  checkFpFlags();
  const float step = static_cast<float>(std::fabs(textToNumber(text[2])));
  checkFpFlags();
  const float bailout = static_cast<float>(textToNumber(text[3]));
  checkFpFlags();
  const exactTorusMap map{safeCos(theta), safeSin(theta), bailout};

  const unsigned threads = drawThreads(request.threads);
  float rMax = 0;
  if (const unsigned measuring = extentThreads(n, maxOrbit, step, threads); measuring > 1) {
    measureInParallel(map, maxOrbit, step, n, rMax, e, context, measuring);
  } else {
    for (float r = 0; r <= maxOrbit && step > 0; r = advance(r, step)) {
      measureOrbit(map, r, n, rMax, e, context);
      reportProgress(context, orbitCount(r, maxOrbit, n, 0), n, kamInterval);
    }
  }

  fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, e.maxX, e.minX, e.maxY,
              e.minY, 1.0L);
  checkFpFlags();

  const imageMapping mapping = imageMapping::of(outcome.geometry);
  const std::int64_t secondHalf = std::llrint(n / 2.0L);
  if (threads > 1 && step > 0 && maxOrbit >= 0) {
    // The extent pass met every r already, so none of these can fail now.
    std::vector<float> radii;
    for (float r = 0; r <= maxOrbit; r = advance(r, step)) {
      if (radii.size() % kamCancelStride == 0 && context.cancelled()) throw AbortSignal();
      radii.push_back(r);
    }
    if (radii.size() > 1 &&
        plotInParallel(map, radii, maxOrbit, n, secondHalf, mapping, grid, context, threads)) {
      checkFpFlags();
      outcome.buffers.maxValue = rMax;
      return;
    }
    clearFpFlags();
    grid.clear();
  }
  for (float r = 0; r <= maxOrbit && step > 0; r = advance(r, step)) {
    plotOrbit(map, r, n, mapping, grid, context);
    reportProgress(context, orbitCount(r, maxOrbit, n, secondHalf), n, kamInterval);
  }
  checkFpFlags();

  outcome.buffers.maxValue = rMax;
}

} // namespace kaleidra
