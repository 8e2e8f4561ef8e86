// The start every draw shares, the choice of
// driver and the total a draw's progress runs up to.
#include "engine/draw_request.h"

#include <algorithm>
#include <cmath>

#include "engine/drivers.h"
#include "numbers/number_text.h"

namespace kaleidra {

// The outcome stays in the signature the drivers share; the colouring is read before them.
std::int32_t beginDrawing(const drawRequest &request, drawOutcome & /*outcome*/) {
  const std::int32_t points = textToInteger(request.points);
  if (points < 0) throw ConversionError("'" + request.points + "' is not a number of points");
  return points;
}

const char *integratorName(flowIntegrator integrator) {
  return integrator == flowIntegrator::rk4 ? "rk4" : "euler";
}

flowIntegrator integratorNamed(const std::string &text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower == "rk4" ? flowIntegrator::rk4 : flowIntegrator::euler;
}

paintKind paintKindOf(procedureFamily family) {
  switch (family) {
  case procedureFamily::valueGrid: return paintKind::valueGrid;
  case procedureFamily::depthShading: return paintKind::depthGrid;
  case procedureFamily::hitCounts: return paintKind::hitGrid;
  }
  return paintKind::valueGrid;
}

void runDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  if (!isProcedureIndex(request.procedureIndex))
    throw IterationError("The procedure has no driver.");
  procedureAt(request.procedureIndex).formula.driver(request, outcome, context);
}

std::uint64_t progressTotal(const drawRequest &request) {
  try {
    const std::int32_t points = textToInteger(request.points);
    if (points < 0) return 0;
    const bool oversampled = isProcedureIndex(request.procedureIndex) &&
                             procedureAt(request.procedureIndex).hitCounts() && request.oversample;
    return static_cast<std::uint64_t>(points) * (oversampled ? 16 : 1);
  } catch (const ConversionError &) {
    return 0;
  }
}

} // namespace kaleidra
