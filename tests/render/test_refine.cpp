// Refining: batches of independent orbits add to a drawn picture's hit counts in its own
// view, the outcome records the points, the starting counts are never written, and rows
// without counts or a draft step are left alone.
#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "default_picture.h"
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
