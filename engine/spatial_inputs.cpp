// The count of a hit-count draw's points.
#include "engine/spatial_inputs.h"

#include "numbers/errors.h"

namespace kaleidra {

std::uint32_t hitCountPoints(std::int32_t points, unsigned k, const std::string &pointsText) {
  const std::uint64_t n = points < 0 ? UINT64_MAX : std::uint64_t(points) * k * k;
  if (n > UINT32_MAX) throw ConversionError("'" + pointsText + "' points are too many to count");
  return static_cast<std::uint32_t>(n);
}

} // namespace kaleidra
