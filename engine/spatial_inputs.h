// Reading the inputs of a spatial draw: parameter texts as numbers in the order each driver
// gives, the viewing angles, the count of plotted points and the current row's name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/spatial_passes.h"

namespace kaleidra {

// Parameter k (1 ... 9) of the draw's inputs.
const std::string &parameterText(int k);

// textToNumber of parameter k; a conversion error when it is no number.
long double numberParameter(int k);

// Parameter k held as single; a value beyond the single range overflows.
float singleParameter(int k);

// textToInteger of parameter k.
std::int32_t integerParameter(int k);

// theta and phi from parameters 1 and 2, each held as single and negated.
viewAngles readViewAngles();

// The points of a hit-count draw, N k^2: a conversion error when that passes 32 bits.
std::uint32_t hitCountPoints(std::int32_t points, unsigned k);

// The name of the current row ("" when no row is selected).
const std::string &currentRowName();

} // namespace kaleidra
