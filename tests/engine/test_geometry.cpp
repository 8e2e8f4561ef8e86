// The automatic fit of scale and centre to measured extents, and the cell of a point in
// a grid of factor k.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "engine/ProcUnit1.h"
#include "numbers/fp_flags.h"
#include "engine/geometry.h"

namespace kaleidra {
namespace {

class Geometry : public ::testing::Test {
protected:
  void SetUp() override {
    imageWidth = 400;
    imageHeight = 200;
    imageScale = 3;
    xOffset = 5;
    yOffset = -5;
    clearFpFlags();
  }
  void TearDown() override {
    imageWidth = imageHeight = 400;
    autoResize = autoCenter = true;
    clearFpFlags();
  }
};

TEST_F(Geometry, FitFollowsTheSwitches) {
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
    SetUp();
    autoResize = t.resize;
    autoCenter = t.center;
    fitGeometry(t.xMax, t.xMin, t.yMax, t.yMin, t.margin);
    EXPECT_EQ(imageScale, t.scale) << t.resize << t.center;
    EXPECT_EQ(xOffset, t.xOff) << t.resize << t.center;
    EXPECT_EQ(yOffset, t.yOff) << t.resize << t.center;
    EXPECT_EQ(pendingFpFaults(), 0);
  }
}

TEST_F(Geometry, AScaleBeyondTheSingleRangeChangesNothing) {
  autoResize = autoCenter = true;
  const float tiny = 1e-40f; // 0.9 * 200 / 1e-40 is far beyond the single range
  fitGeometry(tiny, 0, tiny, 0, 0.9L);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_EQ(imageScale, 3.0f);
  EXPECT_EQ(xOffset, 5.0f);
  EXPECT_EQ(yOffset, -5.0f);
}

TEST_F(Geometry, CellOfAPointInAnOversampledGrid) {
  EXPECT_EQ(cellIndex(10.3f, 4), 41);
  EXPECT_EQ(cellIndex(10.3f, 1), 10);
  EXPECT_EQ(cellIndex(0.0f, 4), 0);
  EXPECT_EQ(cellIndex(399.99997f, 4), 1599);
}

} // namespace
} // namespace kaleidra
