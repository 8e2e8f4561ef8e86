// Pieces the paint routines share: depth shading, the fault check of a paint, and the
// writing of one pixel.
#pragma once

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "palette/palette_model.h"
#include "render/paint.h"

namespace kaleidra {

// The palette a paint uses: the given one, or the default.
const appliedPalette &paletteOf(const paintInputs &inputs);

// The colour of a value through the paint's palette and settings.
inline colorMapping colorsOf(const paintInputs &inputs) {
  return colorMapping(paletteOf(inputs), inputs.coloring);
}

// shadeFactor = 1 - s / 255 * 0.4 held as single, for every shade byte s.
const std::array<float, 256> &shadeFactors();

// Round(component * factor), halves to even. A byte times a single is exact in double,
// so this is the extended-precision result.
inline std::uint8_t shadeComponent(std::uint8_t component, float factor) {
  return static_cast<std::uint8_t>(std::nearbyint(static_cast<double>(component) * factor));
}

// After every row: the paint stops with the silent abort once the cancel flag is set (a
// poster's paint takes seconds), and the number of rows painted goes to the sink every 64
// rows and at the last, without the sink seeing or leaving behind the paint's FP flags.
inline void reportRows(progressSink *sink, const std::atomic<bool> *cancel, int painted, int rows) {
  if (cancel && cancel->load(std::memory_order_relaxed)) [[unlikely]]
    throw AbortSignal();
  if (sink && (painted % 64 == 0 || painted == rows)) [[unlikely]] {
    FpFlagsGuard guard;
    sink->progress(static_cast<std::uint32_t>(painted));
  }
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

// The replay of a row that faulted (see paintRow), kept out of the hot loop.
template <class PixelFn>
[[gnu::noinline, gnu::cold]] void replayFaultingRow(std::uint8_t *row, int width,
                                                    const colorEntry &background, PixelFn pixel,
                                                    int faults) {
  clearFpFlags();
  for (int c = 0; c < width; ++c) {
    pixel(c, row + 3 * c);
    if (pendingFpFaults()) {
      for (int x = c; x < width; ++x) putPixel(row + 3 * x, background);
      checkFpFlags();
    }
  }
  throwFpFault(faults); // not met again pixel by pixel: still a fault of this row
}

// Paints one row of the main image, pixel(c, p) for every column c with p its three bytes,
// testing the fault flags once for the row. A row that faulted is painted again pixel by
// pixel, and from its first faulting pixel on it is put back to the background it was filled
// with before the fault is raised: the picture stops where a check of every pixel
// would stop it. The lambda should capture by value and be always inlined: captures by
// reference would be reloaded after every byte the row writes.
template <class PixelFn>
inline void paintRow(std::uint8_t *row, int width, const colorEntry &background, PixelFn pixel) {
  for (int c = 0; c < width; ++c) pixel(c, row + 3 * c);
  if (const int faults = pendingFpFaults())
    replayFaultingRow(row, width, background, pixel, faults);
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
