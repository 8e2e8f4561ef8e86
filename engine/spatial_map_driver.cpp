// The spatial map driver: the Latoocarfian map, its three mutations and Pickover, from
// (0.1, 0.1, 0.1), each cell counting its points and keeping the mean of their shades.
#include <cstdint>

#include "engine/drivers.h"
#include "engine/procedure_registry.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_maps.h"
#include "engine/spatial_passes.h"
#include "engine/spatial_pipeline.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

namespace {

struct mapDraw {
  viewAngles view;
  spatialExtents extents;
  std::uint32_t n;
  unsigned k;
};

template <class Map>
void drawMap(const mapCoefficients &c, mapDraw &draw, const hitCountCells &cells,
             const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  drawSpatialOrbit(pointOrbit<Map>{Map{c}}, pointState{0.1L, 0.1L, 0.1L}, draw.view, draw.extents,
                   draw.n, draw.k, cells, request, outcome, context);
}

} // namespace

void spatialMapDriver(const drawRequest &request, drawOutcome &outcome,
                      const drawContext &context) {
  clearFpFlags();
  mapDraw draw;
  const std::int32_t points = beginDrawing(request, outcome);
  // A count that cannot be held is refused before anything of the last draw changes.
  draw.k = request.oversample ? 4 : 1;
  draw.n = hitCountPoints(points, draw.k, request.points);
  outcome.buffers.hitMax = 0;
  outcome.buffers.oversampleFactor = static_cast<std::uint8_t>(draw.k);

  const hitCountCells cells(outcome, draw.k);

  // The mutations' frames have no parameter 6, beta's and gamma's no parameter 5.
  const procedureDefinition &row = procedureAt(request.procedureIndex);
  draw.view = readViewAngles(request);
  mapCoefficients c;
  c.a = numberParameter(request, 3);
  c.b = numberParameter(request, 4);
  c.c = row.fieldCount >= 5 ? numberParameter(request, 5) : 0;
  c.d = row.fieldCount >= 6 ? numberParameter(request, 6) : 0;

  switch (row.formula) {
  case formulaId::latoocarfian:
    drawMap<latoocarfianMap>(c, draw, cells, request, outcome, context);
    return;
  case formulaId::mutationAlpha:
    drawMap<mutationAlphaMap>(c, draw, cells, request, outcome, context);
    return;
  case formulaId::mutationBeta:
    drawMap<mutationBetaMap>(c, draw, cells, request, outcome, context);
    return;
  case formulaId::mutationGamma:
    drawMap<mutationGammaMap>(c, draw, cells, request, outcome, context);
    return;
  case formulaId::pickover: drawMap<pickoverMap>(c, draw, cells, request, outcome, context); return;
  default: break;
  }
  throw IterationError("The procedure has no map formula.");
}

} // namespace kaleidra
