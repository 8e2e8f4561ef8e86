// Ranks, summary values and the median of the hit histogram; a build on threads against
// the build on one, and a cancelled build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numbers/errors.h"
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

// A grid large enough for 8 threads, cell i holding hitsAt(i).
Grid<depthCell> largeGrid(const std::function<std::uint32_t(std::uint32_t)> &hitsAt) {
  Grid<depthCell> g;
  g.create(1000, 2100);
  for (std::uint32_t i = 0; i < 2'100'000; ++i) g.data()[i].hits = hitsAt(i);
  return g;
}

// Mostly empty cells and small counts, in patches as an orbit leaves them.
std::uint32_t scattered(std::uint32_t i) {
  const std::uint32_t h = (i * 2654435761u) >> 7;
  return (i / 5000) % 3 == 0 ? 0 : h % 97 < 60 ? 0 : 1 + h % 40 * (h % 7);
}

void expectSameHistogram(const HitHistogram &serial, const HitHistogram &threaded,
                         const std::string &what) {
  EXPECT_EQ(threaded.top, serial.top) << what;
  EXPECT_EQ(threaded.emptyCells, serial.emptyCells) << what;
  EXPECT_EQ(threaded.filledCells, serial.filledCells) << what;
  EXPECT_EQ(threaded.rankMax, serial.rankMax) << what;
  EXPECT_EQ(threaded.tallestBin, serial.tallestBin) << what;
  EXPECT_EQ(threaded.median, serial.median) << what;
  auto fields = [](const std::vector<hitBin> &bins) {
    std::vector<std::uint32_t> out;
    for (const hitBin &b : bins) out.insert(out.end(), {b.hits, b.cells, b.cellsBelow, b.rank});
    return out;
  };
  EXPECT_TRUE(fields(threaded.bins()) == fields(serial.bins())) << what;
  ASSERT_EQ(threaded.rankTable() == nullptr, serial.rankTable() == nullptr) << what;
  if (serial.rankTable()) {
    EXPECT_TRUE(
        std::equal(serial.rankTable(), serial.rankTable() + serial.top + 1, threaded.rankTable()))
        << what;
  }
}

TEST(HitHistogram, ThreadsBuildTheSerialHistogram) {
  struct Case {
    const char *what;
    std::function<std::uint32_t(std::uint32_t)> hitsAt;
    std::uint32_t hitMax;
  };
  const std::uint32_t limit = denseHistogramLimit;
  const Case cases[] = {
      {"small counts", scattered, 0},
      {"hitMax above the grid's counts", scattered, 5000},
      {"hitMax below them", scattered, 3},
      {"nothing landed", [](std::uint32_t) { return 0u; }, 0},
      // A table of every count up to the dense limit: the threads are fewer than asked.
      {"a count at the dense limit",
       [=](std::uint32_t i) { return i % 100'003 == 7 ? limit - i % 3 : scattered(i); }, 40},
      // Counts above the limit (the same ones in the runs of different threads) and counts
      // between the threads' small tables and the limit.
      {"counts above the dense limit",
       [=](std::uint32_t i) {
         return i % 65'537 == 0  ? limit + 1 + i % 5
                : i % 9'001 == 0 ? 70'000 + i % 4
                                 : scattered(i);
       },
       40},
      // Every filled cell past the threads' tables, as in a last-visit grid repainted.
      {"every count large", [](std::uint32_t i) { return i % 4 ? 0u : 5'000'000 + i / 3; }, 0},
  };
  for (const Case &c : cases) {
    const Grid<depthCell> grid = largeGrid(c.hitsAt);
    for (bool equalize : {true, false}) {
      HitHistogram serial;
      serial.build(grid, c.hitMax, equalize);
      // The census of the grid's cells ranks as the grid does (a poster's windows).
      HitHistogram counted;
      counted.build(hitCensus::of(grid), c.hitMax, equalize);
      expectSameHistogram(serial, counted,
                          std::string(c.what) + (equalize ? ", equalized" : ", plain") +
                              ", from the census");
      for (unsigned threads : {2u, 3u, 8u}) {
        HitHistogram threaded;
        threaded.build(grid, c.hitMax, equalize, threads);
        expectSameHistogram(serial, threaded,
                            std::string(c.what) + (equalize ? ", equalized, " : ", plain, ") +
                                std::to_string(threads) + " threads");
      }
    }
  }
}

TEST(HitHistogram, ACancelledBuildStops) {
  const std::atomic<bool> cancel{true};
  const Grid<depthCell> dense = largeGrid(scattered);
  const Grid<depthCell> sparse = largeGrid([](std::uint32_t i) { return i * 7u; });
  for (const Grid<depthCell> *grid : {&dense, &sparse})
    for (unsigned threads : {1u, 8u}) {
      HitHistogram h;
      EXPECT_THROW(h.build(*grid, 0, true, threads, &cancel), AbortSignal) << threads;
    }
  const std::atomic<bool> running{false};
  HitHistogram h;
  h.build(dense, 0, true, 8, &running);
  EXPECT_GT(h.filledCells, 0u);
}

} // namespace
} // namespace kaleidra
