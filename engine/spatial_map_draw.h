// The spatial map draw for one map type, from (0.1, 0.1, 0.1), each cell counting its
// points and keeping the mean of their shades. The driver instantiates it for each map; a
// map type needs only a mapCoefficients member k and step(x, y, z, check).
#pragma once

#include <cstdint>

#include "engine/draw_request.h"
#include "engine/drivers.h"
#include "engine/field_values.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_maps.h"
#include "engine/spatial_passes.h"
#include "engine/spatial_pipeline.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

template <class Map>
void spatialMapDriverOf(const drawRequest &request, drawOutcome &outcome,
                        const drawContext &context) {
  const auto [n, k] = beginHitCountDraw(request, outcome);
  spatialExtents extents;

  const hitCountCells cells(outcome, k);

  // Coefficients the row has no field for are 0.
  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto c = mapCoefficientsOf<typename Map::real>(v);

  drawSpatialOrbit(pointOrbit<Map>{Map{c}}, pointState{0.1L, 0.1L, 0.1L}, view, extents, n, k,
                   cells, request, outcome, context);
}

} // namespace kaleidra
