// Conversion of the spatial drivers' inputs.
#include "engine/spatial_inputs.h"

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

const std::string &parameterText(int k) { return currentInputs.params[k - 1]; }

long double numberParameter(int k) { return textToNumber(parameterText(k)); }

float singleParameter(int k) {
  const float v = static_cast<float>(numberParameter(k));
  checkFpFlags();
  return v;
}

std::int32_t integerParameter(int k) { return textToInteger(parameterText(k)); }

viewAngles readViewAngles() {
  viewAngles view;
  view.t = -singleParameter(1);
  view.p = -singleParameter(2);
  return view;
}

std::uint32_t hitCountPoints(std::int32_t points, unsigned k) {
  const std::uint64_t n = points < 0 ? UINT64_MAX : std::uint64_t(points) * k * k;
  if (n > UINT32_MAX)
    throw ConversionError("'" + currentInputs.points + "' points are too many to count");
  return static_cast<std::uint32_t>(n);
}

const std::string &currentRowName() {
  static const std::string none;
  return currentIndex >= 1 && currentIndex <= procedureCount ? procedureTable[currentIndex].name
                                                             : none;
}

} // namespace kaleidra
