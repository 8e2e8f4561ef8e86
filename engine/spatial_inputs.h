// Reading the inputs of a spatial draw from its request: parameter texts as numbers in the
// order each driver gives, the viewing angles and the count of plotted points.
#pragma once

#include <cstdint>
#include <string>

#include "engine/draw_request.h"
#include "engine/spatial_passes.h"

namespace kaleidra {

// textToNumber of parameter k (1 ... 9); a conversion error when it is no number.
long double numberParameter(const drawRequest &request, int k);

// Parameter k held as single; a value beyond the single range overflows.
float singleParameter(const drawRequest &request, int k);

// textToInteger of parameter k.
std::int32_t integerParameter(const drawRequest &request, int k);

// theta and phi from parameters 1 and 2, each held as single and negated.
viewAngles readViewAngles(const drawRequest &request);

// The points of a hit-count draw, N k^2: a conversion error when that passes 32 bits.
std::uint32_t hitCountPoints(std::int32_t points, unsigned k, const std::string &pointsText);

} // namespace kaleidra
