// The spatial flow draw for one flow type, from (1, 1, 1) or the flow's own start, each
// pixel keeping the last iteration that reached it and that point's depth shade. The driver
// instantiates it for each flow; a flow type needs only a flowCoefficients member k and step(x, y,
// z, check).
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/draw_request.h"
#include "engine/drivers.h"
#include "engine/field_values.h"
#include "engine/spatial_flows.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_passes.h"
#include "engine/spatial_pipeline.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

// How a flow is seen. The original flows: each point rounded to single and turned in polar
// form, the frame fitted on the first 10000 steps. The classic flows, drawn in double: each
// point turned by a matrix in double and then rounded, the frame fitted on the whole plotted
// orbit (a flow's first 10000 steps span too short a time to reach the attractor's edges).
enum class flowView { original, classic };

template <flowView seen, class Formula>
void drawFlowOrbit(const Formula &formula, const basicPointState<typename Formula::real> &start,
                   const viewAngles &view, std::uint32_t n, const lastVisitCells &cells,
                   const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  spatialExtents extents;
  if constexpr (seen == flowView::classic)
    drawSpatialOrbit(turnedPointOrbit<Formula>{formula, viewMatrix::of(view)}, start, view, extents,
                     n, 1, cells, request, outcome, context, extentSpan::wholeOrbit);
  else
    drawSpatialOrbit(pointOrbit<Formula>{formula}, start, view, extents, n, 1, cells, request,
                     outcome, context);
  outcome.buffers.maxValue = static_cast<float>(n);
}

template <class Flow, flowView seen = flowView::original>
void spatialFlowDriverOf(const drawRequest &request, drawOutcome &outcome,
                         const drawContext &context) {
  clearFpFlags();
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
      return drawFlowOrbit<seen>(rungeKuttaFlow<Flow>{Flow{k}}, start, view, n, cells, request,
                                 outcome, context);
  }
  drawFlowOrbit<seen>(Flow{k}, start, view, n, cells, request, outcome, context);
}

// The classic flows' draw, in double.
template <class Flow>
void classicFlowDriverOf(const drawRequest &request, drawOutcome &outcome,
                         const drawContext &context) {
  static_assert(std::is_same_v<typename Flow::real, double>, "the classic flows draw in double");
  spatialFlowDriverOf<Flow, flowView::classic>(request, outcome, context);
}

} // namespace kaleidra
