// The step routines of the five spatial maps, one step at a time.
#include "engine/spatial_maps.h"
#include "engine/step_routines.h"
#include "numbers/real_math.h"

namespace kaleidra {

namespace {
// Updates x, y and z in place. The step runs with uncheckedOps, so a floating-point fault only
// leaves its flag pending for the caller to test.
template <class Map>
void runMap(long double &x, long double &y, long double &z, long double a, long double b,
            long double c, long double d) {
  Map{mapCoefficients{a, b, c, d}}.step(x, y, z, uncheckedOps{});
}
} // namespace

// Reads all four coefficients; the incoming z is overwritten unread.
void latoocarfianStep(long double &x, long double &y, long double &z, long double a, long double b,
                      long double c, long double d) {
  runMap<latoocarfianMap<extended>>(x, y, z, a, b, c, d);
}

// d is never read, and c enters only through the cubed sine in y.
void mutationAlphaStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d) {
  runMap<mutationAlphaMap<extended>>(x, y, z, a, b, c, d);
}

// c and d have no effect.
void mutationBetaStep(long double &x, long double &y, long double &z, long double a, long double b,
                      long double c, long double d) {
  runMap<mutationBetaMap<extended>>(x, y, z, a, b, c, d);
}

// c and d have no effect; the new x and y cannot be negative.
void mutationGammaStep(long double &x, long double &y, long double &z, long double a, long double b,
                       long double c, long double d) {
  runMap<mutationGammaMap<extended>>(x, y, z, a, b, c, d);
}

// Alone among the five it reads the incoming z: (0, 0, 0) steps to (0, -1, 0) for any finite
// coefficients.
void pickoverStep(long double &x, long double &y, long double &z, long double a, long double b,
                  long double c, long double d) {
  runMap<pickoverMap<extended>>(x, y, z, a, b, c, d);
}

} // namespace kaleidra
