// Draft pictures: the same procedure, view and colouring as an exact draw, but the orbit
// in double precision, several orbits at once on every core, and as many points as fit
// in a time budget. The buffers are those an exact draw leaves, so the paint is the same.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include "engine/draw_request.h"
#include "engine/planar_formulas.h"
#include "engine/plane_maps.h"
#include "engine/spatial_flows.h"
#include "engine/spatial_icons.h"
#include "engine/spatial_maps.h"

namespace kaleidra {

// Whether the row names a draft step.
bool hasDraftStep(const procedureDefinition &row);

struct draftLimits {
  // The time the orbits may take; zero draws every point (the renderer's --draft).
  std::chrono::microseconds budget{0};
  // The time the orbit count is chosen for: the fewer the orbits, the closer the draft
  // comes to the one orbit of the exact draw.
  std::chrono::microseconds planned{15000};
};

// The window's drafts: at most about 15 ms of orbits, planned for 6 (on more cores).
inline draftLimits windowDraftLimits() {
  return {std::chrono::microseconds(15000), std::chrono::microseconds(6000)};
}

// kaleidra-render --draft: every point, the orbits planned for a tenth of a second.
inline draftLimits rendererDraftLimits() {
  return {std::chrono::microseconds(0), std::chrono::microseconds(100000)};
}

// The memory a draft takes beyond the buffers of an exact draw of the request: the 8-byte
// cells a spatial draft gathers before its depth grid.
std::uint64_t draftCellBytes(const drawRequest &request);

struct draftReport {
  std::uint64_t points = 0; // the points plotted
  unsigned orbits = 0;      // independent orbits they came from
};

// Runs the draft of the request's procedure into `outcome`, which the caller starts as for
// runDriver. Texts that do not convert fail as in an exact draw; faults of the double
// arithmetic only end the orbit they arise in. The cancel flag stops the draft (AbortSignal).
draftReport runDraftDriver(const drawRequest &request, drawOutcome &outcome,
                           const drawContext &context, const draftLimits &limits);

// A procedure's draft: the driver that runs it and one orbit's cost per point on one
// thread (step and placement), from which a draft plans its orbits.
using draftRoutine = draftReport (*)(const drawRequest &request, drawOutcome &outcome,
                                     const drawContext &context, const draftLimits &limits,
                                     double nsPerPoint);
struct draftStep {
  draftRoutine run = nullptr;
  double nsPerPoint = 0;
};

// The drafts the registry's rows name: one for every formula its family's header lists, in
// the list's order, each the family's draft run with the formula in double.
template <class List> using draftsOf = std::array<draftStep, List::size>;
namespace draftSteps {
extern const draftsOf<planarMapFormulas> planarMaps;
extern const draftsOf<spatialFlowFormulas> spatialFlows;
extern const draftsOf<spatialMapFormulas> spatialMaps;
extern const draftsOf<iconFormulas> icons;
extern const draftsOf<planeMapFormulas> planeMaps;
extern const draftStep kamTorus;
} // namespace draftSteps

} // namespace kaleidra
