// Conversion of the spatial drivers' inputs.
#include "engine/spatial_inputs.h"

#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {
const std::string &parameterText(const drawRequest &request, int k) {
  return request.params[static_cast<std::size_t>(k - 1)];
}
} // namespace

long double numberParameter(const drawRequest &request, int k) {
  return textToNumber(parameterText(request, k));
}

float singleParameter(const drawRequest &request, int k) {
  const float v = static_cast<float>(numberParameter(request, k));
  checkFpFlags();
  return v;
}

std::int32_t integerParameter(const drawRequest &request, int k) {
  return textToInteger(parameterText(request, k));
}

viewAngles readViewAngles(const drawRequest &request) {
  viewAngles view;
  view.t = -singleParameter(request, 1);
  view.p = -singleParameter(request, 2);
  return view;
}

std::uint32_t hitCountPoints(std::int32_t points, unsigned k, const std::string &pointsText) {
  const std::uint64_t n = points < 0 ? UINT64_MAX : std::uint64_t(points) * k * k;
  if (n > UINT32_MAX) throw ConversionError("'" + pointsText + "' points are too many to count");
  return static_cast<std::uint32_t>(n);
}

} // namespace kaleidra
