// Pieces the paint routines share: depth shading, the fault check of a paint, and the
// writing of one pixel.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "engine/fp_flags.h"
#include "palette/palette_model.h"

namespace kaleidra {

// shadeFactor = 1 - s / 255 * 0.4 held as single, for every shade byte s.
const std::array<float, 256> &shadeFactors();

// Round(component * factor), halves to even. A byte times a single is exact in double,
// so this is the extended-precision result.
inline std::uint8_t shadeComponent(std::uint8_t component, float factor) {
  return static_cast<std::uint8_t>(std::nearbyint(static_cast<double>(component) * factor));
}

inline void putPixel(std::uint8_t *p, const colorEntry &c) {
  p[0] = c.red;
  p[1] = c.green;
  p[2] = c.blue;
}

inline void putShadedPixel(std::uint8_t *p, const colorEntry &c, float factor) {
  p[0] = shadeComponent(c.red, factor);
  p[1] = shadeComponent(c.green, factor);
  p[2] = shadeComponent(c.blue, factor);
}

// A paint raises the floating-point faults of its own arithmetic (a stretch too large for
// single precision, say) as errors, and leaves the flags of a draw around it as they were.
class PaintFaultCheck {
public:
  PaintFaultCheck() { clearFpFlags(); }
  void check() const { checkFpFlags(); }

private:
  FpFlagsGuard saved_;
};

} // namespace kaleidra
