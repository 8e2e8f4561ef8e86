// The pieces of the spatial procedures that other code may call on their own: the viewing
// rotation shared by the three spatial drivers and the two symmetric icon steps.
#pragma once

#include <cstdint>

#include "numbers/complex_math.h"

namespace kaleidra {

// Turns (x, y, z) by p about the x axis, then by t about the image's vertical axis, in
// polar form with every stored value held as single. The drivers pass t = -theta and
// p = -phi; afterwards x and y are image-plane coordinates and z is the depth.
void rotatePoint(float &x, float &y, float &z, float t, float p);

// z' = (lambda + alpha |z|^2 + beta Re(z^n) + omega i) z + gamma conj(z)^(n-1); p is ignored.
complexNumber iconStep(complexNumber z, long double alpha, long double beta, long double gamma,
                       long double lambda, long double omega, std::int32_t n, std::int32_t p);

// z' = (lambda + alpha |z|^2 + beta Re(z^n) + delta Re((z/|z|)^(n p)) |z|) z
//      + gamma conj(z)^(n-1); z = 0 divides by zero.
complexNumber icon2Step(complexNumber z, long double alpha, long double beta, long double gamma,
                        long double lambda, long double delta, std::int32_t n, std::int32_t p);

} // namespace kaleidra
