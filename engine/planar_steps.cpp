// The step routines of the five planar maps, one step at a time. They read
// x, y, a, b, c (d for Hopalong only) and leave z alone; faults show in the FP flags.
#include "engine/planar_formulas.h"
#include "engine/step_routines.h"

namespace kaleidra {

namespace {
template <class Map>
void runStep(long double &x, long double &y, long double a, long double b, long double c,
             long double d) {
  const planarCoefficients k{a, b, c, d};
  Map::prepared(k).step(x, y, k, uncheckedOps{});
}
} // namespace

void chipStep(long double &x, long double &y, long double &, long double a, long double b,
              long double c, long double) {
  runStep<chipMap<extended>>(x, y, a, b, c, 0);
}

void hopalongStep(long double &x, long double &y, long double &, long double a, long double b,
                  long double c, long double d) {
  runStep<hopalongMap<extended>>(x, y, a, b, c, d);
}

void martinStep(long double &x, long double &y, long double &, long double a, long double b,
                long double c, long double) {
  runStep<martinMap<extended>>(x, y, a, b, c, 0);
}

void quadruptwoStep(long double &x, long double &y, long double &, long double a, long double b,
                    long double c, long double) {
  runStep<quadruptwoMap<extended>>(x, y, a, b, c, 0);
}

void threeplyStep(long double &x, long double &y, long double &, long double a, long double b,
                  long double c, long double) {
  runStep<threeplyMap<extended>>(x, y, a, b, c, 0);
}

} // namespace kaleidra
