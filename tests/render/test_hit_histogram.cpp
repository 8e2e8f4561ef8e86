// Ranks, summary values and the median of the hit histogram.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/hit_histogram.h"

namespace kaleidra {
namespace {

// A one-row grid holding the given hit counts.
Grid<depthCell> gridOf(const std::vector<std::uint32_t> &hits) {
  Grid<depthCell> g;
  g.create(1, hits.size());
  for (std::size_t i = 0; i < hits.size(); ++i) g[0][i].hits = hits[i];
  return g;
}

// cells per count: 0 -> 2, 1 -> 3, 2 -> 2, 3 -> 0, 4 -> 5
const std::vector<std::uint32_t> mixed = {4, 0, 1, 2, 4, 1, 4, 0, 2, 4, 1, 4};

TEST(HitHistogram, EqualizedRanksFollowTheRunsOfCells) {
  HitHistogram h;
  h.build(gridOf(mixed), 4, true);
  ASSERT_EQ(h.bins().size(), 3u);
  // rank[2] = 0 + Ceil(3/2) + Floor(2/2) = 3; rank[3] = 3 + 1 + 0 = 4; rank[4] = 4 + 0 + 2 = 6
  EXPECT_EQ(h.rankOf(1), 0u);
  EXPECT_EQ(h.rankOf(2), 3u);
  EXPECT_EQ(h.rankOf(4), 6u);
  EXPECT_EQ(h.bins()[2].cellsBelow, 5u);
  EXPECT_EQ(h.rankMax, 6u);
  EXPECT_EQ(h.filledCells, 10u);
  EXPECT_EQ(h.emptyCells, 2u);
  EXPECT_EQ(h.tallestBin, 5u);
  EXPECT_EQ(h.median, 4u); // 3 and 5 cells up to counts 1 and 2 are not above 10 / 2
}

TEST(HitHistogram, PlainRanksAreEvenlySpaced) {
  HitHistogram h;
  h.build(gridOf(mixed), 4, false);
  EXPECT_EQ(h.rankOf(1), 0u);
  EXPECT_EQ(h.rankOf(2), 1u);
  EXPECT_EQ(h.rankOf(4), 3u);
  EXPECT_EQ(h.rankMax, 3u);
  EXPECT_EQ(h.median, 4u);
}

TEST(HitHistogram, MedianTakesTheSmallestQualifyingCount) {
  struct Case {
    std::vector<std::uint32_t> hits;
    std::uint32_t median;
  };
  const Case cases[] = {
      {{1, 1, 2, 2}, 2},       // 2 of 4 is not above half
      {{1, 1, 1, 2, 3, 3}, 2}, // 4 of 6 is
      {{3, 1, 2}, 2},
      {{5, 5, 5, 9}, 5},
  };
  for (const Case &c : cases)
    for (bool equalize : {true, false}) {
      HitHistogram h;
      h.build(gridOf(c.hits), *std::max_element(c.hits.begin(), c.hits.end()), equalize);
      EXPECT_EQ(h.median, c.median) << equalize;
    }
}

TEST(HitHistogram, DegenerateRanges) {
  struct Case {
    std::vector<std::uint32_t> hits;
    std::uint32_t hitMax;
    bool equalize;
    std::uint32_t rankMax, median, filled;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, true, 0, 0, 0}, // nothing landed
      {{0, 0, 0}, 0, false, 0, 0, 0},
      {{1, 0, 1}, 1, false, 0, 1, 2}, // hitMax 1: one colour, median 1
      {{1, 0, 1}, 1, true, 0, 1, 2},
      {{0, 5, 0}, 5, true, 0, 5, 1}, // one cell with all the hits
      {{5, 5, 5}, 5, true, 1, 5, 3}, // all at one count: Floor(3 / 2)
      {{5, 5, 5}, 5, false, 4, 5, 3},
  };
  for (const Case &c : cases) {
    HitHistogram h;
    h.build(gridOf(c.hits), c.hitMax, c.equalize);
    EXPECT_EQ(h.rankMax, c.rankMax) << c.hitMax << c.equalize;
    EXPECT_EQ(h.median, c.median) << c.hitMax << c.equalize;
    EXPECT_EQ(h.filledCells, c.filled) << c.hitMax << c.equalize;
  }
}

TEST(HitHistogram, GridHoldingMoreThanHitMaxIsRankedToItsTop) {
  // a last-visit grid of a flow draw repainted as hit counts after a small hit-count draw
  HitHistogram h;
  h.build(gridOf({1, 700, 3}), 2, false);
  EXPECT_EQ(h.top, 700u);
  EXPECT_EQ(h.rankOf(700), 699u);
  EXPECT_EQ(h.rankMax, 699u);
  // and a hitMax above the grid's counts: the top bin is empty
  h.build(gridOf({1, 1, 2}), 6, true);
  EXPECT_EQ(h.rankMax, 3u - 1u); // filled 3 - Floor(2 / 2)
}

TEST(HitHistogram, HugeCountsNeedNoTableOfEveryCount) {
  const std::uint32_t big = 10'000'000;
  ASSERT_GT(big, denseHistogramLimit);
  HitHistogram h;
  h.build(gridOf({big, 1, 0, 3, big, 1, big}), big, true);
  EXPECT_EQ(h.rankTable(), nullptr);
  EXPECT_EQ(h.rankOf(1), 0u);
  EXPECT_EQ(h.rankOf(3), 1u);   // 2 - 1 + 0
  EXPECT_EQ(h.rankOf(big), 3u); // 3 - 1 + 1
  EXPECT_EQ(h.rankMax, 3u);
  EXPECT_EQ(h.median, big);
  EXPECT_EQ(h.emptyCells, 1u);
  h.build(gridOf({big, 1, 0, 3, big, 1, big}), big, false);
  EXPECT_EQ(h.rankOf(3), 2u);
  EXPECT_EQ(h.rankMax, big - 1);
}

} // namespace
} // namespace kaleidra
