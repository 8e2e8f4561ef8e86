// The paint entry point and the paint routines of the last-visit buffers: valueGrid
// (planar maps, KAM torus) and depthGrid without oversampling (the flows, with depth shading).
#include "render/paint.h"

#include "render/color_index.h"
#include "render/paint_rows.h"
#include "render/paint_support.h"

namespace kaleidra {

// Built once, on the first call, and then shared read-only, so the row lambdas can hold a bare
// pointer to its data on whichever thread they run. Shade 0 gives 1.0 and leaves a colour as it
// is; shade 255 gives 0.6, so a component of 200 becomes 120.
const std::array<float, 256> &shadeFactors() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int s = 0; s < 256; ++s) t[s] = static_cast<float>(1.0L - s / 255.0L * 0.4L);
    return t;
  }();
  return table;
}

const appliedPalette &paletteOf(const paintInputs &inputs) {
  return inputs.palette ? *inputs.palette : defaultPalette();
}

RgbImage filledPicture(int width, int height, const colorEntry &color) {
  RgbImage picture(width, height);
  picture.fill(color.rgb);
  return picture;
}

void paintValueGrid(const paintInputs &inputs, paintedPicture &out) {
  if (!inputs.buffers || !inputs.buffers->valueGrid) return;
  const Grid<float> &grid = *inputs.buffers->valueGrid;
  // Returning here leaves `out` untouched; painted becomes true only inside paintPictureRows.
  if (grid.rows() < 2) return;
  const colorMapping colors = colorsOf(inputs);
  const float top = inputs.buffers->maxValue;
  const colorEntry background = paletteOf(inputs).paletteBackground;
  const int width = static_cast<int>(grid.columns());
  const float *first = grid.data();
  // The lambdas capture by value, so worker threads paint from their own copies of the mapping and
  // the background.
  paintPictureRows(
      inputs, out, width, static_cast<int>(grid.rows()), background, [=](int r, std::uint8_t *row) {
        // Widened before the multiplication, so the cell offset of a large grid is not computed in
        // int.
        const float *cells = first + static_cast<std::size_t>(r) * width;
        paintRow(
            row, width, background, [=](int c, std::uint8_t *p) __attribute__((always_inline)) {
              float v = cells[c];
              // Zero and negative cells write nothing: paintOneRow has already filled the row with
              // the background.
              if (v > 0) putPixel(p, colors(v, top));
            });
      });
}

void paintDepthGrid(const paintInputs &inputs, paintedPicture &out) {
  if (!inputs.buffers || !inputs.buffers->depthGrid) return;
  const Grid<depthCell> &grid = *inputs.buffers->depthGrid;
  if (grid.rows() < 2) return;
  const colorMapping colors = colorsOf(inputs);
  // Here a cell's hits field is a position on the scale up to maxValue, not a count to be ranked
  // as paintHitGrid does.
  const float top = inputs.buffers->maxValue;
  const float *shade = shadeFactors().data();
  const colorEntry background = paletteOf(inputs).paletteBackground;
  const int width = static_cast<int>(grid.columns());
  const depthCell *first = grid.data();
  paintPictureRows(
      inputs, out, width, static_cast<int>(grid.rows()), background, [=](int r, std::uint8_t *row) {
        const depthCell *cells = first + static_cast<std::size_t>(r) * width;
        paintRow(
            row, width, background, [=](int c, std::uint8_t *p) __attribute__((always_inline)) {
              const depthCell cell = cells[c];
              // An empty cell keeps the background unshaded, whatever its shade byte holds.
              if (cell.hits == 0) return;
              putShadedPixel(p, colors(static_cast<float>(cell.hits), top), shade[cell.shade]);
            });
      });
}

void paintBuffers(const paintInputs &inputs, paintedPicture &out) {
  // Cleared before any routine is chosen, because each may return early without touching `out`;
  // the image is left alone so the earlier picture survives.
  out.painted = false;
  out.graph.reset();
  out.hits.reset();
  // Tested before the kind, so density colouring takes precedence over the switch below.
  if (paintsDensity(inputs)) {
    paintDensity(inputs, out);
    return;
  }
  switch (inputs.kind) {
  case paintKind::valueGrid: paintValueGrid(inputs, out); return;
  case paintKind::depthGrid: paintDepthGrid(inputs, out); return;
  case paintKind::hitGrid: paintHitGrid(inputs, out); return;
  }
}

} // namespace kaleidra
