// The step routines of the five flows, one step at a time (the fourth
// coefficient carries dt).
#include "engine/spatial_flows.h"
#include "engine/step_routines.h"
#include "numbers/real_math.h"

namespace kaleidra {

namespace {
// Builds the flow afresh from the four coefficients and moves the caller's x, y and z in place by
// one Euler step, so nothing is kept between calls and a caller iterates by passing the same three
// variables again.
template <class Flow>
void runFlow(long double &x, long double &y, long double &z, long double a, long double b,
             long double c, long double dt) {
  // The braces fill a, b, c and dt in declaration order, so dt must stay the fourth member; d, e
  // and f keep 0.
  Flow{flowCoefficients{a, b, c, dt}}.step(x, y, z, uncheckedOps{});
}
} // namespace

void lorenzTwoLobeStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d) {
  runFlow<lorenzTwoLobeFlow<extended>>(x, y, z, a, b, c, d);
}

// A point with x = y = 0 divides 0 by 0 here.
void lorenzThreeLobeStep(long double &x, long double &y, long double &z, long double a,
                         long double b, long double c, long double d) {
  runFlow<lorenzThreeLobeFlow<extended>>(x, y, z, a, b, c, d);
}

void lorenzFourLobeStep(long double &x, long double &y, long double &z, long double a,
                        long double b, long double c, long double d) {
  runFlow<lorenzFourLobeFlow<extended>>(x, y, z, a, b, c, d);
}

void lorenzOneLobeStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d) {
  runFlow<lorenzOneLobeFlow<extended>>(x, y, z, a, b, c, d);
}

// With a = b = 0.2, c = 5.7, d = 0.01, the point (1, 1, 1) has velocity (-2, 1.2, -4.5) and
// becomes (0.98, 1.012, 0.955).
void rosslerStep(long double &x, long double &y, long double &z, long double a, long double b,
                 long double c, long double d) {
  runFlow<rosslerFlow<extended>>(x, y, z, a, b, c, d);
}

} // namespace kaleidra
