// The two serial passes of a planar orbit draw: an extent pass in batches whose flags are
// tested once (and replayed operation by operation on a fault), then a plot pass of the
// same orbit. A map type needs only prepared() and step(x, y, coefficients, check), and
// must depend on its arguments alone so that both passes see the same orbit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/draw_request.h"
#include "engine/geometry.h"
#include "engine/planar_batch.h"
#include "engine/planar_formulas.h"
#include "engine/procedure_registry.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

namespace planar {

inline constexpr std::uint32_t progressInterval = 100000;

// Round(k / 2), halves to the even neighbour.
inline std::uint32_t halfRounded(std::uint64_t k) {
  std::uint64_t h = k >> 1;
  if ((k & 1) && (h & 1)) ++h;
  return static_cast<std::uint32_t>(h);
}

struct orbit {
  long double x0 = 0, y0 = 0;
  planarCoefficients k;
  long double cosTheta = 1, sinTheta = 0;
  std::uint32_t n = 0;
};

// Only an overflow can arise here once the step has passed its checks.
template <class Check>
void rotate(const orbit &o, long double x, long double y, float &xr, float &yr, Check check) {
  xr = static_cast<float>(x * o.cosTheta + y * o.sinTheta);
  yr = static_cast<float>(-x * o.sinTheta + y * o.cosTheta);
  check(xr, yr);
}

struct extents {
  float maxX = 0, minX = 0, maxY = 0, minY = 0;
  void include(float xr, float yr) {
    if (xr > maxX)
      maxX = xr;
    else if (xr < minX)
      minX = xr;
    if (yr > maxY)
      maxY = yr;
    else if (yr < minY)
      minY = yr;
  }
};

// The first iteration from `first` on whose progress report shows the count, or n + 1
// when none does. The count Round((base + i) / 2) never rises by more than 1 per
// iteration, so the next multiple of the interval (or n) is met exactly. Batches end
// there, so the cancel flag is looked at at least at every shown count.
inline std::uint64_t nextShownIteration(std::uint32_t first, std::uint64_t base, std::uint32_t n) {
  const std::uint32_t count = halfRounded(base + first);
  if (count % progressInterval == 0 || count == n) return first;
  const std::uint64_t target =
      std::min<std::uint64_t>((count / progressInterval + 1) * std::uint64_t(progressInterval), n);
  // The least k with Round(k / 2) >= target: 2 target - 1 rounds up to an even target.
  const std::uint64_t k = target % 2 == 0 ? 2 * target - 1 : 2 * target;
  return k - base;
}

// The extent pass, in batches whose flags are tested once. A batch ends after batchLength
// iterations, at an iteration whose report shows the count, or after one iteration when
// the draw is cancelled. A batch that faulted is replayed from its start with every
// operation checked, so the draw stops at the first faulting operation and no report
// after it runs.
template <class Map> extents measure(const Map &map, const orbit &o, const drawContext &context) {
  const std::uint32_t n = o.n;
  long double x = o.x0, y = o.y0;
  extents e;
  std::uint32_t i = 1;
  while (i <= n) {
    const long double startX = x, startY = y;
    const extents startExtents = e;
    const std::uint32_t first = i;
    const std::uint32_t last =
        context.cancelled()
            ? first
            : std::uint32_t(std::min<std::uint64_t>(
                  {std::uint64_t(first) + batchLength - 1, n, nextShownIteration(first, 0, n)}));
    for (; i <= last; ++i) {
      map.step(x, y, o.k, uncheckedOps{});
      float xr, yr;
      rotate(o, x, y, xr, yr, uncheckedOps{});
      e.include(xr, yr);
    }
    if (pendingFpFaults()) [[unlikely]] {
      x = startX;
      y = startY;
      e = startExtents;
      clearFpFlags();
      for (std::uint32_t j = first; j <= last; ++j) {
        map.step(x, y, o.k, checkedOps{});
        float xr, yr;
        rotate(o, x, y, xr, yr, checkedOps{});
        e.include(xr, yr);
        reportProgress(context, halfRounded(j), n, progressInterval);
      }
    } else {
      reportProgress(context, halfRounded(last), n, progressInterval);
    }
  }
  return e;
}

// The plot pass repeats the orbit of the extent pass operation for operation, so its steps
// and rotations cannot fault any more; only the mapping to pixels can, by overflowing,
// and that shows as an infinite pixel position. Each point is therefore written at once.
// The reports are made at the counts shown and every plotStretch iterations between (those
// show nothing): each looks at the cancel flag, and a step with a large power is slow.
inline constexpr std::uint32_t plotStretch = 1024;

template <class Map>
void plot(const Map &map, const orbit &o, const imageMapping &mapping, const valueCells &grid,
          const drawContext &context) {
  const std::uint32_t n = o.n;
  long double x = o.x0, y = o.y0;
  std::uint32_t i = 1;
  while (i <= n) {
    const std::uint32_t last =
        context.cancelled()
            ? i
            : std::uint32_t(std::min<std::uint64_t>(
                  {std::uint64_t(i) + plotStretch - 1, n, nextShownIteration(i, n, n)}));
    for (; i <= last; ++i) {
      map.step(x, y, o.k, uncheckedOps{});
      float xr, yr;
      rotate(o, x, y, xr, yr, uncheckedOps{});
      const float px = mapping.x(xr), py = mapping.y(yr);
      if (!std::isfinite(px) || !std::isfinite(py)) [[unlikely]]
        checkFpFlags();
      if (mapping.inside(px, py)) grid.put(grid.index(px, py), static_cast<float>(i));
    }
    reportProgress(context, halfRounded(n + std::uint64_t(last)), n, progressInterval);
  }
  checkFpFlags();
}

} // namespace planar

} // namespace kaleidra
