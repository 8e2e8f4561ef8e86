// Placeholders until the planar maps, the KAM torus and the table land (delete then).
#include "engine/ProcUnit1.h"
#include "engine/errors.h"
#include "engine/geometry.h"

namespace kaleidra {
#define KALEIDRA_STUB_STEP(name)                                                           \
  void name(long double &, long double &, long double &, long double, long double,         \
            long double, long double) {}
KALEIDRA_STUB_STEP(chipStep)
KALEIDRA_STUB_STEP(hopalongStep)
KALEIDRA_STUB_STEP(martinStep)
KALEIDRA_STUB_STEP(quadruptwoStep)
KALEIDRA_STUB_STEP(threeplyStep)
void planarDriver() { throw IterationError("not available yet"); }
void kamDriver() { throw IterationError("not available yet"); }
void setDefaultParameters(std::uint8_t, int) {}
void fitGeometry(float, float, float, float, long double) {}
}  // namespace kaleidra
