// Painting without recomputing: the buffers of a draw, colouring settings and a palette
// give the main picture (and, for hit counts, the histogram graph and its readouts). The
// draw, the repaint button, the colour controls and the animation all come through here.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/draw_request.h"
#include "palette/palette_model.h"
#include "render/rgb_image.h"

namespace kaleidra {

struct paintInputs {
  const drawBuffers *buffers = nullptr;
  paintKind kind = paintKind::valueGrid;
  colorSettings coloring;
  bool equalize = true; // "histogram equalization": hit counts only
  const appliedPalette *palette = nullptr;
  int graphWidth = 280, graphHeight = 100; // the histogram graph's size in pixels
};

// The readouts of a hit-count paint ("hitMax = ", "median = ") and the histogram's figures.
struct hitStatistics {
  std::uint32_t hitMax = 0; // the larger of the draw's hitMax and the grid's largest count
  std::uint32_t median = 0;
  std::uint32_t filledCells = 0, rankMax = 0, tallestBin = 0;
};

struct paintedPicture {
  // False when the buffer has fewer than two rows: nothing is painted and the picture
  // shown before stays.
  bool painted = false;
  RgbImage image; // the size of the buffer (divided by the oversampling factor)
  std::optional<RgbImage> graph;       // hit counts: the histogram graph
  std::optional<hitStatistics> hits;   // hit counts: the readouts
};

// Paints the buffer of `kind` into `out`: the image the size of the buffer, filled with the
// palette background, the filled cells coloured. A floating-point fault of the paint's own
// arithmetic is raised as its error; `out` then holds the picture up to the first faulting
// pixel, the rest background, as checking every pixel would leave it.
void paintBuffers(const paintInputs &inputs, paintedPicture &out);

// A picture of width x height in one colour (the background fills of the image and graph).
RgbImage filledPicture(int width, int height, const colorEntry &color);

} // namespace kaleidra
