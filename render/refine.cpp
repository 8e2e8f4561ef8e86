// Refining hit counts with batches of independent orbits.
#include "render/refine.h"

#include <algorithm>
#include <memory>

#include "engine/draft_driver.h"
#include "engine/procedure_registry.h"
#include "numbers/errors.h"

namespace kaleidra {

// Adds the hits of further orbits to a finished draw's counts. The view is frozen to the drawn
// geometry with fitting off, so that new points fall on the cells the old ones used. The loop in
// refineCounts then asks keepGoing, computes a batch, adds it to a fresh copy of the counts,
// stores that in the outcome and calls afterEach. The outcome carries the running sums from one
// batch to the next, and the caller's seed variable carries the next seed on to a later call.
drawRequest refineView(const drawRequest &draw, const drawOutcome &drawn) {
  drawRequest fixed = draw;
  fixed.geometry = drawn.geometry;
  fixed.autoResize = fixed.autoCenter = false;
  return fixed;
}

// A depth grid counts as a source only for families painted as hit grids. startingCounts relies on
// this check: without hitCounts it reads depthGrid unconditionally.
bool canRefine(const drawRequest &draw, const drawOutcome &drawn) {
  if (!isProcedureIndex(draw.procedureIndex)) return false;
  const procedureDefinition &row = procedureAt(draw.procedureIndex);
  if (!hasDraftStep(row)) return false;
  const drawBuffers &b = drawn.buffers;
  return b.hitCounts || (paintKindOf(row.family) == paintKind::hitGrid && b.depthGrid);
}

namespace {

// The counts a refinement starts from, in a grid of its own.
std::shared_ptr<Grid<std::uint32_t>> startingCounts(const drawBuffers &b) {
  auto counts = std::make_shared<Grid<std::uint32_t>>();
  // hitCounts come first because they hold the sums once a batch is added; starting from the depth
  // grid again would lose the earlier batches.
  if (b.hitCounts) {
    counts->create(b.hitCounts->rows(), b.hitCounts->columns());
    std::copy_n(b.hitCounts->data(), b.hitCounts->rows() * b.hitCounts->columns(), counts->data());
  } else {
    counts->create(b.depthGrid->rows(), b.depthGrid->columns());
    const depthCell *cells = b.depthGrid->data();
    for (std::size_t i = 0, n = counts->rows() * counts->columns(); i < n; ++i)
      counts->data()[i] = cells[i].hits;
  }
  return counts;
}

} // namespace

std::uint64_t refineCounts(const drawRequest &draw, drawOutcome &outcome, std::uint64_t &seed,
                           const std::function<bool(std::uint64_t)> &keepGoing,
                           const drawContext &context,
                           const std::function<void(const drawOutcome &)> &afterEach,
                           std::uint32_t batch) {
  if (!canRefine(draw, outcome)) return 0;
  const drawRequest fixed = refineView(draw, outcome);
  std::uint64_t added = 0;
  while (keepGoing(added)) {
    if (context.cancelled()) throw AbortSignal();
    const orbitHitCounts more = independentOrbitHits(fixed, batch, seed, context);
    // Advanced before the checks that may end the loop, so a dropped batch's seed is not used
    // again.
    ++seed;
    if (!more.hits) break;
    auto counts = startingCounts(outcome.buffers);
    // Cells are added index by index, which needs equal grids; on a mismatch the outcome stays as
    // the previous batch left it.
    if (more.hits->rows() != counts->rows() || more.hits->columns() != counts->columns()) break;
    std::uint32_t *into = counts->data();
    const std::uint32_t *from = more.hits->data();
    for (std::size_t i = 0, n = counts->rows() * counts->columns(); i < n; ++i) into[i] += from[i];
    outcome.buffers.hitCounts = std::move(counts);
    added += more.points;
    outcome.refinedPoints += more.points;
    if (afterEach) afterEach(outcome);
  }
  return added;
}

} // namespace kaleidra
