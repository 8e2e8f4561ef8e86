// The animation's arithmetic: the three actions a tick of the 40 ms timer
// performs, as pure functions of the state they change. Document::animationTick applies
// them; kaleidra-render's frames may share them.
#pragma once

#include <cstdint>
#include <string>

namespace kaleidra {

inline constexpr int animateIntervalMs = 40;

// cyclePalette's step: the track bar's maximum × the interval / 3000 × 1.5, rounded, held
// as 16-bit signed (12 with 600 and 40 ms).
std::int16_t cyclePaletteStep(int maximum = 600, int intervalMs = animateIntervalMs);

// (step × d + position + maximum) modulo maximum, truncating towards zero.
int cycledStartPosition(int position, std::int8_t direction, int maximum = 600,
                        int intervalMs = animateIntervalMs);

// advanceTheta: the KAM torus angle text + d × 0.0005, formatted "0.0000". Raises a
// conversion error for a text that is no number.
std::string advancedTheta(const std::string &thetaText, std::int8_t direction);

// rotateView: floatMod(theta + d·π + d·0.05, 2π) − d·π, formatted "0.00".
std::string rotatedTheta(const std::string &thetaText, std::int8_t direction);

// The speed button's mouse buttons.
enum class mouseButton { left, right, other };

} // namespace kaleidra
