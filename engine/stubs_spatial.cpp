// Placeholders until the spatial drivers land (delete this file then).
#include "engine/ProcUnit1.h"
#include "engine/errors.h"

namespace kaleidra {
// The parameters have no names because the empty body reads none of them: a call returns with the
// point unchanged and raises no FP flag.
#define KALEIDRA_STUB_STEP(name)                                                           \
  void name(long double &, long double &, long double &, long double, long double,         \
            long double, long double) {}
// The parameter types must match the declared step exactly; otherwise this would define an
// overload and leave the declared routine undefined at link time.
KALEIDRA_STUB_STEP(lorenzTwoLobeStep)
KALEIDRA_STUB_STEP(lorenzThreeLobeStep)
KALEIDRA_STUB_STEP(lorenzFourLobeStep)
KALEIDRA_STUB_STEP(lorenzOneLobeStep)
KALEIDRA_STUB_STEP(rosslerStep)
KALEIDRA_STUB_STEP(latoocarfianStep)
KALEIDRA_STUB_STEP(mutationAlphaStep)
KALEIDRA_STUB_STEP(mutationBetaStep)
KALEIDRA_STUB_STEP(mutationGammaStep)
KALEIDRA_STUB_STEP(pickoverStep)
void spatialFlowDriver() { throw IterationError("not available yet"); }
void spatialMapDriver() { throw IterationError("not available yet"); }
void iconDriver() { throw IterationError("not available yet"); }
}  // namespace kaleidra
