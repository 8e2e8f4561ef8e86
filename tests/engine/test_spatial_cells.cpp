// Depth shades and the rounded running mean of a hit-count cell.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <memory>
#include <random>

#include "engine/spatial_cells.h"
#include "numbers/fp_flags.h"
#include "numbers/real_math.h"

namespace kaleidra {
namespace {

// Cells of a depth grid hold a hit count and a shade from 0 to 255. countHit adds a hit and folds
// its shade into the cell's rounded mean, the arithmetic that runningMeanShade does alone, while
// depthShade turns a depth into a shade. hitCountCells and lastVisitCells put a new grid into the
// drawOutcome and write to it through put.
TEST(SpatialCells, RunningMeanOfThreeHits) {
  std::uint32_t hitMax = 0;
  depthCell cell{0, 0};
  const std::uint8_t shades[] = {0, 255, 255};
  const std::uint8_t means[] = {0, 128, 170}; // 127.5 goes to the even 128; 170.33 to 170
  for (int k = 0; k < 3; ++k) {
    // Each step starts from the rounded mean, not the exact one: the third gives (128 * 2 + 255) /
    // 3 = 170.33.
    countHit(cell, shades[k], hitMax);
    EXPECT_EQ(std::uint32_t{cell.hits}, std::uint32_t(k + 1));
    EXPECT_EQ(std::uint8_t{cell.shade}, means[k]);
    EXPECT_EQ(hitMax, std::uint32_t(k + 1));
  }
  depthCell other{0, 0};
  countHit(other, 9, hitMax);
  EXPECT_EQ(hitMax, 3u) << "hitMax keeps the largest count";
}

TEST(SpatialCells, RunningMeanRoundsLikeTheExtendedQuotient) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<std::uint32_t> count(1, UINT32_MAX);
  for (int k = 0; k < 200000; ++k) {
    const std::uint8_t shade = byte(random), s = byte(random);
    // Every third round takes a count from 1 to 1000, where a new shade can still move the mean;
    // the others span the 32-bit range.
    const std::uint32_t h = k % 3 ? count(random) : 1 + k % 1000;
    // nearbyint follows the current rounding mode, by default half to even.
    const long double want = std::nearbyint((shade * ((long double)h - 1) + s) / h);
    ASSERT_EQ(runningMeanShade(shade, h, s), std::uint8_t(want)) << int(shade) << ' ' << h;
  }
  // Exact halves go to the even neighbour.
  EXPECT_EQ(runningMeanShade(1, 2, 2), 2); // 1.5
  EXPECT_EQ(runningMeanShade(2, 2, 3), 2); // 2.5
}

TEST(SpatialCells, DepthShadeScalesTheRangeAndClampsPointsBeyondIt) {
  struct shadeCase {
    float pz;
    int want;
  } cases[] = {
      {1, 0},     // nearest
      {-1, 255},  // farthest
      {0, 128},   // 127.5 to even
      {0.5f, 64}, // 63.75
      {2, 0},     // in front of the measured range
      {-3, 255},  // behind it
      {1e30f, 0},
  };
  // With 1 as the nearest depth and 2 as the range, the shade is (1 - pz) / 2 * 255, so 0.5 gives
  // 63.75.
  for (const shadeCase &c : cases)
    EXPECT_EQ(depthShade(c.pz, 1.0L, 2.0L, checkedOps{}), c.want) << c.pz;
}

TEST(SpatialCells, ZeroDepthRangeFaults) {
  clearFpFlags();
  // Depth 0 makes this 0 / 0, an invalid operation; depth -1 below makes it 1 / 0, a division by
  // zero.
  EXPECT_THROW(depthShade(0, 0.0L, 0.0L, checkedOps{}), InvalidOpError);
  // Floating-point flags stay raised until cleared, so each case starts without those of the one
  // before.
  clearFpFlags();
  EXPECT_THROW(depthShade(-1, 0.0L, 0.0L, checkedOps{}), ZeroDivideError);
  clearFpFlags();
}

TEST(SpatialCells, ADrawsGridIsNewAndPublishedInTheOutcome) {
  drawOutcome outcome;
  outcome.geometry.imageWidth = 3;
  outcome.geometry.imageHeight = 2;
  auto previous = std::make_shared<Grid<depthCell>>();
  previous->create(1, 1);
  outcome.buffers.depthGrid = previous;
  outcome.buffers.hitMax = 0;

  // The factor 4 enlarges the 3 x 2 image to 12 columns by 8 rows.
  const hitCountCells cells(outcome, 4);
  ASSERT_NE(outcome.buffers.depthGrid, previous);
  EXPECT_EQ(outcome.buffers.depthGrid->rows(), 8u);
  EXPECT_EQ(outcome.buffers.depthGrid->columns(), 12u);
  // Cells are addressed row by row: 13 = 1 * 12 + 1 is row 1, column 1.
  cells.put(13, 1, 255);
  cells.put(13, 2, 0);
  EXPECT_EQ(std::uint32_t{(*outcome.buffers.depthGrid)[1][1].hits}, 2u);
  EXPECT_EQ(outcome.buffers.hitMax, 2u) << "hitMax is counted into the outcome at once";
  // Whoever still holds the earlier grid sees none of the new hits.
  EXPECT_EQ(std::uint32_t{(*previous)[0][0].hits}, 0u);

  const lastVisitCells flow(outcome, false);
  // Here the count and shade are stored as given, with no mean; index 5 = 1 * 3 + 2 is row 1,
  // column 2.
  flow.put(5, 77, 9);
  EXPECT_EQ(outcome.buffers.depthGrid->rows(), 2u);
  EXPECT_EQ(std::uint32_t{(*outcome.buffers.depthGrid)[1][2].hits}, 77u);
  EXPECT_EQ(std::uint8_t{(*outcome.buffers.depthGrid)[1][2].shade}, 9);
}

} // namespace
} // namespace kaleidra
