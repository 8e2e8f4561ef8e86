// Painting without recomputing: the buffers of a draw, colouring settings and a palette
// give the main picture (and, for hit counts, the histogram graph and its readouts). The
// draw, the repaint button, the colour controls and the animation all come through here.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/draw_request.h"
#include "palette/palette_model.h"
#include "render/coloring.h"
#include "render/hit_histogram.h"
#include "render/rgb_image.h"

namespace kaleidra {

// Takes a picture's rows as they are painted, in place of the picture kept whole: a large
// picture goes into its file without ever being in memory at once.
class pictureRowSink {
public:
  virtual ~pictureRowSink() = default;
  // After the draw, before its paint: what the draw found (the fitted view).
  virtual void drawEnded(const drawOutcome &) {}
  // True: the rows are wanted from the bottom up (a bitmap's order); false: top down.
  virtual bool bottomUp() const = 0;
  // Before the first row: the picture's size.
  virtual void start(int width, int height) = 0;
  // Picture rows top ... top + count - 1, top to bottom, each `stride` bytes after the one
  // before. Bands come one after another in the sink's order.
  virtual void takeRows(int top, int count, const std::uint8_t *rows, std::size_t stride) = 0;
};

// What a paint reads; nothing else. Without buffers nothing is painted; without a palette
// the default palette is used. paintSetup (render/draw_picture.h) makes it from a request.
struct paintInputs {
  const drawBuffers *buffers = nullptr;
  paintKind kind = paintKind::valueGrid;
  colorSettings coloring;
  bool equalize = true;    // "histogram equalization": hit counts only
  coloringOptions options; // what else the colouring asks of the paint
  const appliedPalette *palette = nullptr;
  std::shared_ptr<const appliedPalette> paletteKept; // keeps `palette` alive when set
  int graphWidth = 280, graphHeight = 100;           // the histogram graph's size in pixels
  progressSink *rowProgress = nullptr;          // the rows painted, for a long paint's progress
  const std::atomic<bool> *cancel = nullptr;    // set: the paint stops with the silent abort
  unsigned threads = 1;                         // rows are shared among this many threads
  pictureRowSink *rowSink = nullptr;            // set: the rows go there, not into the image
  std::size_t bandBytes = std::size_t{1} << 20; // about the size of the bands it takes
  // Set: the buffer's hit counts are a window of a larger picture with this census, and
  // are coloured as a paint of that whole picture colours them (its ranks, its density
  // curve, its histogram graph and readouts), at any height.
  const hitCensus *census = nullptr;
};

// The readouts of a hit-count paint ("hitMax = ", "median = ") and the histogram's figures.
struct hitStatistics {
  std::uint32_t hitMax = 0; // the larger of the draw's hitMax and the grid's largest count
  std::uint32_t median = 0;
  std::uint32_t filledCells = 0, rankMax = 0, tallestBin = 0;
};

// paintBuffers starts by clearing painted, graph and hits; the image keeps its memory when
// its size does not change, so painting into the same picture again allocates nothing.
struct paintedPicture {
  // False when the buffer has fewer than two rows: nothing is painted and the picture
  // shown before stays. Also false when the histogram graph faulted, which happens before
  // the image is filled: the picture shown before stays, the graph keeps its bars so far.
  bool painted = false;
  RgbImage image;        // the size of the buffer (divided by the oversampling factor)
  bool streamed = false; // the rows went to the inputs' row sink; image stays empty
  // Hit counts: the histogram graph, set from the moment it is cleared (also when a later
  // step faults); empty for the other kinds.
  std::optional<RgbImage> graph;
  // Hit counts: the readouts, set only when the whole paint succeeded (as the labels are
  // only refreshed then).
  std::optional<hitStatistics> hits;
};

// Paints the buffer of `kind` into `out`: the image the size of the buffer, filled with the
// palette background, the filled cells coloured. A floating-point fault of the paint's own
// arithmetic is raised as its error; `out` then holds the picture up to the first faulting
// pixel, the rest background, as checking every pixel would leave it.
void paintBuffers(const paintInputs &inputs, paintedPicture &out);

// A picture of width x height in one colour (the background fills of the image and graph).
RgbImage filledPicture(int width, int height, const colorEntry &color);

// The three routines paintBuffers chooses from by inputs.kind (after clearing `out` as
// above), each reading its own buffer: valueGrid; depthGrid as last-visit numbers;
// depthGrid as hit counts.
void paintValueGrid(const paintInputs &inputs, paintedPicture &out);
void paintDepthGrid(const paintInputs &inputs, paintedPicture &out);
void paintHitGrid(const paintInputs &inputs, paintedPicture &out);

// Density colouring (inputs.options.density) where the buffers hold hit counts: each pixel
// by its count through the options' curve. paintBuffers takes this road when it can.
bool paintsDensity(const paintInputs &inputs);
void paintDensity(const paintInputs &inputs, paintedPicture &out);

// Clears `graph` (at its own size) to the palette background and draws one bar per hit
// count of the histogram. At a fault the bars drawn so far stay.
void drawHitGraph(const HitHistogram &histogram, bool equalize, const colorSettings &coloring,
                  const appliedPalette &palette, RgbImage &graph);

} // namespace kaleidra
