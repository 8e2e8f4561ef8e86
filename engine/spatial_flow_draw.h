// The spatial flow draw for one flow type, from (1, 1, 1) or the flow's own start, each
// pixel keeping the last iteration that reached it and that point's depth shade. The driver
// instantiates it for each flow; a flow type needs only a flowCoefficients member k and step(x, y,
// z, check).
#pragma once

#include <cstdint>

#include "engine/draw_request.h"
#include "engine/drivers.h"
#include "engine/field_values.h"
#include "engine/spatial_flows.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_passes.h"
#include "engine/spatial_pipeline.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

// The same draw with the flow stepped by Runge-Kutta.
template <class Flow>
void drawRungeKutta(const Flow &flow, const basicPointState<typename Flow::real> &start,
                    const viewAngles &view, spatialExtents &extents, std::uint32_t n,
                    const lastVisitCells &cells, const drawRequest &request, drawOutcome &outcome,
                    const drawContext &context) {
  drawSpatialOrbit(pointOrbit<rungeKuttaFlow<Flow>>{{flow}}, start, view, extents, n, 1, cells,
                   request, outcome, context);
  outcome.buffers.maxValue = static_cast<float>(n);
}

template <class Flow>
void spatialFlowDriverOf(const drawRequest &request, drawOutcome &outcome,
                         const drawContext &context) {
  clearFpFlags();
  spatialExtents extents;
  const std::uint32_t n = static_cast<std::uint32_t>(beginDrawing(request, outcome));

  const lastVisitCells cells(outcome, request.keepsHitCounts);

  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto k = flowCoefficientsOf<typename Flow::real>(v);

  using Real = typename Flow::real;
  basicPointState<Real> start{1, 1, 1};
  if constexpr (requires { Flow::start; })
    start = {static_cast<Real>(Flow::start[0]), static_cast<Real>(Flow::start[1]),
             static_cast<Real>(Flow::start[2])};
  if constexpr (hasVelocity<Flow>) {
    if (request.integrator == flowIntegrator::rk4)
      return drawRungeKutta(Flow{k}, start, view, extents, n, cells, request, outcome, context);
  }
  drawSpatialOrbit(pointOrbit<Flow>{Flow{k}}, start, view, extents, n, 1, cells, request, outcome,
                   context);
  outcome.buffers.maxValue = static_cast<float>(n);
}

} // namespace kaleidra
