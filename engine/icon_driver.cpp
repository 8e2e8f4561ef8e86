// The symmetric icon driver: "Icon" and "Icon 2" from z = 0.01 + 0.003i, the complex plane
// seen as x = Re z, y = Im z with depth |z|, each cell counting its points.
#include <cstdint>
#include <string>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "engine/spatial_icons.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_passes.h"
#include "render/color_index.h"
#include "render/paint.h"

namespace kaleidra {

void iconDriver() {
  clearFpFlags();
  std::int32_t points = 0;
  spatialExtents extents;
  beginDrawing(points, extents.xMax, extents.xMin, extents.yMax, extents.yMin);
  extents.zMax = extents.zMin = 0;
  // A count that cannot be held is refused before anything of the last draw changes.
  const unsigned k = oversample ? 4 : 1;
  const std::uint32_t n = hitCountPoints(points, k);
  hitMax = 0;
  oversampleFactor = static_cast<std::uint8_t>(k);

  depthGrid.create(std::size_t(k) * imageHeight, std::size_t(k) * imageWidth);
  const hitCountCells cells;

  const bool firstIcon = currentRowName() == "Icon";
  const viewAngles view = readViewAngles();
  const long double alpha = numberParameter(3);
  const long double beta = numberParameter(4);
  const long double gamma = numberParameter(5);
  long double lambda, omega = 0, delta = 0;
  std::int32_t p = 1;
  if (firstIcon) {
    lambda = numberParameter(6);
    omega = numberParameter(7);
  } else {
    delta = numberParameter(6);
    lambda = numberParameter(7);
    p = integerParameter(9);
  }
  const std::int32_t degree = integerParameter(8);
  const iconCoefficients c =
      iconCoefficientsOf(alpha, beta, gamma, lambda, omega, delta, degree, p);

  const complexNumber start{0.01L, 0.003L};
  if (firstIcon)
    drawSpatialOrbit(complexOrbit<iconMap>{iconMap{c}}, start, view, extents, n, k, cells);
  else
    drawSpatialOrbit(complexOrbit<icon2Map>{icon2Map{c}}, start, view, extents, n, k, cells);

  paintHitGrid();
}

} // namespace kaleidra
