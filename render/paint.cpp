// The paint routines of the last-visit buffers: valueGrid (planar maps, KAM torus) and
// depthGrid without oversampling (the flows, with depth shading).
#include "render/paint.h"

#include "engine/ProcUnit1.h"
#include "palette/palette_model.h"
#include "render/color_index.h"
#include "render/paint_support.h"
#include "render/picture.h"

namespace kaleidra {

const std::array<float, 256> &shadeFactors() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int s = 0; s < 256; ++s) t[s] = static_cast<float>(1.0L - s / 255.0L * 0.4L);
    return t;
  }();
  return table;
}

void paintValueGrid() {
  if (valueGrid.rows() < 2) return;
  matchImageSize(valueGrid.columns(), valueGrid.rows());
  fillImage();
  PaintFaultCheck faults;
  const float top = maxValue, cs = colorCycles, sp = startPosition, st = stretch;
  const colorEntry *table = colorTable.data();
  for (int r = 0; r < imageHeight; ++r) {
    const float *cells = valueGrid[r];
    paintRow(
        mainImage.row(r), imageWidth,
        paletteBackground, [=](int c, std::uint8_t *p) __attribute__((always_inline)) {
          float v = cells[c];
          if (v > 0) putPixel(p, table[colorIndex(colorCount, v, top, st, cs, sp)]);
        });
  }
}

void paintDepthGrid() {
  if (depthGrid.rows() < 2) return;
  matchImageSize(depthGrid.columns(), depthGrid.rows());
  fillImage();
  PaintFaultCheck faults;
  const float top = maxValue, cs = colorCycles, sp = startPosition, st = stretch;
  const colorEntry *table = colorTable.data();
  const float *shade = shadeFactors().data();
  for (int r = 0; r < imageHeight; ++r) {
    const depthCell *cells = depthGrid[r];
    paintRow(
        mainImage.row(r), imageWidth,
        paletteBackground, [=](int c, std::uint8_t *p) __attribute__((always_inline)) {
          const depthCell cell = cells[c];
          if (cell.hits == 0) return;
          const colorEntry &e =
              table[colorIndex(colorCount, static_cast<float>(cell.hits), top, st, cs, sp)];
          putShadedPixel(p, e, shade[cell.shade]);
        });
  }
}

} // namespace kaleidra
