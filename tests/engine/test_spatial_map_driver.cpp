// The spatial map driver: hit counts, oversampling, which parameters each row reads, the
// failure kinds and what depthGrid and hitMax hold when a draw stops early.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "engine/spatial_inputs.h"
#include "render/hit_histogram.h"
#include "render/picture.h"
#include "test_spatial_support.h"

namespace kaleidra {
namespace {

using testing::SpatialDrawTest;

class SpatialMapDriver : public SpatialDrawTest {
protected:
  void usePickover(const std::string &points) {
    useRow(16, "Pickover", spatialMapDriver, pickoverStep,
           {"0.0", "0.0", "2.6", "2.0", "1.3", "0.7"}, points);
  }
  static std::uint32_t largestCount() {
    std::uint32_t m = 0;
    for (const depthCell &c : cells()) m = std::max(m, std::uint32_t{c.hits});
    return m;
  }
};

TEST_F(SpatialMapDriver, EveryMeasuredPointIsCountedOnce) {
  // Up to 10000 points the plot pass repeats the extent pass, so with autoResize all fit.
  usePickover("10000");
  spatialMapDriver();
  EXPECT_EQ(totalHits(), 10000u);
  EXPECT_EQ(hitMax, largestCount());
  EXPECT_GT(hitMax, 1u);
  EXPECT_EQ(oversampleFactor, 1);
}

TEST_F(SpatialMapDriver, OversampledCellsSplitEachPixelFourByFour) {
  usePickover("16000");
  spatialMapDriver();
  const auto plain = cells();

  usePickover("1000");
  oversample = true;
  spatialMapDriver();
  ASSERT_EQ(depthGrid.rows(), 256u);
  ASSERT_EQ(depthGrid.columns(), 256u);
  EXPECT_EQ(oversampleFactor, 4);
  EXPECT_EQ(totalHits(), 16000u) << "1000 points are plotted 16 times over";
  // The same 16000 points, each 4 x 4 block adding up to its pixel.
  for (std::size_t r = 0; r < 64; ++r)
    for (std::size_t c = 0; c < 64; ++c) {
      std::uint32_t sum = 0;
      for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = 0; b < 4; ++b) sum += depthGrid[4 * r + a][4 * c + b].hits;
      ASSERT_EQ(sum, std::uint32_t{plain[r * 64 + c].hits}) << r << ' ' << c;
    }
}

TEST_F(SpatialMapDriver, RowsReadOnlyTheParametersTheirFramesHave) {
  struct rowCase {
    std::uint8_t index;
    const char *name;
    stepRoutine step;
    std::initializer_list<std::string> params;
    bool fails;
  } cases[] = {
      {14,
       "Latoocarfian mutation beta",
       mutationBetaStep,
       {"0", "0", "1.7", "1.6", "x", "x"},
       false},
      {15,
       "Latoocarfian mutation gamma",
       mutationGammaStep,
       {"0", "0", "3.0", "2.0", "x", "x"},
       false},
      {13,
       "Latoocarfian mutation alpha",
       mutationAlphaStep,
       {"0", "0", "1.6", "1.5", "0.5", "x"},
       false},
      {13,
       "Latoocarfian mutation alpha",
       mutationAlphaStep,
       {"0", "0", "1.6", "1.5", "x", "0"},
       true},
      {12, "Latoocarfian", latoocarfianStep, {"0", "0", "1.6", "3.0", "0.5", "x"}, true},
      {16, "Pickover", pickoverStep, {"0", "0", "2.6", "2.0", "x", "0.7"}, true},
  };
  for (const rowCase &c : cases) {
    useRow(c.index, c.name, spatialMapDriver, c.step, c.params, "2000");
    if (c.fails)
      EXPECT_THROW(spatialMapDriver(), ConversionError) << c.name;
    else
      EXPECT_NO_THROW(spatialMapDriver()) << c.name;
  }
}

TEST_F(SpatialMapDriver, NoPointsGiveABackgroundImageAndZeroReadouts) {
  usePickover("0");
  hitMax = 9;
  spatialMapDriver();
  EXPECT_EQ(hitMax, 0u);
  EXPECT_EQ(filledCells(), 0u);
  EXPECT_EQ(median, 0u);
  ASSERT_EQ(mainImage.width(), 64);
  ASSERT_EQ(mainImage.height(), 64);
  const std::uint32_t background = mainImage.pixel(0, 0);
  for (int y = 0; y < mainImage.height(); ++y)
    for (int x = 0; x < mainImage.width(); ++x) ASSERT_EQ(mainImage.pixel(x, y), background);
}

TEST_F(SpatialMapDriver, ZeroDepthRangeFailsAtTheFirstPlottedPoint) {
  // a = b = 0 sends (0.1, 0.1, 0.1) to the origin, where every depth is 0.
  useRow(12, "Latoocarfian", spatialMapDriver, latoocarfianStep, {"0", "0", "0", "0", "0.5", "0.8"},
         "100");
  EXPECT_THROW(spatialMapDriver(), InvalidOpError);
  EXPECT_EQ(hitMax, 0u);
  EXPECT_EQ(filledCells(), 0u);
}

TEST_F(SpatialMapDriver, ACountBeyond32BitsIsRefusedBeforeAnythingChanges) {
  usePickover("1000");
  spatialMapDriver();
  const auto before = cells();
  const depthCell *data = depthGrid.data();
  const std::uint32_t hits = hitMax;

  oversample = true;
  currentInputs.points = "268435456"; // x 16 = 2^32
  EXPECT_THROW(spatialMapDriver(), ConversionError);
  EXPECT_EQ(depthGrid.data(), data);
  EXPECT_EQ(cells(), before);
  EXPECT_EQ(hitMax, hits);
  EXPECT_EQ(oversampleFactor, 1) << "a repaint still paints the old grid with its factor";

  EXPECT_EQ(hitCountPoints(268435455, 4), 4294967280u);
  EXPECT_EQ(hitCountPoints(2147483647, 1), 2147483647u);
  EXPECT_THROW(hitCountPoints(-1, 1), ConversionError);
}

void pressAbort() { drawState = drawStateKind::aborted; }

TEST_F(SpatialMapDriver, AbortKeepsTheCountsAndHitMaxReachedSoFar) {
  // The abort pressed at report 100000 is noticed at the next report, after point 100001.
  usePickover("100001");
  spatialMapDriver();
  const auto reference = cells();
  const std::uint32_t referenceMax = hitMax;

  usePickover("300000");
  setProgressHooks(nullptr, pressAbort);
  EXPECT_THROW(spatialMapDriver(), AbortSignal);
  EXPECT_EQ(cells(), reference);
  EXPECT_EQ(hitMax, referenceMax);
}

} // namespace
} // namespace kaleidra
