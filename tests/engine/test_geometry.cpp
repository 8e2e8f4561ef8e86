// The automatic fit of scale and centre to measured extents, and the cell of a point in
// a grid of factor k.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "engine/geometry.h"
#include "numbers/fp_flags.h"

namespace kaleidra {
namespace {

imageGeometry startGeometry() {
  imageGeometry g;
  g.imageWidth = 400;
  g.imageHeight = 200;
  g.imageScale = 3;
  g.xOffset = 5;
  g.yOffset = -5;
  return g;
}

TEST(Geometry, FitFollowsTheSwitches) {
  struct fitCase {
    bool resize, center;
    float xMax, xMin, yMax, yMin;
    long double margin;
    float scale, xOff, yOff;
  } cases[] = {
      // dx = 8 counts half on a 400 x 200 image, so dy = 5 decides: 0.9 * 200 / 5.
      {true, true, 6, -2, 1, -4, 0.9L, float(0.9L * 200 / 5), 2, -1.5f},
      // dx = 20 decides: 200 / (20 * 0.5).
      {true, false, 10, -10, 1, 0, 1.0L, 20, 0, 0.5f},
      {true, true, 0, 0, 0, 0, 0.9L, 1, 0, 0}, // nothing measured: scale 1
      {false, true, 6, -2, 1, -4, 0.9L, 3, 2, -1.5f},
      {false, false, 6, -2, 1, -4, 0.9L, 3, 5, -5},
  };
  for (const fitCase &t : cases) {
    clearFpFlags();
    imageGeometry g = startGeometry();
    fitGeometry(g, t.resize, t.center, t.xMax, t.xMin, t.yMax, t.yMin, t.margin);
    EXPECT_EQ(g.imageScale, t.scale) << t.resize << t.center;
    EXPECT_EQ(g.xOffset, t.xOff) << t.resize << t.center;
    EXPECT_EQ(g.yOffset, t.yOff) << t.resize << t.center;
    EXPECT_EQ(g.imageWidth, 400);
    EXPECT_EQ(g.imageHeight, 200);
    EXPECT_EQ(pendingFpFaults(), 0);
  }
}

TEST(Geometry, AScaleBeyondTheSingleRangeChangesNothing) {
  clearFpFlags();
  imageGeometry g = startGeometry();
  const float tiny = 1e-40f; // 0.9 * 200 / 1e-40 is far beyond the single range
  fitGeometry(g, true, true, tiny, 0, tiny, 0, 0.9L);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_EQ(g.imageScale, 3.0f);
  EXPECT_EQ(g.xOffset, 5.0f);
  EXPECT_EQ(g.yOffset, -5.0f);
  clearFpFlags();
}

TEST(Geometry, MappingOfAPointOntoTheImage) {
  imageGeometry g = startGeometry();
  const imageMapping m = imageMapping::of(g);
  // (u - 5) * 3 + 200 and 100 - (v + 5) * 3; the v axis points up.
  EXPECT_EQ(m.x(6), 203.0f);
  EXPECT_EQ(m.y(-4), 97.0f);
  EXPECT_TRUE(m.inside(0, 0));
  EXPECT_FALSE(m.inside(400, 10)) << "the right edge is outside";
  EXPECT_FALSE(m.inside(10, 200)) << "the bottom edge is outside";
}

TEST(Geometry, CellOfAPointInAnOversampledGrid) {
  EXPECT_EQ(cellIndex(10.3f, 4), 41);
  EXPECT_EQ(cellIndex(10.3f, 1), 10);
  EXPECT_EQ(cellIndex(0.0f, 4), 0);
  EXPECT_EQ(cellIndex(399.99997f, 4), 1599);
}

} // namespace
} // namespace kaleidra
