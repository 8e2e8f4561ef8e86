// The mapping of a buffer value to an entry of the colour table.
#include "render/color_index.h"

#include <cfenv>
#include <cmath>
#include <cstring>

#include "numbers/real_math.h"

namespace kaleidra {

namespace {

// The exponent 2^stretch, rounded to single and sorted for the real power. It depends on
// stretch alone and costs a logarithm, an exponential and the sorting, so the last finite
// one is kept (an infinite one is worked out afresh, so that every call raises its
// overflow).
realExponent stretchExponent(float stretchValue) {
  thread_local std::uint32_t lastBits = 0; // stretch 0, exponent 1
  thread_local realExponent lastExponent{.value = 1, .form = realExponent::integral, .n = 1};
  std::uint32_t bits;
  std::memcpy(&bits, &stretchValue, sizeof bits);
  if (bits == lastBits) return lastExponent;
  const float e = static_cast<float>(generalPower(2, stretchValue));
  const realExponent sorted = realExponent::of(e);
  if (std::isfinite(e)) {
    lastBits = bits;
    lastExponent = sorted;
  }
  return sorted;
}

} // namespace

long double generalPower(long double base, long double exponent) {
  return realPower(base, exponent, uncheckedOps{});
}

std::int32_t colorIndex(std::int32_t count, float value, float top, float stretchValue,
                        float colorCyclesValue, float startPositionValue) {
  if (count < 1) return 0;
  float fraction = 0;
  if (value != 0)
    fraction = static_cast<float>(
        stretchExponent(stretchValue).power(static_cast<long double>(value) / top, uncheckedOps{}));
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
