// Colour index mapping: the colouring settings, colorIndex and the hit histogram.
#pragma once

#include <cstdint>

namespace kaleidra {

extern float colorCycles, startPosition, stretch;

// Refreshes colorCycles, startPosition and stretch from the draw inputs (a text that is
// not a number raises a conversion error).
void readColorSettings();

// readColorSettings, then points from the points text, and all four extents 0.
void beginDrawing(std::int32_t &points, float &xMax, float &xMin, float &yMax, float &yMin);

std::int32_t colorIndex(std::int32_t count, float value, float top, float stretchValue,
                        float colorCyclesValue, float startPositionValue);

}  // namespace kaleidra
