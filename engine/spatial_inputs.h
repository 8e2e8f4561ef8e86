// Inputs of a spatial draw beside its fields: the viewing angles from the fields' values
// and the count of plotted points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/field_values.h"
#include "engine/spatial_passes.h"

namespace kaleidra {

// How the conversion error of too many points to count begins.
inline constexpr std::string_view tooManyPointsPrefix = "points: ";

// theta and phi, each held as single, negated.
inline viewAngles viewAnglesOf(const fieldValues &v) { return {-v.theta, -v.phi}; }

// The points of a hit-count draw, N k^2: a conversion error when that passes 32 bits.
std::uint32_t hitCountPoints(std::int32_t points, unsigned k, const std::string &pointsText);

// How much a hit-count draw plots: N k^2 points with the oversampling factor k.
struct hitCountWork {
  std::uint32_t points;
  unsigned oversampling;
};

// The start every hit-count draw shares: the FP flags cleared, the colouring and the points
// read (a count that cannot be held is refused before anything of the last draw changes),
// hitMax reset and the oversampling factor noted in the outcome.
hitCountWork beginHitCountDraw(const drawRequest &request, drawOutcome &outcome);

} // namespace kaleidra
