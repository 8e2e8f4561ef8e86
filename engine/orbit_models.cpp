// A configuration measured through its registry row's model.
#include <exception>

#include "engine/orbit_measures.h"
#include "engine/procedure_registry.h"

namespace kaleidra {

orbitMeasures measureConfiguration(int procedureIndex, const std::array<std::string, 9> &params,
                                   const std::string &points, const measureOptions &options) {
  orbitMeasures m;
  if (!isProcedureIndex(procedureIndex)) return m;
  const procedureDefinition &row = procedureAt(procedureIndex);
  if (!row.formula.measure) return m;
  try {
    return row.formula.measure(params, points, options, row.rotation);
  } catch (const std::exception &) {
    // Number parsing and the models' own limits report a bad parameter by throwing, for instance
    // std::range_error for a value beyond single precision. Any std::exception ends here as a
    // verdict, so one bad configuration does not stop its caller.
    m.verdict = measureVerdict::invalid;
    return m;
  }
}

} // namespace kaleidra
