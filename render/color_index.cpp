// The colouring settings, the start of every draw, and the mapping of a buffer value to
// an entry of the colour table.
#include "render/color_index.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstring>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"

namespace kaleidra {

float colorCycles = 1, startPosition = 0, stretch = 0;

namespace {

// A setting is held as single; a value the single range cannot hold is an overflow.
float toSingle(long double v) {
  float f = static_cast<float>(v);
  if (std::isinf(f)) throw OverflowError();
  return f;
}

// Square and multiply, the bits of n from the lowest; no squaring after the last bit.
long double intPower(long double base, std::int32_t n) {
  std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  long double result = 1, x = base;
  while (m != 0) {
    if (m & 1u) result *= x;
    m >>= 1;
    if (m != 0) x *= x;
  }
  return n < 0 ? 1 / result : result;
}

// 2^stretch rounded to single. It depends on stretch alone and costs a logarithm and an
// exponential, so the last finite one is kept (an infinite one is worked out afresh, so
// that every call raises its overflow).
long double stretchExponent(float stretchValue) {
  thread_local std::uint32_t lastBits = 0; // stretch 0, exponent 1
  thread_local float lastExponent = 1;
  std::uint32_t bits;
  std::memcpy(&bits, &stretchValue, sizeof bits);
  if (bits == lastBits) return lastExponent;
  float e = static_cast<float>(generalPower(2, stretchValue));
  if (std::isfinite(e)) {
    lastBits = bits;
    lastExponent = e;
  }
  return e;
}

} // namespace

long double generalPower(long double base, long double exponent) {
  if (exponent == 0) return 1;
  if (base == 0 && exponent > 0) return 0;
  if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L)
    return intPower(base, static_cast<std::int32_t>(exponent));
  return std::exp(exponent * std::log(base));
}

void readColorSettings() {
  colorCycles = toSingle(textToNumber(currentInputs.colorCycles));
  int position = std::clamp(currentInputs.startPosition, 0, startPositionMax);
  startPosition = static_cast<float>(position / static_cast<long double>(startPositionMax));
  stretch = toSingle(textToNumber(currentInputs.stretch));
}

void beginDrawing(std::int32_t &points, float &xMax, float &xMin, float &yMax, float &yMin) {
  readColorSettings();
  std::int32_t n = textToInteger(currentInputs.points);
  if (n < 0) throw ConversionError("'" + currentInputs.points + "' is not a number of points");
  points = n;
  xMax = xMin = yMax = yMin = 0;
}

std::int32_t colorIndex(std::int32_t count, float value, float top, float stretchValue,
                        float colorCyclesValue, float startPositionValue) {
  if (count < 1) return 0;
  float fraction = 0;
  if (value != 0)
    fraction = static_cast<float>(
        generalPower(static_cast<long double>(value) / top, stretchExponent(stretchValue)));
  if (colorCyclesValue < 0) fraction = static_cast<float>(1.0L - fraction);
  long double position =
      startPositionValue + std::fabs(static_cast<long double>(colorCyclesValue)) * fraction;
  long double cell = std::floor(position * count);
  // A position the 64-bit floor cannot hold (or not a number) is an invalid operation,
  // as the conversion to an integer would report it.
  if (!(std::fabs(cell) < 9223372036854775808.0L)) {
    std::feraiseexcept(FE_INVALID);
    return 0;
  }
  // Floor modulo: a fraction above 1 with reversed cycles makes the position negative,
  // and it must still wrap into the table.
  std::int64_t index = static_cast<std::int64_t>(cell) % count;
  if (index < 0) index += count;
  return static_cast<std::int32_t>(index);
}

} // namespace kaleidra
