// The symmetric icon driver: "Icon" and "Icon 2" from z = 0.01 + 0.003i, the complex plane
// seen as x = Re z, y = Im z with depth |z|, each cell counting its points.
#include <cstdint>

#include "engine/drivers.h"
#include "engine/procedure_registry.h"
#include "engine/spatial_icons.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_passes.h"
#include "engine/spatial_pipeline.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

void iconDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  clearFpFlags();
  spatialExtents extents;
  const std::int32_t points = beginDrawing(request, outcome);
  // A count that cannot be held is refused before anything of the last draw changes.
  const unsigned k = request.oversample ? 4 : 1;
  const std::uint32_t n = hitCountPoints(points, k, request.points);
  outcome.buffers.hitMax = 0;
  outcome.buffers.oversampleFactor = static_cast<std::uint8_t>(k);

  const hitCountCells cells(outcome, k);

  const bool firstIcon = procedureAt(request.procedureIndex).formula == formulaId::icon;
  const viewAngles view = readViewAngles(request);
  const long double alpha = numberParameter(request, 3);
  const long double beta = numberParameter(request, 4);
  const long double gamma = numberParameter(request, 5);
  long double lambda, omega = 0, delta = 0;
  std::int32_t p = 1;
  if (firstIcon) {
    lambda = numberParameter(request, 6);
    omega = numberParameter(request, 7);
  } else {
    delta = numberParameter(request, 6);
    lambda = numberParameter(request, 7);
    p = integerParameter(request, 9);
  }
  const std::int32_t degree = integerParameter(request, 8);
  iconCoefficients c = iconCoefficientsOf(alpha, beta, gamma, lambda, omega, delta, degree, p);
  c.cancel = context.cancel;

  const complexNumber start{0.01L, 0.003L};
  if (firstIcon)
    drawSpatialOrbit(complexOrbit<iconMap>{iconMap{c}}, start, view, extents, n, k, cells, request,
                     outcome, context);
  else
    drawSpatialOrbit(complexOrbit<icon2Map>{icon2Map{c}}, start, view, extents, n, k, cells,
                     request, outcome, context);
}

} // namespace kaleidra
