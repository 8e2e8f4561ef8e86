// The count of a hit-count draw's points.
#include "engine/spatial_inputs.h"

#include "engine/drivers.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

std::uint32_t hitCountPoints(std::int32_t points, unsigned k, const std::string &pointsText) {
  // A negative count becomes the largest 64-bit value, so the one test below refuses it too.
  // Widening before multiplying keeps the product from wrapping: with k = 4, 268435455 points give
  // 4294967280 and pass, one more gives 2^32 and throws.
  const std::uint64_t n = points < 0 ? UINT64_MAX : std::uint64_t(points) * k * k;
  if (n > UINT32_MAX)
    throw ConversionError(
        std::string(tooManyPointsPrefix) + "'" + pointsText + "'" +
        (k > 1 ? ", " + std::to_string(k * k) + " times over with oversampling," : "") +
        " are more than " + std::to_string(UINT32_MAX) + " to count");
  return static_cast<std::uint32_t>(n);
}

hitCountWork beginHitCountDraw(const drawRequest &request, drawOutcome &outcome) {
  clearFpFlags();
  const std::int32_t points = beginDrawing(request, outcome);
  const unsigned k = request.oversample ? 4 : 1;
  // This can throw, so it comes before the writes to hitMax and oversampleFactor.
  const std::uint32_t n = hitCountPoints(points, k, request.points);
  outcome.buffers.hitMax = 0;
  outcome.buffers.oversampleFactor = static_cast<std::uint8_t>(k);
  return {n, k};
}

} // namespace kaleidra
