// The paint routines: background fills, the size step, depth shading, oversampling, the
// hit-count readouts and the histogram graph, on small hand-made buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <exception>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

#include "numbers/errors.h"
#include "palette/palette_model.h"
#include "render/paint.h"

namespace kaleidra {
namespace {

std::uint32_t rgbOf(int r, int g, int b) { return r + 256u * g + 65536u * b; }

// A palette of the given entries on the given background.
appliedPalette paletteOf(TColorArray table, colorEntry background) {
  appliedPalette p;
  p.colorTable = std::move(table);
  p.colorCount = static_cast<std::int32_t>(p.colorTable.size());
  p.paletteBackground = background;
  return p;
}

class Paint : public ::testing::Test {
protected:
  void SetUp() override {
    // twelve distinct entries, grey levels 10, 20, ... 120
    TColorArray greys;
    for (int i = 0; i < 12; ++i)
      greys.push_back(colorFromComponents(10 * (i + 1), 10 * (i + 1), 10 * (i + 1)));
    palette = paletteOf(greys, colorFromComponents(1, 2, 3));
    inputs.buffers = &buffers;
    inputs.palette = &palette;
  }

  Grid<float> &newValueGrid(std::size_t rows, std::size_t columns) {
    auto g = std::make_shared<Grid<float>>();
    g->create(rows, columns);
    buffers.valueGrid = g;
    return *g;
  }
  Grid<depthCell> &newDepthGrid(std::size_t rows, std::size_t columns) {
    auto g = std::make_shared<Grid<depthCell>>();
    g->create(rows, columns);
    buffers.depthGrid = g;
    return *g;
  }

  // Paints the buffer of `kind` into `out`.
  void paint(paintKind kind) {
    inputs.kind = kind;
    paintBuffers(inputs, out);
  }

  std::uint32_t grey(int index) const { return palette.colorTable[index].rgb; }
  std::uint32_t background() const { return palette.paletteBackground.rgb; }

  appliedPalette palette;
  drawBuffers buffers;
  paintInputs inputs;
  paintedPicture out;
};

TEST_F(Paint, FilledPictureIsOneColour) {
  const RgbImage p = filledPicture(7, 5, colorFromComponents(1, 2, 3));
  ASSERT_EQ(p.width(), 7);
  ASSERT_EQ(p.height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(p.pixel(x, y), rgbOf(1, 2, 3)) << x << " " << y;
}

TEST_F(Paint, BufferTooSmallPaintsNothing) {
  struct Case {
    const char *what;
    paintKind kind;
    std::size_t rows, columns; // 0: no buffer at all
    std::uint8_t oversampleFactor;
  };
  const Case cases[] = {
      {"one value row", paintKind::valueGrid, 1, 5, 1},
      {"no value grid", paintKind::valueGrid, 0, 0, 1},
      {"one depth row", paintKind::depthGrid, 1, 5, 1},
      {"no depth grid", paintKind::depthGrid, 0, 0, 1},
      {"one hit row", paintKind::hitGrid, 1, 5, 1},
      {"no hit grid", paintKind::hitGrid, 0, 0, 1},
      {"fewer rows than the oversampling", paintKind::hitGrid, 3, 12, 4},
      {"fewer columns than the oversampling", paintKind::hitGrid, 8, 3, 4},
  };
  for (const Case &c : cases) {
    buffers = {};
    if (c.rows != 0) {
      newValueGrid(c.rows, c.columns)[0][0] = 1;
      newDepthGrid(c.rows, c.columns)[0][0].hits = 1;
    }
    buffers.hitMax = 1;
    buffers.maxValue = 1;
    buffers.oversampleFactor = c.oversampleFactor;
    out.image = filledPicture(3, 3, colorFromComponents(9, 9, 9));
    paint(c.kind);
    EXPECT_FALSE(out.painted) << c.what;
    EXPECT_EQ(out.image.width(), 3) << c.what;
    EXPECT_EQ(out.image.pixel(0, 0), rgbOf(9, 9, 9)) << c.what;
    EXPECT_FALSE(out.graph) << c.what; // the graph and the readouts stay as shown
    EXPECT_FALSE(out.hits) << c.what;
  }
  inputs.buffers = nullptr;
  paint(paintKind::valueGrid);
  EXPECT_FALSE(out.painted);
}

TEST_F(Paint, ValueGridColoursFilledCellsOnANonSquareGrid) {
  Grid<float> &g = newValueGrid(3, 5); // 3 rows of 5: the image follows, width and height apart
  g[0][0] = 3;
  g[0][4] = 6;
  g[2][1] = 9;
  g[1][2] = -1; // not above 0: background
  buffers.maxValue = 12;
  out.image = filledPicture(400, 400, colorFromComponents(9, 9, 9));
  paint(paintKind::valueGrid);
  EXPECT_TRUE(out.painted);
  ASSERT_EQ(out.image.width(), 5);
  ASSERT_EQ(out.image.height(), 3);
  EXPECT_EQ(out.image.pixel(0, 0), grey(3));
  EXPECT_EQ(out.image.pixel(4, 0), grey(6));
  EXPECT_EQ(out.image.pixel(1, 2), grey(9));
  EXPECT_EQ(out.image.pixel(2, 1), background());
  EXPECT_EQ(out.image.pixel(3, 2), background());
  EXPECT_FALSE(out.graph);
  EXPECT_FALSE(out.hits);
}

TEST_F(Paint, SamePictureIsPaintedOverInPlace) {
  newValueGrid(3, 5)[1][1] = 6;
  buffers.maxValue = 12;
  paint(paintKind::valueGrid);
  const std::uint8_t *bits = out.image.bits();
  out.image.fill(rgbOf(9, 9, 9));
  paint(paintKind::valueGrid);
  EXPECT_EQ(out.image.bits(), bits);
  EXPECT_EQ(out.image.pixel(0, 0), background()); // filled afresh
  EXPECT_EQ(out.image.pixel(1, 1), grey(6));
}

TEST_F(Paint, MissingPaletteIsTheDefault) {
  newValueGrid(2, 2)[0][0] = 1;
  buffers.maxValue = 4;
  inputs.palette = nullptr;
  paint(paintKind::valueGrid);
  const appliedPalette &d = defaultPalette();
  EXPECT_EQ(out.image.pixel(0, 0), d.colorTable[384].rgb);
  EXPECT_EQ(out.image.pixel(1, 1), d.paletteBackground.rgb);
}

TEST_F(Paint, DepthShadeDarkensToSixtyPercent) {
  palette = paletteOf({colorFromComponents(255, 255, 255)}, colorFromComponents(1, 2, 3));
  Grid<depthCell> &g = newDepthGrid(2, 3);
  const std::uint8_t shades[] = {0, 128, 255};
  for (int c = 0; c < 3; ++c) g[0][c] = {1, shades[c]};
  buffers.maxValue = 10;
  buffers.hitMax = 1;
  for (paintKind kind : {paintKind::depthGrid, paintKind::hitGrid}) {
    const int k = static_cast<int>(kind);
    paint(kind);
    EXPECT_EQ(out.image.pixel(0, 0), rgbOf(255, 255, 255)) << k;
    EXPECT_EQ(out.image.pixel(1, 0), rgbOf(204, 204, 204)) << k;
    EXPECT_EQ(out.image.pixel(2, 0), rgbOf(153, 153, 153)) << k;
    EXPECT_EQ(out.image.pixel(2, 1), background()) << k;
  }
}

TEST_F(Paint, DepthGridMapsLastVisitNumbersAgainstMaxValue) {
  Grid<depthCell> &g = newDepthGrid(2, 2);
  g[0][1] = {50, 0};
  g[1][0] = {25, 0};
  buffers.maxValue = 100;
  paint(paintKind::depthGrid);
  EXPECT_TRUE(out.painted);
  EXPECT_EQ(out.image.pixel(1, 0), grey(6));
  EXPECT_EQ(out.image.pixel(0, 1), grey(3));
  EXPECT_EQ(out.image.pixel(0, 0), background());
  EXPECT_FALSE(out.graph);
}

TEST_F(Paint, OversamplingAveragesFourByFourCells) {
  buffers.oversampleFactor = 4;
  Grid<depthCell> &g = newDepthGrid(8, 12); // a 2 x 3 image
  // pixel (1, 0): one filled cell of 16, and a shade that oversampling ignores
  g[1][6] = {3, 255};
  // pixel (2, 1): one filled cell on a black background
  g[5][9] = {1, 0};
  buffers.hitMax = 3;
  palette = paletteOf({colorFromComponents(255, 128, 24)}, colorFromComponents(16, 32, 48));
  paint(paintKind::hitGrid);
  ASSERT_EQ(out.image.width(), 3);
  ASSERT_EQ(out.image.height(), 2);
  EXPECT_EQ(out.image.pixel(0, 0), background()); // 16 empty cells, exactly
  // (255 + 15 * 16) / 16 = 30.94, (128 + 15 * 32) / 16 = 38, (24 + 15 * 48) / 16 = 46.5
  EXPECT_EQ(out.image.pixel(1, 0), rgbOf(31, 38, 46));
  EXPECT_EQ(out.image.pixel(2, 1), rgbOf(31, 38, 46));

  palette.paletteBackground = colorFromComponents(0, 0, 0);
  paint(paintKind::hitGrid);
  // 255 / 16 = 15.94, 128 / 16 = 8, 24 / 16 = 1.5: halves go to the even neighbour
  EXPECT_EQ(out.image.pixel(1, 0), rgbOf(16, 8, 2));
  ASSERT_TRUE(out.hits);
  EXPECT_EQ(out.hits->hitMax, 3u);
  EXPECT_EQ(out.hits->median, 3u);
}

TEST_F(Paint, HitGridUsesRanksAndGivesTheReadouts) {
  Grid<depthCell> &g = newDepthGrid(2, 3);
  const std::uint32_t hits[2][3] = {{1, 2, 4}, {0, 4, 4}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) g[r][c].hits = hits[r][c];
  buffers.hitMax = 4;
  inputs.coloring.colorCycles = 0.5f;
  // equalized: rank 1 -> 0, 2 -> 0 + 1 + 0 = 1, 4 -> 1 + 1 + 1 = 3 of rankMax 3
  paint(paintKind::hitGrid);
  ASSERT_TRUE(out.hits);
  EXPECT_EQ(out.hits->rankMax, 3u);
  EXPECT_EQ(out.hits->filledCells, 5u);
  EXPECT_EQ(out.hits->tallestBin, 3u);
  EXPECT_EQ(out.hits->median, 4u);
  EXPECT_EQ(out.hits->hitMax, 4u);
  EXPECT_EQ(out.image.pixel(0, 0), grey(0));
  EXPECT_EQ(out.image.pixel(1, 0), grey(2)); // 0.5 * 1/3 of 12 entries, single 1/3 rounds up
  EXPECT_EQ(out.image.pixel(2, 0), grey(6));
  EXPECT_EQ(out.image.pixel(0, 1), background());

  // a flat histogram: rankMax 0, every filled cell at the start position, no bars
  buffers.hitMax = 1;
  for (int c = 0; c < 3; ++c) g[0][c].hits = 1;
  g[1][1].hits = g[1][2].hits = 0;
  inputs.coloring.startPosition = 0.5f;
  paint(paintKind::hitGrid);
  EXPECT_EQ(out.hits->rankMax, 0u);
  EXPECT_EQ(out.hits->median, 1u);
  EXPECT_EQ(out.image.pixel(2, 0), grey(6));
  ASSERT_TRUE(out.graph);
  ASSERT_EQ(out.graph->width(), 280);
  ASSERT_EQ(out.graph->height(), 100);
  for (int x = 0; x < out.graph->width(); ++x)
    ASSERT_EQ(out.graph->pixel(x, out.graph->height() - 1), background()) << x;
}

TEST_F(Paint, HitMaxReadoutIsTheGridsTopWhenItHoldsMore) {
  // a last-visit grid of a flow repainted as hit counts after a small hit-count draw
  Grid<depthCell> &g = newDepthGrid(2, 2);
  g[0][0].hits = 700;
  g[1][1].hits = 1;
  buffers.hitMax = 2;
  paint(paintKind::hitGrid);
  ASSERT_TRUE(out.hits);
  EXPECT_EQ(out.hits->hitMax, 700u);
}

TEST_F(Paint, StretchBeyondSinglePrecisionIsAnOverflow) {
  newValueGrid(2, 2)[0][0] = 1;
  buffers.maxValue = 2;
  inputs.coloring.stretch = 200;
  EXPECT_THROW(paint(paintKind::valueGrid), OverflowError);
}

TEST_F(Paint, FaultStopsThePictureAtTheFaultingPixel) {
  // With stretch 7 the exponent is 128: a value above the top raises its fraction beyond
  // the single range, one at or below it does not.
  buffers.maxValue = 12;
  buffers.hitMax = 24;
  inputs.coloring.stretch = 7;
  const float values[3][3] = {{3, 6, 9}, {6, 24, 12}, {3, 3, 3}};
  Grid<float> &v = newValueGrid(3, 3);
  Grid<depthCell> &d = newDepthGrid(3, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      v[r][c] = values[r][c];
      d[r][c] = {static_cast<std::uint32_t>(values[r][c]), 0};
    }
  for (paintKind kind : {paintKind::valueGrid, paintKind::depthGrid}) {
    const int k = static_cast<int>(kind);
    EXPECT_THROW(paint(kind), OverflowError) << k;
    EXPECT_TRUE(out.painted) << k;                       // what was painted is shown
    EXPECT_NE(out.image.pixel(2, 0), background()) << k; // rows before: painted
    EXPECT_NE(out.image.pixel(0, 1), background()) << k; // before the fault
    for (int c : {1, 2}) // the faulting pixel and those after it keep the background
      EXPECT_EQ(out.image.pixel(c, 1), background()) << k << " " << c;
    EXPECT_EQ(out.image.pixel(0, 2), background()) << k;
  }
}

TEST_F(Paint, LeavesTheFlagsOfASurroundingDraw) {
  newValueGrid(2, 2)[0][0] = 1;
  buffers.maxValue = 2;
  for (float stretch : {0.0f, 200.0f}) { // a paint that ends normally, and one that faults
    inputs.coloring.stretch = stretch;
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    try {
      paint(paintKind::valueGrid);
    } catch (const OverflowError &) {
    }
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO)) << stretch;
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID)) << stretch;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The graph of counts 1, 2 and 4 holding 3, 2 and 5 cells, on a 30 x 20 graph: margin 2,
// usable width 26, usable height 18.
class HitGraph : public Paint {
protected:
  void SetUp() override {
    Paint::SetUp();
    inputs.graphWidth = 30;
    inputs.graphHeight = 20;
    inputs.coloring.colorCycles = 0.5f;
    Grid<depthCell> &g = newDepthGrid(2, 6);
    const std::uint32_t hits[12] = {1, 1, 1, 2, 2, 4, 4, 4, 4, 4, 0, 0};
    for (int i = 0; i < 12; ++i) g[i / 6][i % 6].hits = hits[i];
    buffers.hitMax = 4;
  }
  // Checks one bar: its columns [left, right) are filled from row 20 - height down.
  void expectBar(int left, int right, int height, std::uint32_t rgb) {
    const RgbImage &graph = *out.graph;
    for (int x = left; x < right; ++x) {
      EXPECT_EQ(graph.pixel(x, 19), rgb) << x;
      EXPECT_EQ(graph.pixel(x, 20 - height), rgb) << x;
      if (height < 20) {
        EXPECT_EQ(graph.pixel(x, 19 - height), background()) << x;
      }
    }
  }
  void expectMargins() {
    for (int y = 0; y < 20; ++y)
      for (int x : {0, 1, 28, 29}) EXPECT_EQ(out.graph->pixel(x, y), background());
  }
};

TEST_F(HitGraph, EqualizedBarsAreAsWideAsTheirShareOfCells) {
  paint(paintKind::hitGrid);
  ASSERT_TRUE(out.graph);
  ASSERT_EQ(out.graph->width(), 30);
  ASSERT_EQ(out.hits->rankMax, 6u); // ranks 0, 3, 6
  expectBar(2, 9, 11, grey(0));     // cells 0 ... 3 of 10: columns 2 ... 8, Ceil(3/5 * 18)
  expectBar(9, 15, 8, grey(3));     // cells 3 ... 5
  expectBar(15, 28, 18, grey(6));   // cells 5 ... 10
  expectMargins();
}

TEST_F(HitGraph, PlainBarsAreEvenlySpaced) {
  inputs.equalize = false;
  paint(paintKind::hitGrid);
  ASSERT_TRUE(out.graph);
  ASSERT_EQ(out.hits->rankMax, 3u); // ranks 0, 1, 3; bar width 26 / 4 = 6.5
  expectBar(2, 8, 11, grey(0));
  expectBar(8, 15, 8, grey(2));
  expectBar(21, 28, 18, grey(6));
  for (int x = 15; x < 21; ++x) EXPECT_EQ(out.graph->pixel(x, 19), background()) << x;
  expectMargins();
}

TEST_F(HitGraph, FaultingBarKeepsTheBarsBeforeItAndTheShownImage) {
  // Cycles far beyond the integer range: rank 0 still maps (to the start position), every
  // later rank is an invalid operation.
  inputs.coloring.colorCycles = 3e38f;
  out.image = filledPicture(3, 3, colorFromComponents(9, 9, 9));
  EXPECT_THROW(paint(paintKind::hitGrid), InvalidOpError);
  ASSERT_TRUE(out.graph);
  expectBar(2, 9, 11, grey(0));
  for (int x = 9; x < 28; ++x) EXPECT_EQ(out.graph->pixel(x, 19), background()) << x;
  EXPECT_FALSE(out.painted); // the image is filled only after the graph
  EXPECT_EQ(out.image.pixel(0, 0), rgbOf(9, 9, 9));
  EXPECT_FALSE(out.hits);
}

// A cancel set while a paint runs stops it at the next row, in every paint routine.
struct cancelAtFirstReport : progressSink {
  std::atomic<bool> &cancel;
  std::vector<std::uint32_t> rows;
  explicit cancelAtFirstReport(std::atomic<bool> &flag) : cancel(flag) {}
  void progress(std::uint32_t painted) override {
    rows.push_back(painted);
    cancel = true;
  }
};

TEST_F(Paint, ACancelStopsThePaintAtTheNextRow) {
  struct Case {
    paintKind kind;
    std::uint8_t oversample;
  } cases[] = {{paintKind::valueGrid, 1},
               {paintKind::depthGrid, 1},
               {paintKind::hitGrid, 1},
               {paintKind::hitGrid, 4}};
  for (const Case &c : cases) {
    const std::size_t side = 256 * c.oversample;
    if (c.kind == paintKind::valueGrid) {
      Grid<float> &g = newValueGrid(side, side);
      std::fill_n(g.data(), side * side, 1.0f);
    } else {
      Grid<depthCell> &g = newDepthGrid(side, side);
      std::fill_n(g.data(), side * side, depthCell{1, 0});
    }
    buffers.maxValue = 2;
    buffers.hitMax = 1;
    buffers.oversampleFactor = c.oversample;
    std::atomic<bool> cancel{false};
    cancelAtFirstReport sink(cancel);
    inputs.rowProgress = &sink;
    inputs.cancel = &cancel;
    EXPECT_THROW(paint(c.kind), AbortSignal) << int(c.kind);
    EXPECT_EQ(sink.rows, std::vector<std::uint32_t>{64}) << int(c.kind);
  }
}

// Takes the rows of a streamed paint into a picture, checking they come in its order.
struct collectingSink : pictureRowSink {
  bool fromBottom;
  RgbImage picture;
  int nextRow = 0; // the next row expected, in the sink's order
  int bands = 0;
  explicit collectingSink(bool bottomUpOrder) : fromBottom(bottomUpOrder) {}
  bool bottomUp() const override { return fromBottom; }
  void start(int width, int height) override {
    picture = filledPicture(width, height, colorFromComponents(200, 0, 200));
    nextRow = fromBottom ? height - 1 : 0;
  }
  void takeRows(int top, int count, const std::uint8_t *rows, std::size_t stride) override {
    EXPECT_EQ(fromBottom ? top + count - 1 : top, nextRow);
    nextRow = fromBottom ? top - 1 : top + count;
    ++bands;
    for (int k = 0; k < count; ++k)
      std::copy_n(rows + k * stride, 3 * picture.width(), picture.row(top + k));
  }
};

bool samePixels(const RgbImage &a, const RgbImage &b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// Every way of painting (threads, straight into the picture or streamed top down or bottom
// up) gives the serial picture; with faults, the serial fault and the picture stopping at it.
class PaintWays : public Paint {
protected:
  struct way {
    unsigned threads;
    int sink; // 0 none, 1 top down, 2 bottom up
  };
  static constexpr way ways[] = {{1, 1}, {1, 2}, {3, 0}, {3, 1}, {8, 0}, {8, 1}, {8, 2}, {15, 2}};

  // A 300 x 280 buffer (420 x 392 cells for 4 x 4 oversampling) of varied values.
  void fillBuffers(std::uint8_t oversample) {
    const std::size_t k = oversample, rows = 280 * k, columns = 300 * k;
    Grid<float> &v = newValueGrid(rows / k, columns / k);
    Grid<depthCell> &d = newDepthGrid(rows, columns);
    for (std::size_t r = 0; r < rows; ++r)
      for (std::size_t c = 0; c < columns; ++c) {
        const std::uint32_t x = static_cast<std::uint32_t>((r * 7919 + c * 104729) % 97);
        if (r < rows / k && c < columns / k) v[r][c] = x < 20 ? 0.0f : static_cast<float>(x) / 8;
        d[r][c] = {x < 30 ? 0 : x / 3, static_cast<std::uint8_t>(x * 2)};
      }
    buffers.maxValue = 12;
    buffers.hitMax = 32;
    buffers.oversampleFactor = oversample;
    inputs.bandBytes = 300 * 3 * 7; // bands of 7 rows (more with many threads)
  }

  // Paints once in the serial way, then in every other way, comparing.
  template <class Expect> void compareWays(paintKind kind, Expect expectOutcome) {
    inputs.threads = 1;
    inputs.rowSink = nullptr;
    paintedPicture serial;
    inputs.kind = kind;
    std::exception_ptr serialError;
    try {
      paintBuffers(inputs, serial);
    } catch (...) {
      serialError = std::current_exception();
    }
    expectOutcome(serialError, serial.image);
    for (const way &w : ways) {
      SCOPED_TRACE(testing::Message()
                   << int(kind) << " threads " << w.threads << " sink " << w.sink);
      collectingSink sink(w.sink == 2);
      inputs.threads = w.threads;
      inputs.rowSink = w.sink ? &sink : nullptr;
      paintedPicture other;
      std::exception_ptr error;
      try {
        paintBuffers(inputs, other);
      } catch (...) {
        error = std::current_exception();
      }
      EXPECT_EQ(bool(error), bool(serialError));
      if (error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception &e) {
          try {
            std::rethrow_exception(serialError);
          } catch (const std::exception &s) {
            EXPECT_EQ(typeid(e), typeid(s));
          }
        }
      }
      if (!w.sink) {
        EXPECT_TRUE(samePixels(other.image, serial.image));
      } else if (!error) {
        EXPECT_TRUE(other.streamed);
        EXPECT_EQ(other.image.width(), 0);
        EXPECT_TRUE(samePixels(sink.picture, serial.image));
      } else {
        // No band holding the fault or after it in the sink's order reached the sink.
        const int faultRow = firstDifferentRow(serial.image);
        if (w.sink == 1)
          EXPECT_LE(sink.nextRow, faultRow);
        else
          EXPECT_GT(sink.nextRow, faultRow);
      }
    }
    inputs.threads = 1;
    inputs.rowSink = nullptr;
  }

  // The first row of a faulted picture that is all background from some pixel on (the
  // faulting row), found from the rows after it being background.
  int firstDifferentRow(const RgbImage &image) const {
    int y = image.height() - 1;
    auto allBackground = [&](int row) {
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, row) != background()) return false;
      return true;
    };
    while (y > 0 && allBackground(y - 1)) --y;
    return y - 1;
  }
};

TEST_F(PaintWays, EveryWayPaintsTheSerialPicture) {
  for (std::uint8_t k : {1, 4}) {
    fillBuffers(k);
    const paintKind kinds[] = {paintKind::valueGrid, paintKind::depthGrid, paintKind::hitGrid};
    for (paintKind kind : kinds) {
      if (k == 4 && kind != paintKind::hitGrid) continue;
      compareWays(kind, [](std::exception_ptr error, const RgbImage &image) {
        EXPECT_FALSE(error);
        EXPECT_EQ(image.height(), 280);
      });
    }
  }
}

TEST_F(PaintWays, TheFirstFaultingRowNamesTheFaultInEveryWay) {
  // Row 150 holds an infinity (an invalid operation), row 200 a value above the top that
  // stretch 7 overflows: from either end, the serial paint's invalid operation is raised.
  fillBuffers(1);
  inputs.coloring.stretch = 7;
  Grid<float> &v = *std::const_pointer_cast<Grid<float>>(buffers.valueGrid);
  for (std::size_t r = 0; r < 280; ++r)
    for (std::size_t c = 0; c < 300; ++c) v[r][c] = std::min(v[r][c], 12.0f);
  v[150][40] = std::numeric_limits<float>::infinity();
  v[200][10] = 24;
  compareWays(paintKind::valueGrid, [&](std::exception_ptr error, const RgbImage &image) {
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), InvalidOpError);
    EXPECT_NE(image.pixel(39, 150), background());
    EXPECT_EQ(image.pixel(40, 150), background());
    EXPECT_EQ(firstDifferentRow(image), 150);
  });
}

TEST_F(PaintWays, ACancelStopsEveryThreadedWay) {
  fillBuffers(1);
  std::atomic<bool> cancel{true};
  inputs.cancel = &cancel;
  inputs.kind = paintKind::depthGrid;
  for (const way &w : ways) {
    collectingSink sink(w.sink == 2);
    inputs.threads = w.threads;
    inputs.rowSink = w.sink ? &sink : nullptr;
    paintedPicture other;
    EXPECT_THROW(paintBuffers(inputs, other), AbortSignal) << w.threads << " " << w.sink;
    EXPECT_LE(sink.bands, 1) << w.threads << " " << w.sink;
  }
}

TEST(PaintWindow, AWindowColouredWithTheWholeCensusIsThatWindowOfTheWholePicture) {
  // Counts as an orbit leaves them: patches of empty cells, many small counts, a few large.
  const std::size_t rows = 50, columns = 60;
  drawBuffers whole;
  auto grid = std::make_shared<Grid<depthCell>>();
  grid->create(rows, columns);
  for (std::uint32_t i = 0; i < rows * columns; ++i) {
    const std::uint32_t h = (i * 2654435761u) >> 9;
    grid->data()[i].hits = (i / 170) % 3 == 0 ? 0 : h % 9 == 0 ? 500 + h % 3000 : h % 13;
    whole.hitMax = std::max(whole.hitMax, std::uint32_t{grid->data()[i].hits});
  }
  whole.depthGrid = grid;
  const hitCensus census = hitCensus::of(*grid);
  const appliedPalette palette = defaultPalette();

  struct colouring {
    bool equalize, density;
    const char *curve;
  };
  for (const colouring &how :
       {colouring{true, false, ""}, colouring{false, false, ""}, colouring{true, true, "log"},
        colouring{true, true, "gamma"}, colouring{true, true, "equalize"}}) {
    SCOPED_TRACE(std::string(how.density ? how.curve : how.equalize ? "equalized" : "plain"));
    paintInputs inputs;
    inputs.kind = paintKind::hitGrid;
    inputs.palette = &palette;
    inputs.equalize = how.equalize;
    inputs.options.density = how.density;
    if (how.density) inputs.options.densityCurve = how.curve;
    inputs.coloring.colorCycles = 1.5f;
    inputs.coloring.stretch = -0.5f;
    inputs.buffers = &whole;
    paintedPicture all;
    paintBuffers(inputs, all);
    ASSERT_TRUE(all.painted);

    // Bands of whole rows, one of a single row among them.
    for (auto [top, count] : {std::pair<std::size_t, std::size_t>{0, 17}, {17, 1}, {18, 32}}) {
      drawBuffers part;
      auto band = std::make_shared<Grid<depthCell>>();
      band->create(count, columns);
      for (std::size_t r = 0; r < count; ++r)
        for (std::size_t c = 0; c < columns; ++c) {
          (*band)[r][c] = (*grid)[top + r][c];
          part.hitMax = std::max(part.hitMax, std::uint32_t{(*band)[r][c].hits});
        }
      part.depthGrid = band;
      paintInputs windowInputs = inputs;
      windowInputs.buffers = &part;
      windowInputs.census = &census;
      paintedPicture painted;
      paintBuffers(windowInputs, painted);
      ASSERT_TRUE(painted.painted);
      ASSERT_EQ(painted.image.height(), int(count));
      bool same = true;
      for (std::size_t r = 0; r < count; ++r)
        same =
            same && std::equal(painted.image.row(int(r)), painted.image.row(int(r)) + 3 * columns,
                               all.image.row(int(top + r)));
      EXPECT_TRUE(same) << "rows " << top << " ... " << top + count - 1;
      if (!how.density) {
        ASSERT_TRUE(painted.hits && all.hits);
        EXPECT_EQ(painted.hits->median, all.hits->median);
        EXPECT_EQ(painted.hits->rankMax, all.hits->rankMax);
      }
    }
  }
}

} // namespace
} // namespace kaleidra
