// The spatial flow driver: Lorenz flows with one to four lobes and Rossler, from (1, 1, 1),
// each pixel keeping the last iteration that reached it and that point's depth shade.
#include <cstdint>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "engine/spatial_flows.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_passes.h"
#include "render/color_index.h"
#include "render/paint.h"

namespace kaleidra {

namespace {

template <class Flow>
void drawFlow(const flowCoefficients &k, const viewAngles &view, spatialExtents &extents,
              std::uint32_t n, const lastVisitCells &cells) {
  drawSpatialOrbit(pointOrbit<Flow>{Flow{k}}, pointState{1, 1, 1}, view, extents, n, 1, cells);
}

} // namespace

void spatialFlowDriver() {
  clearFpFlags();
  std::int32_t points = 0;
  spatialExtents extents;
  beginDrawing(points, extents.xMax, extents.xMin, extents.yMax, extents.yMin);
  extents.zMax = extents.zMin = 0;
  const std::uint32_t n = static_cast<std::uint32_t>(points);

  depthGrid.create(imageHeight, imageWidth);
  const lastVisitCells cells;

  const viewAngles view = readViewAngles();
  flowCoefficients k;
  k.a = numberParameter(3);
  k.b = numberParameter(4);
  k.c = numberParameter(5);
  k.dt = singleParameter(6);

  // Our own flows run inlined; any other routine is called through its pointer.
  const stepRoutine step = currentStep;
  if (step == lorenzTwoLobeStep)
    drawFlow<lorenzTwoLobeFlow>(k, view, extents, n, cells);
  else if (step == lorenzThreeLobeStep)
    drawFlow<lorenzThreeLobeFlow>(k, view, extents, n, cells);
  else if (step == lorenzFourLobeStep)
    drawFlow<lorenzFourLobeFlow>(k, view, extents, n, cells);
  else if (step == lorenzOneLobeStep)
    drawFlow<lorenzOneLobeFlow>(k, view, extents, n, cells);
  else if (step == rosslerStep)
    drawFlow<rosslerFlow>(k, view, extents, n, cells);
  else if (step)
    drawSpatialOrbit(pointOrbit<routineFormula>{{step, k.a, k.b, k.c, k.dt}}, pointState{1, 1, 1},
                     view, extents, n, 1, cells);
  else
    throw IterationError("The procedure has no step routine");

  maxValue = static_cast<float>(n);
  paintDepthGrid();
}

} // namespace kaleidra
