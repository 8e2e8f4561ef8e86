// Refining a density picture: points of independent orbits (a draft's, each batch from a
// seed of its own) added to the hit counts of a finished draw, in the view it fitted, until
// the caller stops it. The window's Refine toggle and kaleidra-render --refine run it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/draw_request.h"

namespace kaleidra {

// The points one batch adds: short enough that a refinement shows its progress a few times
// a second, long enough that starting the orbits costs little.
inline constexpr std::uint32_t refineBatchPoints = 4'000'000;

// The request's orbits in the view the outcome was drawn in (nothing fitted again).
drawRequest refineView(const drawRequest &draw, const drawOutcome &drawn);

// Whether the outcome holds counts a refinement can add to.
bool canRefine(const drawRequest &draw, const drawOutcome &drawn);

// Adds batches of `batch` points to the outcome's hit counts (a new grid: the old one may be
// shown meanwhile), seeds counting up from `seed`, while keepGoing(points added so far)
// holds; afterEach sees the outcome after every batch. Returns the points added, also
// counted into outcome.refinedPoints. Raises the silent abort when the context's flag is set
// (the outcome keeps the batches added until then).
std::uint64_t refineCounts(const drawRequest &draw, drawOutcome &outcome, std::uint64_t &seed,
                           const std::function<bool(std::uint64_t)> &keepGoing,
                           const drawContext &context = {},
                           const std::function<void(const drawOutcome &)> &afterEach = {},
                           std::uint32_t batch = refineBatchPoints);

} // namespace kaleidra
