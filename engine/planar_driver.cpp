// The planar orbit driver: an extent pass in batches whose flags are tested once (and
// replayed operation by operation on a fault), then a plot pass of the same orbit.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "engine/geometry.h"
#include "engine/planar_batch.h"
#include "engine/planar_formulas.h"
#include "render/color_index.h"
#include "render/paint.h"

namespace kaleidra {

namespace {

constexpr std::uint32_t planarInterval = 100000;

// Round(k / 2), halves to the even neighbour.
std::uint32_t halfRounded(std::uint64_t k) {
  std::uint64_t h = k >> 1;
  if ((k & 1) && (h & 1)) ++h;
  return static_cast<std::uint32_t>(h);
}

struct planarOrbit {
  long double x0 = 0, y0 = 0;
  planarCoefficients k;
  long double cosTheta = 1, sinTheta = 0;
  std::uint32_t n = 0;
};

// A step routine this file does not know, called through its pointer and checked whole.
// Like the table's steps it must depend on its arguments alone, so that both passes see
// the same orbit.
struct routineMap {
  stepRoutine routine;
  template <class Check>
  void step(long double &x, long double &y, const planarCoefficients &k, Check check) const {
    routine(x, y, y, k.a, k.b, k.c, k.d);
    check(x, y);
  }
};

// Only an overflow can arise here once the step has passed its checks.
template <class Check>
void rotate(const planarOrbit &o, long double x, long double y, float &xr, float &yr, Check check) {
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

// The first iteration from `first` on whose progress report shows the count (and lets
// events run), or n + 1 when none does. The count Round((base + i) / 2) never rises by
// more than 1 per iteration, so the next multiple of the interval (or n) is met exactly.
std::uint64_t nextShownIteration(std::uint32_t first, std::uint64_t base, std::uint32_t n) {
  if (autoRedrawInForce) return std::uint64_t(n) + 1;
  const std::uint32_t count = halfRounded(base + first);
  if (count % planarInterval == 0 || count == n) return first;
  const std::uint64_t target =
      std::min<std::uint64_t>((count / planarInterval + 1) * std::uint64_t(planarInterval), n);
  // The least k with Round(k / 2) >= target: 2 target - 1 rounds up to an even target.
  const std::uint64_t k = target % 2 == 0 ? 2 * target - 1 : 2 * target;
  return k - base;
}

// The extent pass, in batches whose flags are tested once. A batch ends after batchLength
// iterations, at an iteration whose report shows the count (events may run there), or
// after one iteration when the draw must stop. A batch that faulted is replayed from its
// start with every operation checked, so the draw stops at the first faulting operation
// and no report after it runs.
template <class Map> extents measure(const Map &map, const planarOrbit &o) {
  const std::uint32_t n = o.n;
  long double x = o.x0, y = o.y0;
  extents e;
  std::uint32_t i = 1;
  while (i <= n) {
    const long double startX = x, startY = y;
    const extents startExtents = e;
    const std::uint32_t first = i;
    const std::uint32_t last =
        drawState != drawStateKind::yes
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
        reportProgress(halfRounded(j), n, planarInterval);
      }
    } else {
      reportProgress(halfRounded(last), n, planarInterval);
    }
  }
  return e;
}

// The plot pass repeats the orbit of the extent pass operation for operation, so its steps
// and rotations cannot fault any more; only the mapping to pixels can, by overflowing,
// and that shows as an infinite pixel position. Each point is therefore written at once.
// Between two reports that show the count nothing can change the draw state or the
// buffer, so the reports in between are left out.
template <class Map> void plot(const Map &map, const planarOrbit &o, const valueCells &grid) {
  const std::uint32_t n = o.n;
  const imageMapping mapping = imageMapping::current();
  grid.checkMapping(mapping);
  long double x = o.x0, y = o.y0;
  std::uint32_t i = 1;
  while (i <= n) {
    const std::uint32_t last =
        drawState != drawStateKind::yes
            ? i
            : std::uint32_t(std::min<std::uint64_t>(n, nextShownIteration(i, n, n)));
    float *const cells = grid.cells();
    for (; i <= last; ++i) {
      map.step(x, y, o.k, uncheckedOps{});
      float xr, yr;
      rotate(o, x, y, xr, yr, uncheckedOps{});
      const float px = mapping.x(xr), py = mapping.y(yr);
      if (!std::isfinite(px) || !std::isfinite(py)) [[unlikely]]
        checkFpFlags();
      if (mapping.inside(px, py)) cells[grid.index(px, py)] = static_cast<float>(i);
    }
    reportProgress(halfRounded(n + std::uint64_t(last)), n, planarInterval);
  }
  checkFpFlags();
}

template <class Map> void drawOrbit(const Map &map, const planarOrbit &o) {
  const valueCells grid;
  const extents e = measure(map, o);
  fitGeometry(e.maxX, e.minX, e.maxY, e.minY, 0.9L);
  checkFpFlags();
  plot(map, o, grid);
}

} // namespace

void planarDriver() {
  clearFpFlags();
  std::int32_t points = 0;
  float maxX, minX, maxY, minY;
  beginDrawing(points, maxX, minX, maxY, minY);
  checkFpFlags();
  if (points < 0) throw ConversionError("'" + currentInputs.points + "' is not a number of points");

  valueGrid.create(imageHeight, imageWidth);

  const procedureID &row = procedureTable[currentIndex <= procedureCount ? currentIndex : 0];
  const auto &text = currentInputs.params;
  planarOrbit o;
  o.x0 = textToNumber(text[0]);
  o.y0 = textToNumber(text[1]);
  o.k.a = textToNumber(text[2]);
  o.k.b = textToNumber(text[3]);
  o.k.c = textToNumber(text[4]);
  o.k.d = row.name == "Hopalong" ? textToNumber(text[5]) : 0;
  const float theta = currentInputs.doNotRotate ? 0.0f : row.rotation;
  o.cosTheta = safeCos(theta);
  o.sinTheta = safeSin(theta);
  o.n = static_cast<std::uint32_t>(points);

  // The known maps are inlined into the loop; any other routine is called through its
  // pointer, with the same results.
  const stepRoutine step = currentStep;
  if (step == chipStep)
    drawOrbit(chipMap::prepared(o.k), o);
  else if (step == hopalongStep)
    drawOrbit(hopalongMap::prepared(o.k), o);
  else if (step == martinStep)
    drawOrbit(martinMap::prepared(o.k), o);
  else if (step == quadruptwoStep)
    drawOrbit(quadruptwoMap::prepared(o.k), o);
  else if (step == threeplyStep)
    drawOrbit(threeplyMap::prepared(o.k), o);
  else if (step != nullptr || o.n == 0)
    drawOrbit(routineMap{step}, o);
  else
    throw IterationError("The procedure has no step routine.");

  maxValue = static_cast<float>(o.n);
  paintValueGrid();
  checkFpFlags();
}

} // namespace kaleidra
