// The spatial flow driver: Lorenz flows with one to four lobes and Rossler, the flow of
// the request's row inlined into every pass.
#include "engine/spatial_flow_draw.h"

#include "engine/procedure_registry.h"
#include "numbers/errors.h"

namespace kaleidra {

void spatialFlowDriver(const drawRequest &request, drawOutcome &outcome,
                       const drawContext &context) {
  switch (procedureAt(request.procedureIndex).formula) {
  case formulaId::lorenzTwoLobe:
    spatialFlowDriverOf<lorenzTwoLobeFlow>(request, outcome, context);
    return;
  case formulaId::lorenzThreeLobe:
    spatialFlowDriverOf<lorenzThreeLobeFlow>(request, outcome, context);
    return;
  case formulaId::lorenzFourLobe:
    spatialFlowDriverOf<lorenzFourLobeFlow>(request, outcome, context);
    return;
  case formulaId::lorenzOneLobe:
    spatialFlowDriverOf<lorenzOneLobeFlow>(request, outcome, context);
    return;
  case formulaId::rossler: spatialFlowDriverOf<rosslerFlow>(request, outcome, context); return;
  default: break;
  }
  throw IterationError("The procedure has no flow formula.");
}

} // namespace kaleidra
