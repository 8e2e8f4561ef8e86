// The draw of a classic map of the plane, for one map type: from the start point of the
// row's fields, a transient, the extents, then each cell counting its points, seen flat at
// full brightness (a density picture). The driver instantiates it for each map; a map type
// needs a planeCoefficients member k and step(x, y, check).
#pragma once

#include <cstdint>

#include "engine/draw_request.h"
#include "engine/drivers.h"
#include "engine/field_values.h"
#include "engine/plane_maps.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_passes.h"
#include "engine/spatial_pipeline.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

// A map of (x, y): the point after each step is copied to single, at depth 0.
template <class Map> struct planeOrbit {
  using state = basicPointState<typename Map::real>;
  static constexpr bool flat = true;
  Map map;

  template <class Check> void step(state &s, Check check) const { map.step(s.x, s.y, check); }
  template <class Check> projectedPoint next(state &s, Check check) const {
    map.step(s.x, s.y, check);
    projectedPoint q;
    q.x = static_cast<float>(s.x);
    check();
    q.y = static_cast<float>(s.y);
    check();
    q.z = 0;
    return q;
  }
};

template <class Map>
void planeMapDriverOf(const drawRequest &request, drawOutcome &outcome,
                      const drawContext &context) {
  const auto [n, k] = beginHitCountDraw(request, outcome);
  spatialExtents extents;

  const hitCountCells cells(outcome, k);

  const fieldValues v = readFields(request);
  const Map map{planeCoefficientsOf<Map>(v)};
  using Real = typename Map::real;
  const basicPointState<Real> start{formulaValue<Real>(v.startX), formulaValue<Real>(v.startY), 0};
  drawSpatialOrbit(planeOrbit<Map>{map}, start, viewAngles{}, extents, n, k, cells, request,
                   outcome, context);
}

} // namespace kaleidra
