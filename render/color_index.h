// colorIndex, through which every coloured pixel of the program passes: a buffer value on
// its range becomes an entry of the colour table.
#pragma once

#include <cstdint>

namespace kaleidra {

// Index 0 ... count - 1 of the colour table for value on the range 0 ... top. An index
// beyond the 64-bit range raises the invalid-operation flag and gives 0.
std::int32_t colorIndex(std::int32_t count, float value, float top, float stretchValue,
                        float colorCyclesValue, float startPositionValue);

// base ^ exponent by the general real power the orbit formulas use (unchecked: a fault
// only raises its flag).
long double generalPower(long double base, long double exponent);

} // namespace kaleidra
