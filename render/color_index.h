// Colour index mapping: the three colouring settings, where they are read from, and
// colorIndex, through which every coloured pixel of the program passes.
#pragma once

#include <cstdint>

namespace kaleidra {

// Held in single precision: that decides which entry a value on a colour boundary gets.
extern float colorCycles, startPosition, stretch;

// Refreshes colorCycles, startPosition and stretch from currentInputs. A text that is not
// a number raises a conversion error; one beyond the single range an overflow.
void readColorSettings();

// readColorSettings, then points from the points text (a negative number is a conversion
// error, like any text that is not an integer), and all four extents 0.
void beginDrawing(std::int32_t &points, float &xMax, float &xMin, float &yMax, float &yMin);

// Index 0 ... count - 1 of the colour table for value on the range 0 ... top. An index
// beyond the 64-bit range raises the invalid-operation flag and gives 0.
std::int32_t colorIndex(std::int32_t count, float value, float top, float stretchValue,
                        float colorCyclesValue, float startPositionValue);

// base ^ exponent by the general real power: exponent 0 gives 1, base 0 with a positive
// exponent 0, an integral exponent (up to 2^31 - 1 in magnitude) repeated multiplication,
// anything else exp(exponent * ln(base)).
long double generalPower(long double base, long double exponent);

} // namespace kaleidra
