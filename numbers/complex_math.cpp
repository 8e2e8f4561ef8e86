// Complex arithmetic; the order of each sum is fixed so results round reproducibly.
#include "numbers/complex_math.h"

#include <cmath>

namespace kaleidra {

complexNumber cOne() { return {1.0L, 0.0L}; }
complexNumber cI() { return {0.0L, 1.0L}; }
complexNumber cConj(complexNumber z) { return {z.re, -z.im}; }

// Deliberately without scaling: squares beyond the extended range overflow.
long double cAbs(complexNumber z) { return std::sqrt(z.re * z.re + z.im * z.im); }

complexNumber cAdd(complexNumber u, complexNumber v) { return {u.re + v.re, u.im + v.im}; }

complexNumber cMul(complexNumber u, complexNumber v) {
  long double re = u.re * v.re - u.im * v.im;
  long double im = u.re * v.im + u.im * v.re;
  return {re, im};
}

complexNumber cPow(complexNumber z, std::int32_t n) {
  if (n == 0) return cOne();
  complexNumber w = z;
  for (std::int32_t i = 1; i < n; ++i) w = cMul(w, z);
  return w;
}

complexNumber cAddReal(complexNumber z, long double x) { return {z.re + x, z.im}; }
complexNumber cScale(complexNumber z, long double x) { return {x * z.re, x * z.im}; }

}  // namespace kaleidra
