// Conversion of a request's fields by their roles.
#include "engine/field_values.h"

#include "numbers/fp_flags.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {
// Converts a request's texts in field order, the role of each field choosing the conversion and
// the member that receives it. heldAsSingle tests the flags straight after narrowing, so a fault
// surfaces before the next text is read.
float heldAsSingle(const std::string &text) {
  const float v = static_cast<float>(textToNumber(text));
  checkFpFlags();
  return v;
}
} // namespace

fieldValues readFields(const drawRequest &request) {
  const procedureDefinition &row = procedureAt(request.procedureIndex);
  fieldValues v;
  std::size_t coefficients = 0;
  for (int k = 1; k <= row.fieldCount; ++k) {
    const std::string &text = request.params[static_cast<std::size_t>(k - 1)];
    const parameterField &field = row.field(k);
    switch (field.role) {
    case fieldRole::startX: v.startX = textToNumber(text); break;
    case fieldRole::startY: v.startY = textToNumber(text); break;
    case fieldRole::theta: v.theta = heldAsSingle(text); break;
    case fieldRole::phi: v.phi = heldAsSingle(text); break;
    case fieldRole::step: v.step = heldAsSingle(text); break;
    // Points into request.params, so the request must outlive the returned values.
    case fieldRole::code: v.code = &text; break;
    case fieldRole::coefficient:
      // Coefficients pack without gaps: for roles startX, coefficient, theta, coefficient, the
      // last goes to index 1.
      v.coefficients[coefficients++] = field.integerOnly ? textToInteger(text) : textToNumber(text);
      break;
    }
  }
  return v;
}

} // namespace kaleidra
