// The spatial map driver: hit counts, oversampling, which parameters each row reads, the
// failure kinds and what the depth grid and hitMax hold when a draw stops early.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/spatial_inputs.h"
#include "numbers/errors.h"
#include "test_spatial_support.h"

namespace kaleidra {
namespace {

using testing::SpatialDrawTest;

const int latoocarfianRow = procedureIndexOf("original1"),
          alphaRow = procedureIndexOf("mutationa1"), betaRow = procedureIndexOf("mutationb1"),
          gammaRow = procedureIndexOf("mutationg1"), pickoverRow = procedureIndexOf("Pickover1");

class SpatialMapDriver : public SpatialDrawTest {
protected:
  void usePickover(const std::string &points) {
    useRow(pickoverRow, {"0.0", "0.0", "2.6", "2.0", "1.3", "0.7"}, points);
  }
  // Found from the grid alone, so it can check the hitMax that the driver keeps while it plots; a
  // grid without hits gives 0.
  std::uint32_t largestCount() const {
    std::uint32_t m = 0;
    for (const depthCell &c : cells()) m = std::max(m, std::uint32_t{c.hits});
    return m;
  }
};

TEST_F(SpatialMapDriver, EveryMeasuredPointIsCountedOnce) {
  // Up to 10000 points the plot pass repeats the extent pass, so with autoResize all fit.
  usePickover("10000");
  draw();
  // A plotted point adds one to one cell, so the sum falls short of 10000 as soon as a point lands
  // outside the image.
  EXPECT_EQ(totalHits(), 10000u);
  EXPECT_EQ(outcome.buffers.hitMax, largestCount());
  // 10000 points on 64 * 64 = 4096 cells must share some of them.
  EXPECT_GT(outcome.buffers.hitMax, 1u);
  EXPECT_EQ(outcome.buffers.oversampleFactor, 1);
}

TEST_F(SpatialMapDriver, OversampledCellsSplitEachPixelFourByFour) {
  usePickover("16000");
  draw();
  // A copy of the counts, because the next draw puts another grid into the outcome.
  const auto plain = cells();

  usePickover("1000");
  request.oversample = true;
  draw();
  ASSERT_EQ(depthGrid().rows(), 256u);
  ASSERT_EQ(depthGrid().columns(), 256u);
  EXPECT_EQ(outcome.buffers.oversampleFactor, 4);
  EXPECT_EQ(totalHits(), 16000u) << "1000 points are plotted 16 times over";
  // The same 16000 points, each 4 x 4 block adding up to its pixel.
  for (std::size_t r = 0; r < 64; ++r)
    for (std::size_t c = 0; c < 64; ++c) {
      std::uint32_t sum = 0;
      // Pixel (1, 2), for example, owns rows 4 to 7 and columns 8 to 11 of the fine grid. Only
      // counts are compared, not shades.
      for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = 0; b < 4; ++b) sum += depthGrid()[4 * r + a][4 * c + b].hits;
      ASSERT_EQ(sum, std::uint32_t{plain[r * 64 + c].hits}) << r << ' ' << c;
    }
}

TEST_F(SpatialMapDriver, RowsReadOnlyTheParametersTheirFramesHave) {
  // The text "x" is no number, so a row that converts it must throw, and a row that draws without
  // failing has left that parameter unread. The last two texts are c and d: beta and gamma use
  // neither, alpha uses c alone.
  struct rowCase {
    int index;
    std::initializer_list<std::string> params;
    bool fails;
  } cases[] = {
      {betaRow, {"0", "0", "1.7", "1.6", "x", "x"}, false},
      {gammaRow, {"0", "0", "3.0", "2.0", "x", "x"}, false},
      {alphaRow, {"0", "0", "1.6", "1.5", "0.5", "x"}, false},
      {alphaRow, {"0", "0", "1.6", "1.5", "x", "0"}, true},
      {latoocarfianRow, {"0", "0", "1.6", "3.0", "0.5", "x"}, true},
      {pickoverRow, {"0", "0", "2.6", "2.0", "x", "0.7"}, true},
  };
  for (const rowCase &c : cases) {
    useRow(c.index, c.params, "2000");
    if (c.fails)
      EXPECT_THROW(draw(), ConversionError) << c.index;
    else
      EXPECT_NO_THROW(draw()) << c.index;
  }
}

TEST_F(SpatialMapDriver, NoPointsGiveAnEmptyGridAndZeroHitMax) {
  usePickover("0");
  // draw() starts from the buffers of the outcome before it, so this stale 9 would survive if the
  // driver did not reset hitMax even without points.
  outcome.buffers.hitMax = 9;
  draw();
  EXPECT_EQ(outcome.buffers.hitMax, 0u);
  EXPECT_EQ(filledCells(), 0u);
  EXPECT_EQ(depthGrid().rows(), 64u);
}

TEST_F(SpatialMapDriver, ZeroDepthRangeFailsAtTheFirstPlottedPoint) {
  // a = b = 0 sends (0.1, 0.1, 0.1) to the origin, where every depth is 0.
  useRow(latoocarfianRow, {"0", "0", "0", "0", "0.5", "0.8"}, "100");
  // The shade is 0/0, an invalid operation rather than a division by zero, and it must fail before
  // the hit is counted: no cell and no maximum may change.
  EXPECT_THROW(draw(), InvalidOpError);
  EXPECT_EQ(outcome.buffers.hitMax, 0u);
  EXPECT_EQ(filledCells(), 0u);
}

TEST_F(SpatialMapDriver, ACountBeyond32BitsIsRefusedBeforeAnythingChanges) {
  usePickover("1000");
  draw();
  const auto before = cells();
  // Holding the old grid keeps its address in use, so the pointer comparison below cannot match a
  // new grid placed at the same address.
  const std::shared_ptr<const Grid<depthCell>> grid = outcome.buffers.depthGrid;
  const std::uint32_t hits = outcome.buffers.hitMax;

  request.oversample = true;
  request.points = "268435456"; // x 16 = 2^32
  EXPECT_THROW(draw(), ConversionError);
  EXPECT_EQ(outcome.buffers.depthGrid, grid);
  EXPECT_EQ(cells(), before);
  EXPECT_EQ(outcome.buffers.hitMax, hits);
  EXPECT_EQ(outcome.buffers.oversampleFactor, 1)
      << "a repaint still paints the old grid with its factor";

  // The largest count that still fits: 268435455 * 16 = 2^32 - 16. One point more reaches 2^32,
  // which 32 bits cannot hold.
  EXPECT_EQ(hitCountPoints(268435455, 4, "268435455"), 4294967280u);
  EXPECT_EQ(hitCountPoints(2147483647, 1, "2147483647"), 2147483647u);
  EXPECT_THROW(hitCountPoints(-1, 1, "-1"), ConversionError);
}

TEST_F(SpatialMapDriver, ACancelKeepsTheCountsAndHitMaxReachedSoFar) {
  // The cancel set at report 100000 is noticed at the next report, after point 100001.
  usePickover("100001");
  draw();
  // The uncancelled draw comes first because the sink leaves the cancel flag set, and only SetUp
  // clears it. The two grids can agree only if both draws fit the same view and follow the same
  // orbit.
  const auto reference = cells();
  const std::uint32_t referenceMax = outcome.buffers.hitMax;

  usePickover("300000");
  testing::cancellingSink sink(cancel);
  EXPECT_THROW(draw(&sink), AbortSignal);
  EXPECT_EQ(cells(), reference);
  EXPECT_EQ(outcome.buffers.hitMax, referenceMax);
}

} // namespace
} // namespace kaleidra
