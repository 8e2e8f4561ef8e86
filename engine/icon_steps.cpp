// The two symmetric icon steps as routines of their own.
#include "engine/spatial_icons.h"
#include "engine/spatial_procedures.h"
#include "numbers/real_math.h"

namespace kaleidra {

// Coefficients are rebuilt on each call, whereas iconDriver builds them once per orbit; the
// unnamed last argument is ignored, leaving both steps with the same signature.
complexNumber iconStep(complexNumber z, long double alpha, long double beta, long double gamma,
                       long double lambda, long double omega, std::int32_t n, std::int32_t) {
  const iconMap<extended> map{iconCoefficientsOf(alpha, beta, gamma, lambda, omega, 0, n, 1)};
  return map.step(z, uncheckedOps{});
}

complexNumber icon2Step(complexNumber z, long double alpha, long double beta, long double gamma,
                        long double lambda, long double delta, std::int32_t n, std::int32_t p) {
  // The fifth real is delta here, not omega, so the zero comes before it, and p replaces
  // iconStep's fixed 1.
  const icon2Map<extended> map{iconCoefficientsOf(alpha, beta, gamma, lambda, 0, delta, n, p)};
  return map.step(z, uncheckedOps{});
}

} // namespace kaleidra
