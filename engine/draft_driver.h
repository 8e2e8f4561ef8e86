// Draft pictures: the same procedure, view and colouring as an exact draw, but the orbit
// in double precision, several orbits at once on every core, and as many points as fit
// in a time budget. The buffers are those an exact draw leaves, so the paint is the same.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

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

// The memory a draft takes beyond the buffers of an exact draw of the request: the cells
// its threads count in before they are merged (one grid a thread while they fit a cap),
// and the hit counts it keeps beside a last-visit buffer.
std::uint64_t draftCellBytes(const drawRequest &request);

struct draftReport {
  std::uint64_t points = 0; // the points plotted
  unsigned orbits = 0;      // independent orbits they came from
};

// Runs the draft of the request's procedure into `outcome`, which the caller starts as for
// runDriver. Texts that do not convert fail as in an exact draw; faults of the double
// arithmetic only end the orbit they arise in. The cancel flag stops the draft (AbortSignal).
// Besides the buffers the exact draw fills, the outcome's hitCounts count the points of
// every cell (the hit-count rows count in their depth grid). Without a time budget the
// bytes are the same at any thread count.
draftReport runDraftDriver(const drawRequest &request, drawOutcome &outcome,
                           const drawContext &context, const draftLimits &limits);

// Hit counts of `points` points of independent orbits of the request's procedure, on
// the request's image (oversampled as a hit-count draw of it would be): the orbits are
// a draft's, from starts a few millionths apart that `seed` chooses (seed 0: those of
// runDraftDriver), so that counts of several seeds add up to a denser picture; the 3-D
// and the classic maps' orbits are counted only once they have parted, so that the
// stretch they run together does not show as a track. The
// geometry is fitted from the orbits where the request's autoResize or autoCenter asks
// for it, as a draw does; pass a request without them to count on a fixed view. Runs on
// request.threads threads (0: every core), with the same counts at any number. Texts that
// do not convert fail as in a draw; the cancel flag stops it (AbortSignal).
//
// Given a window, only the points that land in its cells are counted, into a grid of the
// window's size: the window of the counts the whole grid gets from the same orbits, bit
// for bit (the orbits, their placement and the view do not depend on it). A window of no
// cells counts nothing and costs no grid, and still gives the fitted view.
struct cellWindow {
  // Of the grid the counts go into: the oversampled one where a draw oversamples. The
  // part outside the grid is left out.
  std::uint32_t left = 0, top = 0, columns = 0, rows = 0;
};
struct orbitHitCounts {
  std::shared_ptr<const Grid<std::uint32_t>> hits; // rows top to bottom
  imageGeometry geometry;                          // the view the points were placed in
  std::uint8_t oversampleFactor = 1;
  std::uint64_t points = 0; // the points stepped: as asked, unless cancelled
  unsigned orbits = 0;
};
orbitHitCounts independentOrbitHits(const drawRequest &request, std::uint32_t points,
                                    std::uint64_t seed, const drawContext &context = {},
                                    const std::optional<cellWindow> &window = std::nullopt);

// What a draft routine is asked: its limits, one orbit's cost per point on one thread
// (step and placement), from which it plans its orbits, and the seed of their starts.
struct draftRun {
  draftLimits limits;
  double nsPerPoint = 0;
  std::uint64_t seed = 0;
  // Count only once a group's orbits have parted (independentOrbitHits).
  bool partedOrbits = false;
  std::optional<cellWindow> window; // set: only its cells are counted (independentOrbitHits)
};

// A procedure's draft: the driver that runs it and its cost per point.
using draftRoutine = draftReport (*)(const drawRequest &request, drawOutcome &outcome,
                                     const drawContext &context, const draftRun &run);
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
