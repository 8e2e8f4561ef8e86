// The spatial map driver: the Latoocarfian map, its three mutations and Pickover, from
// (0.1, 0.1, 0.1), each cell counting its points and keeping the mean of their shades.
#include <cstdint>
#include <string>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_maps.h"
#include "engine/spatial_passes.h"
#include "render/color_index.h"
#include "render/paint.h"

namespace kaleidra {

namespace {

struct mapDraw {
  viewAngles view;
  spatialExtents extents;
  std::uint32_t n;
  unsigned k;
};

template <class Map>
void drawMap(const mapCoefficients &c, mapDraw &draw, const hitCountCells &cells) {
  drawSpatialOrbit(pointOrbit<Map>{Map{c}}, pointState{0.1L, 0.1L, 0.1L}, draw.view, draw.extents,
                   draw.n, draw.k, cells);
}

} // namespace

void spatialMapDriver() {
  clearFpFlags();
  std::int32_t points = 0;
  mapDraw draw;
  beginDrawing(points, draw.extents.xMax, draw.extents.xMin, draw.extents.yMax, draw.extents.yMin);
  draw.extents.zMax = draw.extents.zMin = 0;
  // A count that cannot be held is refused before anything of the last draw changes.
  draw.k = oversample ? 4 : 1;
  draw.n = hitCountPoints(points, draw.k);
  hitMax = 0;
  oversampleFactor = static_cast<std::uint8_t>(draw.k);

  depthGrid.create(std::size_t(draw.k) * imageHeight, std::size_t(draw.k) * imageWidth);
  const hitCountCells cells;

  // The mutations' frames have no parameter 6, beta's and gamma's no parameter 5.
  const std::string name = currentRowName();
  const bool withoutC =
      name == "Latoocarfian mutation beta" || name == "Latoocarfian mutation gamma";
  const bool withoutD = withoutC || name == "Latoocarfian mutation alpha";
  draw.view = readViewAngles();
  mapCoefficients c;
  c.a = numberParameter(3);
  c.b = numberParameter(4);
  c.c = withoutC ? 0 : numberParameter(5);
  c.d = withoutD ? 0 : numberParameter(6);

  // Our own maps run inlined; any other routine is called through its pointer.
  const stepRoutine step = currentStep;
  if (step == pickoverStep)
    drawMap<pickoverMap>(c, draw, cells);
  else if (step == latoocarfianStep)
    drawMap<latoocarfianMap>(c, draw, cells);
  else if (step == mutationAlphaStep)
    drawMap<mutationAlphaMap>(c, draw, cells);
  else if (step == mutationBetaStep)
    drawMap<mutationBetaMap>(c, draw, cells);
  else if (step == mutationGammaStep)
    drawMap<mutationGammaMap>(c, draw, cells);
  else if (step)
    drawSpatialOrbit(pointOrbit<routineFormula>{{step, c.a, c.b, c.c, c.d}},
                     pointState{0.1L, 0.1L, 0.1L}, draw.view, draw.extents, draw.n, draw.k, cells);
  else
    throw IterationError("The procedure has no step routine");

  paintHitGrid();
}

} // namespace kaleidra
