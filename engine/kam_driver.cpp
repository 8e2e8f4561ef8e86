// The KAM torus driver: one orbit of a turned quadratic map per orbit parameter r, each
// started on the diagonal at r / 3 and coloured by r, in an extent pass and a plot pass.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/drivers.h"
#include "engine/geometry.h"
#include "engine/planar_batch.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"
#include "numbers/real_math.h"

namespace kaleidra {

namespace {

constexpr std::uint32_t kamInterval = 1000;

// An orbit runs up to the number of points, billions of steps for a large count, so its
// loop looks at the cancel flag once every this many steps.
constexpr std::uint32_t kamCancelStride = 1u << 16;

inline void stopIfCancelled(std::uint32_t j, const drawContext &context) {
  if (j % kamCancelStride == kamCancelStride - 1 && context.cancelled()) [[unlikely]]
    throw AbortSignal();
}

struct torusMap {
  long double cosTheta, sinTheta;
  float bailout;

  // One step from (x, y); false, with (x, y) unchanged, when the new point leaves the
  // bailout square (it is not used). The values stay within the single range, so no
  // operation here can fault.
  bool next(long double &x, long double &y) const {
    const long double u = x * x - y;
    const long double nx = x * cosTheta + u * sinTheta;
    const long double ny = x * sinTheta - u * cosTheta;
    if (std::fabs(nx) > bailout || std::fabs(ny) > bailout) return false;
    x = nx;
    y = ny;
    return true;
  }
};

struct extents {
  float maxX, minX, maxY, minY;
};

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

void measureOrbit(const torusMap &map, float r, std::uint32_t n, float &rMax, extents &e,
                  const drawContext &context) {
  long double x = r / 3.0L, y = x;
  for (std::uint32_t j = 0; j < n && map.next(x, y); ++j) {
    stopIfCancelled(j, context);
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
  checkFpFlags();
}

// The plot pass repeats the orbits of the extent pass, so only the mapping to pixels can
// fault, by overflowing for a large scale, and that shows as an infinite pixel position.
void plotOrbit(const torusMap &map, float r, std::uint32_t n, const imageMapping &mapping,
               const valueCells &grid, const drawContext &context) {
  float *const cells = grid.cells;
  long double x = r / 3.0L, y = x;
  for (std::uint32_t j = 0; j < n && map.next(x, y); ++j) {
    stopIfCancelled(j, context);
    const float px = mapping.x(x), py = mapping.y(y);
    if (!std::isfinite(px) || !std::isfinite(py)) [[unlikely]]
      checkFpFlags();
    if (mapping.inside(px, py)) cells[grid.index(px, py)] = r;
  }
}

// plotOrbit from any thread, each cell keeping the largest r that reached it: the orbits
// run in increasing r, so that is the serial pass's last write. False at a position that
// overflowed (nothing after it written).
bool plotOrbitLatest(const torusMap &map, float r, std::uint32_t n, const imageMapping &mapping,
                     const valueCells &grid, const drawContext &context) {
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
bool plotInParallel(const torusMap &map, const std::vector<float> &radii, float maxOrbit,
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

  const valueCells grid = valueCells::createIn(outcome);

  // Each value is checked as soon as it is held as single, before the next is converted.
  const auto &text = request.params;
  const long double theta = textToNumber(text[0]);
  const float maxOrbit = static_cast<float>(std::fabs(textToNumber(text[1])));
  checkFpFlags();
  const float step = static_cast<float>(std::fabs(textToNumber(text[2])));
  checkFpFlags();
  const float bailout = static_cast<float>(textToNumber(text[3]));
  checkFpFlags();
  const torusMap map{safeCos(theta), safeSin(theta), bailout};

  float rMax = 0;
  for (float r = 0; r <= maxOrbit && step > 0; r = advance(r, step)) {
    measureOrbit(map, r, n, rMax, e, context);
    reportProgress(context, orbitCount(r, maxOrbit, n, 0), n, kamInterval);
  }

  fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, e.maxX, e.minX, e.maxY,
              e.minY, 1.0L);
  checkFpFlags();

  const imageMapping mapping = imageMapping::of(outcome.geometry);
  const std::int64_t secondHalf = std::llrint(n / 2.0L);
  const unsigned threads = drawThreads(request.threads);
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
    std::fill_n(grid.cells, grid.size, 0.0f);
  }
  for (float r = 0; r <= maxOrbit && step > 0; r = advance(r, step)) {
    plotOrbit(map, r, n, mapping, grid, context);
    reportProgress(context, orbitCount(r, maxOrbit, n, secondHalf), n, kamInterval);
  }
  checkFpFlags();

  outcome.buffers.maxValue = rMax;
}

} // namespace kaleidra
