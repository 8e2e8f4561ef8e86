// The planar orbit driver: an extent pass and a plot pass of the same orbit, in batches
// whose flags are tested once and which are replayed operation by operation on a fault.
#include <algorithm>
#include <cstdint>

#include "controls/NewMath.h"
#include "engine/ProcUnit1.h"
#include "engine/errors.h"
#include "engine/fp_flags.h"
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

struct extentPass {
  float maxX = 0, minX = 0, maxY = 0, minY = 0;
  template <class Check, class Sink> void use(float xr, float yr, std::uint32_t, Sink &, Check) {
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

struct plotPass {
  imageMapping mapping;
  const valueCells *grid;
  template <class Check, class Sink>
  void use(float xr, float yr, std::uint32_t i, Sink &sink, Check check) {
    const float px = mapping.x(xr), py = mapping.y(yr);
    check(px, py);
    if (mapping.inside(px, py)) sink.write(grid->index(px, py), static_cast<float>(i));
  }
};

// Iterations 1 ... n from the starting point. A batch ends after batchLength iterations,
// or at an iteration whose progress report shows the count (events may run there), or
// after one iteration when the draw must stop; its report runs after its writes.
template <class Map, class Pass>
void runPass(const Map &map, const planarOrbit &o, std::uint64_t countBase, Pass &pass,
             const valueCells &grid) {
  const std::uint32_t n = o.n;
  long double x = o.x0, y = o.y0;
  heldWrites held;
  directWrites direct(grid);
  std::uint32_t i = 1;
  while (i <= n) {
    const long double startX = x, startY = y;
    const Pass startPass = pass;
    const std::uint32_t first = i;
    const std::uint32_t last =
        drawState == drawStateKind::yes ? first + std::min(n - first, batchLength - 1) : first;
    std::uint32_t count;
    for (;; ++i) {
      map.step(x, y, o.k, uncheckedOps{});
      float xr, yr;
      rotate(o, x, y, xr, yr, uncheckedOps{});
      pass.use(xr, yr, i, held, uncheckedOps{});
      count = halfRounded(countBase + i);
      if (i == last || ((count % planarInterval == 0 || count == n) && !autoRedrawInForce)) break;
    }
    if (pendingFpFaults()) [[unlikely]] {
      held.clear();
      x = startX;
      y = startY;
      pass = startPass;
      clearFpFlags();
      for (std::uint32_t j = first; j <= i; ++j) {
        map.step(x, y, o.k, checkedOps{});
        float xr, yr;
        rotate(o, x, y, xr, yr, checkedOps{});
        pass.use(xr, yr, j, direct, checkedOps{});
        reportProgress(halfRounded(countBase + j), n, planarInterval);
      }
    } else {
      held.commit(grid);
      reportProgress(count, n, planarInterval);
    }
    ++i;
  }
}

template <class Map> void drawOrbit(const Map &map, const planarOrbit &o) {
  const valueCells grid;
  extentPass extents;
  runPass(map, o, 0, extents, grid);
  fitGeometry(extents.maxX, extents.minX, extents.maxY, extents.minY, 0.9L);
  checkFpFlags();
  plotPass plot{imageMapping::current(), &grid};
  runPass(map, o, o.n, plot, grid);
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
    drawOrbit(chipMap{}, o);
  else if (step == hopalongStep)
    drawOrbit(hopalongMap{}, o);
  else if (step == martinStep)
    drawOrbit(martinMap{}, o);
  else if (step == quadruptwoStep)
    drawOrbit(quadruptwoMap{}, o);
  else if (step == threeplyStep)
    drawOrbit(threeplyMap{}, o);
  else if (step != nullptr || o.n == 0)
    drawOrbit(routineMap{step}, o);
  else
    throw IterationError("The procedure has no step routine.");

  maxValue = static_cast<float>(o.n);
  paintValueGrid();
  checkFpFlags();
}

} // namespace kaleidra
