// The hit-count paint: ranks from the hit histogram, the histogram graph, and the image
// with depth shading or 4 x 4 oversampling.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "render/color_index.h"
#include "render/hit_histogram.h"
#include "render/paint.h"
#include "render/paint_rows.h"
#include "render/paint_support.h"

namespace kaleidra {

namespace {

// Colours a grid of hit counts and charts how often each count occurs. paintHitGrid builds one
// HitHistogram and gives it first to drawHitGraph, then to paintHitPixels as a rank lookup, so a
// bar and the pixels of the same count take their palette entry from the same rank. A fault while
// drawing the graph therefore ends the paint before any picture row is touched. paintHitPixels
// supplies only the colouring of single pixels; paintPictureRows lays the background, shares out
// the rows and picks their destination.
long floorToLong(long double x) { return static_cast<long>(std::floor(x)); }

} // namespace

void drawHitGraph(const HitHistogram &h, bool equalize, const colorSettings &coloring,
                  const appliedPalette &palette, RgbImage &graph) {
  const int H = graph.height();
  const long m = static_cast<long>(std::nearbyint(H * 0.1L));
  const long W = graph.width() - 2 * m, Hu = H - m;
  graph.fill(palette.paletteBackground.rgb);
  if (h.rankMax == 0 || h.filledCells == 0) return;
  PaintFaultCheck faults;
  const colorMapping colors(palette, coloring);
  const float B = static_cast<float>(static_cast<long double>(W) / (h.rankMax + 1.0L));
  for (const hitBin &bin : h.bins()) {
    const std::uint32_t rgb =
        colors(static_cast<float>(bin.rank), static_cast<float>(h.rankMax)).rgb;
    faults.check(); // the bars drawn so far stay, as they would at a fault in colorIndex
    long left, right;
    if (equalize) {
      left = floorToLong(static_cast<long double>(bin.cellsBelow) / h.filledCells * W) + m;
      right =
          floorToLong((static_cast<long double>(bin.cellsBelow) + bin.cells) / h.filledCells * W) +
          m;
    } else {
      long double along = static_cast<long double>(bin.rank) / h.rankMax;
      left = floorToLong(along * (W - static_cast<long double>(B))) + m;
      right = floorToLong(along * (W - static_cast<long double>(B)) + B) + m;
    }
    right = std::max(right, left + 1);
    long height =
        static_cast<long>(std::ceil(static_cast<long double>(bin.cells) / h.tallestBin * Hu));
    graph.fillRect(static_cast<int>(left), static_cast<int>(H - height), static_cast<int>(right), H,
                   rgb);
  }
}

namespace {

// The pixels, with a rank lookup that is a table index in the common case.
template <class RankOf>
void paintHitPixels(const paintInputs &inputs, const Grid<depthCell> &grid, RankOf rankOf,
                    std::uint32_t top, int k, int width, int height, const appliedPalette &palette,
                    paintedPicture &out) {
  const colorMapping colors(palette, inputs.coloring);
  const float rt = static_cast<float>(top);
  const colorEntry bg = palette.paletteBackground;
  const depthCell *first = grid.data();
  const std::size_t columns = grid.columns();
  if (k == 1) {
    const float *shade = shadeFactors().data();
    paintPictureRows(inputs, out, width, height, bg, [=](int r, std::uint8_t *row) {
      const depthCell *cells = first + static_cast<std::size_t>(r) * columns;
      paintRow(
          row, width, bg, [=](int c, std::uint8_t *p) __attribute__((always_inline)) {
            const depthCell cell = cells[c];
            if (cell.hits == 0) return;
            const float rank = static_cast<float>(rankOf(cell.hits));
            putShadedPixel(p, colors(rank, rt), shade[cell.shade]);
          });
    });
    return;
  }
  // Each pixel is the mean of its k x k cells, an empty cell counting as the background.
  // The sums are whole numbers far below 2^24, exact in single precision. The usual factor
  // 4 is a constant, so that a pixel's 16 cells are read unrolled.
  auto meanOfCells = [&](auto factor) {
    const double cellsPerPixel = static_cast<double>(factor) * factor;
    paintPictureRows(inputs, out, width, height, bg, [=](int r, std::uint8_t *row) {
      paintRow(
          row, width, bg, [=](int c, std::uint8_t *p) __attribute__((always_inline)) {
            std::uint32_t red = 0, green = 0, blue = 0;
            bool hit = false;
            for (int a = 0; a < factor; ++a) {
              const depthCell *cells = first +
                                       (static_cast<std::size_t>(factor) * r + a) * columns +
                                       static_cast<std::size_t>(factor) * c;
              for (int b = 0; b < factor; ++b) {
                const colorEntry *e = &bg;
                if (cells[b].hits != 0) {
                  e = &colors(static_cast<float>(rankOf(cells[b].hits)), rt);
                  hit = true;
                }
                red += e->red;
                green += e->green;
                blue += e->blue;
              }
            }
            // Without a hit the mean is the background the row was filled with: most pixels
            // of a sparse picture skip their three divisions.
            if (!hit) return;
            p[0] = static_cast<std::uint8_t>(std::nearbyint(red / cellsPerPixel));
            p[1] = static_cast<std::uint8_t>(std::nearbyint(green / cellsPerPixel));
            p[2] = static_cast<std::uint8_t>(std::nearbyint(blue / cellsPerPixel));
          });
    });
  };
  if (k == 4)
    meanOfCells(std::integral_constant<int, 4>{});
  else
    meanOfCells(k);
}

} // namespace

void paintHitGrid(const paintInputs &inputs, paintedPicture &out) {
  if (!inputs.buffers || !inputs.buffers->depthGrid) return;
  const drawBuffers &buffers = *inputs.buffers;
  const Grid<depthCell> &grid = *buffers.depthGrid;
  // A window of a larger picture is painted whatever its height.
  if (grid.rows() < 2 && !inputs.census) return;
  const int k = std::max<int>(buffers.oversampleFactor, 1);
  const std::size_t rows = grid.rows() / k, columns = grid.columns() / k;
  if (rows == 0 || columns == 0) return;
  const appliedPalette &palette = paletteOf(inputs);

  HitHistogram h;
  if (inputs.census)
    h.build(*inputs.census, buffers.hitMax, inputs.equalize);
  else
    h.build(grid, buffers.hitMax, inputs.equalize, inputs.threads, inputs.cancel);
  RgbImage &graph =
      out.graph.emplace(std::max(inputs.graphWidth, 0), std::max(inputs.graphHeight, 0));
  drawHitGraph(h, inputs.equalize, inputs.coloring, palette, graph);

  const int width = static_cast<int>(columns), height = static_cast<int>(rows);
  if (const std::uint32_t *ranks = h.rankTable())
    paintHitPixels(
        inputs, grid, [ranks](std::uint32_t hits) { return ranks[hits]; }, h.rankMax, k, width,
        height, palette, out);
  else
    paintHitPixels(
        inputs, grid, [hp = &h](std::uint32_t hits) { return hp->rankOf(hits); }, h.rankMax, k,
        width, height, palette, out);
  out.hits = hitStatistics{h.top, h.median, h.filledCells, h.rankMax, h.tallestBin};
}

} // namespace kaleidra
