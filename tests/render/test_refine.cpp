// Refining: batches of independent orbits add to a drawn picture's hit counts in its own
// view, the outcome records the points, the starting counts are never written, and rows
// without counts or a draft step are left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <vector>

#include "default_picture.h"
#include "engine/draft_driver.h"
#include "engine/procedure_registry.h"
#include "render/draw_picture.h"
#include "render/refine.h"

namespace kaleidra {
namespace {

pictureRequest densityRequest(const char *name, bool keepsHitCounts = true) {
  pictureRequest r = defaultPictureRequest(procedureIndexOf(name), "20000", 160, 120, 3);
  r.draw.keepsHitCounts = keepsHitCounts;
  r.coloring.options.density = true;
  return r;
}

std::uint64_t countsIn(const drawBuffers &b) {
  if (b.hitCounts)
    return std::accumulate(b.hitCounts->data(),
                           b.hitCounts->data() + b.hitCounts->rows() * b.hitCounts->columns(),
                           std::uint64_t{0});
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < b.depthGrid->rows() * b.depthGrid->columns(); ++i)
    sum += b.depthGrid->data()[i].hits;
  return sum;
}

TEST(Refine, BatchesAddTheirPointsInTheDrawnView) {
  for (const char *name : {"twolobe1", "Clifford1", "Hopalong1"}) {
    const pictureRequest request = densityRequest(name);
    const pictureResult drawn = drawPicture(request, {});
    ASSERT_FALSE(drawn.failure) << name;
    ASSERT_TRUE(canRefine(request.draw, drawn.outcome)) << name;
    const std::uint64_t before = countsIn(drawn.outcome.buffers);
    drawOutcome outcome = drawn.outcome;
    std::uint64_t seed = 1;
    int batches = 0;
    const std::uint64_t added = refineCounts(
        request.draw, outcome, seed, [](std::uint64_t points) { return points < 30000; }, {},
        [&](const drawOutcome &) { ++batches; }, 10000);
    EXPECT_EQ(added, 30000u) << name;
    EXPECT_EQ(batches, 3) << name;
    EXPECT_EQ(seed, 4u) << name;
    EXPECT_EQ(outcome.refinedPoints, 30000u) << name;
    EXPECT_EQ(outcome.geometry.imageScale, drawn.outcome.geometry.imageScale) << name;
    // Most of the new points land in the picture; the drawn counts are left as they were.
    const std::uint64_t after = countsIn(outcome.buffers);
    EXPECT_GT(after, before + 27000) << name;
    EXPECT_LE(after, before + 30000) << name;
    EXPECT_EQ(countsIn(drawn.outcome.buffers), before) << name;
    // The refined counts paint.
    paintedPicture picture;
    paintBuffers(paintSetup(request, drawn.outcome.coloring, outcome.buffers), picture);
    EXPECT_TRUE(picture.painted) << name;
  }
}

TEST(Refine, AFlowFillsWithoutTheTracksItsOrbitsRunTogether) {
  // Each batch's orbits start a hair apart, so they run one track together for hundreds of
  // steps; counted, that track shows as a line of dots brighter than the cells beside it.
  pictureRequest request = densityRequest("twolobe1");
  request.draw.geometry.imageWidth = request.draw.geometry.imageHeight = 200;
  const pictureResult drawn = drawPicture(request, {});
  ASSERT_FALSE(drawn.failure);
  const drawRequest fixed = refineView(request.draw, drawn.outcome);
  const std::size_t w = fixed.geometry.imageWidth, h = fixed.geometry.imageHeight;
  std::vector<double> sum(w * h, 0.0);
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    const orbitHitCounts batch = independentOrbitHits(fixed, 1000000, seed);
    ASSERT_TRUE(batch.hits);
    ASSERT_EQ(batch.hits->rows() * batch.hits->columns(), sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += batch.hits->data()[i];
    if (seed == 1) {
      // The same counts on one thread as on many.
      drawRequest oneThread = fixed;
      oneThread.threads = 1;
      const orbitHitCounts same = independentOrbitHits(oneThread, 1000000, seed);
      EXPECT_TRUE(
          std::equal(batch.hits->data(), batch.hits->data() + sum.size(), same.hits->data()));
    }
  }
  // Hits in cells far above the mean of their eight neighbours, beyond what chance gives
  // (the tracks of orbits counted while they run together: 1.5e-4 of the hits).
  double total = 0, inPeaks = 0;
  for (std::size_t y = 1; y + 1 < h; ++y)
    for (std::size_t x = 1; x + 1 < w; ++x) {
      double around = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (dx || dy) around += sum[(y + dy) * w + x + dx];
      around /= 8;
      const double here = sum[y * w + x];
      total += here;
      if (here > around + 5 * std::sqrt(around + 1)) inPeaks += here - around;
    }
  ASSERT_GT(total, 3.5e6);
  EXPECT_LT(inPeaks / total, 3e-5);
}

TEST(Refine, ADrawWithoutCountsOrARefineTimeIsLeftAlone) {
  const pictureRequest request = densityRequest("twolobe1", false);
  drawOutcome outcome = drawPicture(request, {}).outcome;
  EXPECT_FALSE(canRefine(request.draw, outcome));
  std::uint64_t seed = 1;
  EXPECT_EQ(refineCounts(request.draw, outcome, seed, [](std::uint64_t) { return true; }), 0u);
  EXPECT_EQ(outcome.refinedPoints, 0u);
  // A draw asked to refine records what it added.
  pictureRequest refined = densityRequest("Clifford1");
  refined.refineSeconds = 0.05;
  const pictureResult result = drawPicture(refined, {});
  ASSERT_FALSE(result.failure);
  EXPECT_GT(result.outcome.refinedPoints, 0u);
  EXPECT_EQ(result.outcome.refinedPoints % refineBatchPoints, 0u);
}

} // namespace
} // namespace kaleidra
