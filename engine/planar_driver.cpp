// The planar driver: the formula of the request's row, inlined into both passes.
#include "engine/planar_draw.h"

namespace kaleidra {

// Picks the map type once per draw, so the per-iteration loops never branch on the formula; a new
// planar map needs its own case here.
void planarDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  switch (procedureAt(request.procedureIndex).formula) {
  case formulaId::chip: planarDriverOf<chipMap>(request, outcome, context); return;
  case formulaId::hopalong: planarDriverOf<hopalongMap>(request, outcome, context); return;
  case formulaId::martin: planarDriverOf<martinMap>(request, outcome, context); return;
  case formulaId::quadruptwo: planarDriverOf<quadruptwoMap>(request, outcome, context); return;
  case formulaId::threeply: planarDriverOf<threeplyMap>(request, outcome, context); return;
  default: break;
  }
  // Reached before planarDriverOf runs, so the outcome still holds its earlier grid and geometry
  // when this is thrown.
  throw IterationError("The procedure has no planar formula.");
}

} // namespace kaleidra
