// The viewing rotation of the spatial procedures, written once for the unchecked hot loop
// and for the replay that checks the floating-point flags after each operation.
#pragma once

#include <cmath>

#include "numbers/number_text.h"
#include "numbers/real_math.h"

namespace kaleidra {

// Two plane rotations in polar form; every stored result is rounded to single before the
// next line reads it. Only the two radii can leave the single range.
template <class Check>
inline void rotatePointWith(float &x, float &y, float &z, float t, float p, Check check) {
  const float y0 = y, z0 = z;
  const float r1 = static_cast<float>(std::sqrt((long double)z0 * z0 + (long double)y0 * y0));
  check();
  const float alpha = static_cast<float>(safeArcTan2(z0, y0) + p);
  y = static_cast<float>(r1 * safeCos(alpha));
  z = static_cast<float>(r1 * safeSin(alpha));

  const float x0 = x, z1 = z;
  const float r2 = static_cast<float>(std::sqrt((long double)z1 * z1 + (long double)x0 * x0));
  check();
  const float beta = static_cast<float>(safeArcTan2(z1, x0) + t);
  x = static_cast<float>(r2 * safeCos(beta));
  z = static_cast<float>(r2 * safeSin(beta));
}

} // namespace kaleidra
