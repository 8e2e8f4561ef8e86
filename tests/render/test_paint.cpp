// The paint routines: background fills, the size step, depth shading, oversampling, the
// hit-count readouts and the histogram graph, on small hand-made buffers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "palette/palette_model.h"
#include "render/color_index.h"
#include "render/paint.h"

namespace kaleidra {
namespace {

std::uint32_t rgbOf(int r, int g, int b) { return r + 256u * g + 65536u * b; }

int sizeHookCalls = 0;
std::vector<std::pair<picturePanel, std::uint32_t>> panelColors;
std::vector<std::pair<std::uint32_t, std::uint32_t>> hitLabels;

class Paint : public ::testing::Test {
protected:
  void SetUp() override {
    sizeHookCalls = 0;
    panelColors.clear();
    hitLabels.clear();
    setPictureHooks([] { ++sizeHookCalls; },
                    [](picturePanel p, std::uint32_t rgb) { panelColors.emplace_back(p, rgb); });
    setHitLabelsHook([](std::uint32_t h, std::uint32_t m) { hitLabels.emplace_back(h, m); });
    // twelve distinct entries, grey levels 10, 20, ... 120
    colorTable.clear();
    for (int i = 0; i < 12; ++i)
      colorTable.push_back(colorFromComponents(10 * (i + 1), 10 * (i + 1), 10 * (i + 1)));
    colorCount = 12;
    paletteBackground = colorFromComponents(1, 2, 3);
    colorCycles = 1;
    startPosition = 0;
    stretch = 0;
    oversampleFactor = 1;
    histogramEqualization = true;
    imageWidth = imageHeight = 400;
    graphImageWidth = 280;
    graphImageHeight = 100;
  }
  void TearDown() override {
    setPictureHooks(nullptr, nullptr);
    setHitLabelsHook(nullptr);
    valueGrid.release();
    depthGrid.release();
    paletteText = defaultPaletteText;
    applyPaletteText();
    imageWidth = imageHeight = 400;
    oversampleFactor = 1;
  }
  std::uint32_t grey(int index) { return colorTable[index].rgb; }
};

TEST_F(Paint, FillsGiveThePanelsTheBackground) {
  imageWidth = 7;
  imageHeight = 5;
  fillImage();
  clearGraph();
  EXPECT_EQ(mainImage.width(), 7);
  EXPECT_EQ(mainImage.height(), 5);
  EXPECT_EQ(mainImage.pixel(6, 4), paletteBackground.rgb);
  EXPECT_EQ(graphImage.width(), 280);
  EXPECT_EQ(graphImage.height(), 100);
  EXPECT_EQ(graphImage.pixel(0, 99), paletteBackground.rgb);
  ASSERT_EQ(panelColors.size(), 2u);
  EXPECT_EQ(panelColors[0], std::make_pair(picturePanel::image, paletteBackground.rgb));
  EXPECT_EQ(panelColors[1], std::make_pair(picturePanel::graph, paletteBackground.rgb));
  EXPECT_EQ(imagePanelColor, paletteBackground.rgb);
  EXPECT_EQ(sizeHookCalls, 0);
}

TEST_F(Paint, BufferOfOneRowLeavesEverythingUntouched) {
  imageWidth = imageHeight = 3;
  fillImage();
  clearGraph();
  mainImage.fill(rgbOf(9, 9, 9));
  graphImage.fill(rgbOf(8, 8, 8));
  panelColors.clear();
  valueGrid.create(1, 5);
  valueGrid[0][0] = 1;
  depthGrid.create(1, 5);
  depthGrid[0][0].hits = 1;
  hitMax = 1;
  median = 77;
  paintValueGrid();
  paintDepthGrid();
  paintHitGrid();
  valueGrid.release();
  depthGrid.release();
  paintValueGrid();
  paintHitGrid();
  EXPECT_EQ(imageWidth, 3);
  EXPECT_EQ(mainImage.pixel(0, 0), rgbOf(9, 9, 9));
  EXPECT_EQ(graphImage.pixel(0, 0), rgbOf(8, 8, 8));
  EXPECT_TRUE(panelColors.empty());
  EXPECT_TRUE(hitLabels.empty());
  EXPECT_EQ(median, 77u);
  EXPECT_EQ(sizeHookCalls, 0);
}

TEST_F(Paint, ValueGridColoursFilledCellsOnANonSquareGrid) {
  valueGrid.create(3, 5); // 3 rows of 5: the image follows, width and height apart
  valueGrid[0][0] = 3;
  valueGrid[0][4] = 6;
  valueGrid[2][1] = 9;
  valueGrid[1][2] = -1; // not above 0: background
  maxValue = 12;
  paintValueGrid();
  EXPECT_EQ(imageWidth, 5);
  EXPECT_EQ(imageHeight, 3);
  EXPECT_EQ(sizeHookCalls, 1);
  ASSERT_EQ(mainImage.width(), 5);
  ASSERT_EQ(mainImage.height(), 3);
  EXPECT_EQ(mainImage.pixel(0, 0), grey(3));
  EXPECT_EQ(mainImage.pixel(4, 0), grey(6));
  EXPECT_EQ(mainImage.pixel(1, 2), grey(9));
  EXPECT_EQ(mainImage.pixel(2, 1), paletteBackground.rgb);
  EXPECT_EQ(mainImage.pixel(3, 2), paletteBackground.rgb);
  paintValueGrid(); // same size: no second notice
  EXPECT_EQ(sizeHookCalls, 1);
}

TEST_F(Paint, DepthShadeDarkensToSixtyPercent) {
  colorTable = {colorFromComponents(255, 255, 255)};
  colorCount = 1;
  depthGrid.create(2, 3);
  const std::uint8_t shades[] = {0, 128, 255};
  for (int c = 0; c < 3; ++c) depthGrid[0][c] = {1, shades[c]};
  maxValue = 10;
  for (bool hitCounts : {false, true}) {
    hitMax = 1;
    if (hitCounts)
      paintHitGrid();
    else
      paintDepthGrid();
    EXPECT_EQ(mainImage.pixel(0, 0), rgbOf(255, 255, 255)) << hitCounts;
    EXPECT_EQ(mainImage.pixel(1, 0), rgbOf(204, 204, 204)) << hitCounts;
    EXPECT_EQ(mainImage.pixel(2, 0), rgbOf(153, 153, 153)) << hitCounts;
    EXPECT_EQ(mainImage.pixel(2, 1), paletteBackground.rgb) << hitCounts;
  }
}

TEST_F(Paint, DepthGridMapsLastVisitNumbersAgainstMaxValue) {
  depthGrid.create(2, 2);
  depthGrid[0][1] = {50, 0};
  depthGrid[1][0] = {25, 0};
  maxValue = 100;
  paintDepthGrid();
  EXPECT_EQ(mainImage.pixel(1, 0), grey(6));
  EXPECT_EQ(mainImage.pixel(0, 1), grey(3));
  EXPECT_EQ(mainImage.pixel(0, 0), paletteBackground.rgb);
}

TEST_F(Paint, OversamplingAveragesFourByFourCells) {
  oversampleFactor = 4;
  depthGrid.create(8, 12); // a 2 x 3 image
  colorTable = {colorFromComponents(255, 128, 24)};
  colorCount = 1;
  // pixel (1, 0): one filled cell of 16, and a shade that oversampling ignores
  depthGrid[1][6] = {3, 255};
  // pixel (2, 1): one filled cell on a black background
  depthGrid[5][9] = {1, 0};
  hitMax = 3;
  paletteBackground = colorFromComponents(16, 32, 48);
  paintHitGrid();
  EXPECT_EQ(imageWidth, 3);
  EXPECT_EQ(imageHeight, 2);
  EXPECT_EQ(mainImage.pixel(0, 0), paletteBackground.rgb); // 16 empty cells, exactly
  // (255 + 15 * 16) / 16 = 30.94, (128 + 15 * 32) / 16 = 38, (24 + 15 * 48) / 16 = 46.5
  EXPECT_EQ(mainImage.pixel(1, 0), rgbOf(31, 38, 46));
  EXPECT_EQ(mainImage.pixel(2, 1), rgbOf(31, 38, 46));

  paletteBackground = colorFromComponents(0, 0, 0);
  paintHitGrid();
  // 255 / 16 = 15.94, 128 / 16 = 8, 24 / 16 = 1.5: halves go to the even neighbour
  EXPECT_EQ(mainImage.pixel(1, 0), rgbOf(16, 8, 2));
  EXPECT_EQ(hitLabels.back(), std::make_pair(3u, 3u));
}

TEST_F(Paint, HitGridUsesRanksAndShowsTheReadouts) {
  depthGrid.create(2, 3);
  const std::uint32_t hits[2][3] = {{1, 2, 4}, {0, 4, 4}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) depthGrid[r][c].hits = hits[r][c];
  hitMax = 4;
  colorCycles = 0.5f;
  // equalized: rank 1 -> 0, 2 -> 0 + 1 + 0 = 1, 4 -> 1 + 1 + 1 = 3 of rankMax 3
  paintHitGrid();
  EXPECT_EQ(rankMax, 3u);
  EXPECT_EQ(filledCells, 5u);
  EXPECT_EQ(tallestBin, 3u);
  EXPECT_EQ(median, 4u);
  EXPECT_EQ(mainImage.pixel(0, 0), grey(0));
  EXPECT_EQ(mainImage.pixel(1, 0), grey(2)); // 0.5 * 1/3 of 12 entries, single 1/3 rounds up
  EXPECT_EQ(mainImage.pixel(2, 0), grey(6));
  EXPECT_EQ(mainImage.pixel(0, 1), paletteBackground.rgb);
  ASSERT_EQ(hitLabels.size(), 1u);
  EXPECT_EQ(hitLabels[0], std::make_pair(4u, 4u));

  // a flat histogram: rankMax 0, every filled cell at the start position, no bars
  hitMax = 1;
  for (int c = 0; c < 3; ++c) depthGrid[0][c].hits = 1;
  depthGrid[1][1].hits = depthGrid[1][2].hits = 0;
  startPosition = 0.5f;
  paintHitGrid();
  EXPECT_EQ(rankMax, 0u);
  EXPECT_EQ(median, 1u);
  EXPECT_EQ(mainImage.pixel(2, 0), grey(6));
  for (int x = 0; x < graphImage.width(); ++x)
    ASSERT_EQ(graphImage.pixel(x, graphImage.height() - 1), paletteBackground.rgb) << x;
}

TEST_F(Paint, StretchBeyondSinglePrecisionIsAnOverflow) {
  valueGrid.create(2, 2);
  valueGrid[0][0] = 1;
  maxValue = 2;
  stretch = 200;
  EXPECT_THROW(paintValueGrid(), OverflowError);
}

TEST_F(Paint, FaultStopsThePictureAtTheFaultingPixel) {
  // With stretch 7 the exponent is 128: a value above the top raises its fraction beyond
  // the single range, one at or below it does not.
  maxValue = 12;
  stretch = 7;
  for (bool depth : {false, true}) {
    const float values[3][3] = {{3, 6, 9}, {6, 24, 12}, {3, 3, 3}};
    valueGrid.create(3, 3);
    depthGrid.create(3, 3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        valueGrid[r][c] = values[r][c];
        depthGrid[r][c] = {static_cast<std::uint32_t>(values[r][c]), 0};
      }
    EXPECT_THROW(depth ? paintDepthGrid() : paintValueGrid(), OverflowError) << depth;
    EXPECT_NE(mainImage.pixel(2, 0), paletteBackground.rgb) << depth; // rows before: painted
    EXPECT_NE(mainImage.pixel(0, 1), paletteBackground.rgb) << depth; // before the fault
    for (int c : {1, 2}) // the faulting pixel and those after it keep the background
      EXPECT_EQ(mainImage.pixel(c, 1), paletteBackground.rgb) << depth << " " << c;
    EXPECT_EQ(mainImage.pixel(0, 2), paletteBackground.rgb) << depth;
  }
}

// The graph of counts 1, 2 and 4 holding 3, 2 and 5 cells, on a 30 x 20 graph: margin 2,
// usable width 26, usable height 18.
class HitGraph : public Paint {
protected:
  void SetUp() override {
    Paint::SetUp();
    graphImageWidth = 30;
    graphImageHeight = 20;
    colorCycles = 0.5f;
    depthGrid.create(2, 6);
    const std::uint32_t hits[12] = {1, 1, 1, 2, 2, 4, 4, 4, 4, 4, 0, 0};
    for (int i = 0; i < 12; ++i) depthGrid[i / 6][i % 6].hits = hits[i];
    hitMax = 4;
  }
  // Checks one bar: its columns [left, right) are filled from row 20 - height down.
  void expectBar(int left, int right, int height, std::uint32_t rgb) {
    for (int x = left; x < right; ++x) {
      EXPECT_EQ(graphImage.pixel(x, 19), rgb) << x;
      EXPECT_EQ(graphImage.pixel(x, 20 - height), rgb) << x;
      if (height < 20) {
        EXPECT_EQ(graphImage.pixel(x, 19 - height), paletteBackground.rgb) << x;
      }
    }
  }
  void expectMargins() {
    for (int y = 0; y < 20; ++y)
      for (int x : {0, 1, 28, 29}) EXPECT_EQ(graphImage.pixel(x, y), paletteBackground.rgb);
  }
};

TEST_F(HitGraph, EqualizedBarsAreAsWideAsTheirShareOfCells) {
  paintHitGrid();
  ASSERT_EQ(graphImage.width(), 30);
  ASSERT_EQ(rankMax, 6u);         // ranks 0, 3, 6
  expectBar(2, 9, 11, grey(0));   // cells 0 ... 3 of 10: columns 2 ... 8, Ceil(3/5 * 18)
  expectBar(9, 15, 8, grey(3));   // cells 3 ... 5
  expectBar(15, 28, 18, grey(6)); // cells 5 ... 10
  expectMargins();
}

TEST_F(HitGraph, PlainBarsAreEvenlySpaced) {
  histogramEqualization = false;
  paintHitGrid();
  ASSERT_EQ(rankMax, 3u); // ranks 0, 1, 3; bar width 26 / 4 = 6.5
  expectBar(2, 8, 11, grey(0));
  expectBar(8, 15, 8, grey(2));
  expectBar(21, 28, 18, grey(6));
  for (int x = 15; x < 21; ++x) EXPECT_EQ(graphImage.pixel(x, 19), paletteBackground.rgb) << x;
  expectMargins();
}

} // namespace
} // namespace kaleidra
