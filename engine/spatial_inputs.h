// Inputs of a spatial draw beside its fields: the viewing angles from the fields' values
// and the count of plotted points.
#pragma once

#include <cstdint>
#include <string>

#include "engine/field_values.h"
#include "engine/spatial_passes.h"

namespace kaleidra {

// theta and phi, each held as single, negated.
inline viewAngles viewAnglesOf(const fieldValues &v) { return {-v.theta, -v.phi}; }

// The points of a hit-count draw, N k^2: a conversion error when that passes 32 bits.
std::uint32_t hitCountPoints(std::int32_t points, unsigned k, const std::string &pointsText);

} // namespace kaleidra
