// The symmetric icon draw for one icon map, from z = 0.01 + 0.003i, the complex plane seen
// as x = Re z, y = Im z with depth |z|, each cell counting its points. The driver
// instantiates it for each map; a map type needs a member k, step(z, check) and
// coefficientsOf(fieldValues), which reads its coefficients from the row's fields.
#pragma once

#include <cstdint>

#include "engine/draw_request.h"
#include "engine/drivers.h"
#include "engine/field_values.h"
#include "engine/spatial_icons.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_passes.h"
#include "engine/spatial_pipeline.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

template <class Real>
inline basicIconCoefficients<Real> iconMap<Real>::coefficientsOf(const fieldValues &v) {
  return iconCoefficientsOf<Real>(v.coefficient(0), v.coefficient(1), v.coefficient(2),
                                  v.coefficient(3), v.coefficient(4), 0,
                                  static_cast<std::int32_t>(v.coefficient(5)), 1);
}

template <class Real>
inline basicIconCoefficients<Real> icon2Map<Real>::coefficientsOf(const fieldValues &v) {
  return iconCoefficientsOf<Real>(
      v.coefficient(0), v.coefficient(1), v.coefficient(2), v.coefficient(4), 0, v.coefficient(3),
      static_cast<std::int32_t>(v.coefficient(5)), static_cast<std::int32_t>(v.coefficient(6)));
}

template <class Map>
void iconDriverOf(const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  const auto [n, k] = beginHitCountDraw(request, outcome);
  spatialExtents extents;

  const hitCountCells cells(outcome, k);

  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  auto c = Map::coefficientsOf(v);
  c.cancel = context.cancel;

  drawSpatialOrbit(complexOrbit<Map>{Map{c}}, complexNumber{0.01L, 0.003L}, view, extents, n, k,
                   cells, request, outcome, context);
}

} // namespace kaleidra
