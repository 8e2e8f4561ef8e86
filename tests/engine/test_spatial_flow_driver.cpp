// The spatial flow driver: the picture's orientation, repeatability, the failure kinds and
// what depthGrid holds when a draw stops early.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "test_spatial_support.h"

namespace kaleidra {
namespace {

using testing::SpatialDrawTest;

class SpatialFlowDriver : public SpatialDrawTest {
protected:
  void useFlow(const std::string &name, stepRoutine step, std::initializer_list<std::string> params,
               const std::string &points) {
    useRow(7, name, spatialFlowDriver, step, params, points);
  }
  void useRossler(const std::string &points) {
    useFlow("Rossler", rosslerStep, {"0.0", "1.18", "0.20", "0.2", "5.7", "0.040"}, points);
  }
};

// Test routines called through the step pointer: the orbit jumps to a fixed point.
void toRightAndUp(long double &x, long double &y, long double &z, long double, long double,
                  long double, long double) {
  x = 2, y = 1, z = 0.5L;
}
void toOrbitZAxis(long double &x, long double &y, long double &z, long double, long double,
                  long double, long double) {
  x = 0, y = 0, z = 1;
}

TEST_F(SpatialFlowDriver, UnrotatedViewShowsXToTheRightAndYUp) {
  useFlow("Lorenz two lobe", toRightAndUp, {"0.0", "0.0", "4.0", "11", "1.0", "0.020"}, "50");
  spatialFlowDriver();
  // Extents 0 ... 2 by 0 ... 1: scale 0.9 * 64 / 2 = 28.8 about (1, 0.5), so the point lies
  // at (60.8, 17.6): right of and above the middle.
  const depthCell expected{50, 0};
  for (std::size_t r = 0; r < 64; ++r)
    for (std::size_t c = 0; c < 64; ++c)
      if (r == 17 && c == 60)
        EXPECT_EQ(depthGrid[r][c], expected);
      else
        ASSERT_EQ(std::uint32_t{depthGrid[r][c].hits}, 0u) << r << ' ' << c;
  EXPECT_EQ(maxValue, 50.0f);
}

TEST_F(SpatialFlowDriver, PhiOfAQuarterTurnPointsTheOrbitZAxisUp) {
  useFlow("Lorenz two lobe", toOrbitZAxis, {"0.0", "1.5707963", "4.0", "11", "1.0", "0.020"}, "3");
  spatialFlowDriver();
  // Seen from phi = pi/2, (0, 0, 1) is the point (0, 1): the top middle of the frame.
  EXPECT_EQ(std::uint32_t{depthGrid[3][32].hits}, 3u);
  EXPECT_EQ(filledCells(), 1u);
}

TEST_F(SpatialFlowDriver, SameParametersGiveTheSameImage) {
  useRossler("30000");
  spatialFlowDriver();
  const auto first = cells();
  const float scale = imageScale, x = xOffset, y = yOffset;
  imageScale = xOffset = yOffset = 0;
  spatialFlowDriver();
  EXPECT_EQ(cells(), first);
  EXPECT_EQ(imageScale, scale);
  EXPECT_EQ(xOffset, x);
  EXPECT_EQ(yOffset, y);
  std::uint32_t last = 0;
  for (const depthCell &c : first) last = std::max(last, std::uint32_t{c.hits});
  EXPECT_EQ(last, 30000u) << "the last point of an attractor lies in the frame";
  EXPECT_GT(filledCells(), 200u);
}

TEST_F(SpatialFlowDriver, NoPointsLeaveAnEmptyGridButStillFitTheView) {
  useRossler("0");
  imageScale = 5;
  spatialFlowDriver();
  EXPECT_EQ(filledCells(), 0u);
  EXPECT_EQ(depthGrid.rows(), 64u);
  EXPECT_EQ(depthGrid.columns(), 64u);
  EXPECT_EQ(maxValue, 0.0f);
  EXPECT_NE(imageScale, 5.0f);
}

TEST_F(SpatialFlowDriver, GeometryIsKeptWithoutAutoResizeAndAutoCenter) {
  useRossler("1000");
  autoResize = autoCenter = false;
  imageScale = 2.5f;
  xOffset = -1;
  yOffset = 3;
  spatialFlowDriver();
  EXPECT_EQ(imageScale, 2.5f);
  EXPECT_EQ(xOffset, -1.0f);
  EXPECT_EQ(yOffset, 3.0f);
}

// Each failure comes from the arithmetic or the texts of a real draw.
TEST_F(SpatialFlowDriver, FailureKinds) {
  struct failureCase {
    const char *what;
    const char *name;
    stepRoutine step;
    std::initializer_list<std::string> params;
    const char *points;
    int kind; // 0 conversion, 1 overflow, 2 invalid
  } cases[] = {
      // a = 0, dt = 2 carries (1, 1, 1) to x = y = 0 in one step; the next divides 0 by 0.
      {"four lobe at the axis",
       "Lorenz four lobe",
       lorenzFourLobeStep,
       {"0.0", "1.57", "0", "11", "1.0", "2"},
       "100",
       2},
      // The same step with c = 4e4931 also overflows in c z, after the 0/0: the first
      // fault names the failure.
      {"invalid before overflow",
       "Lorenz four lobe",
       lorenzFourLobeStep,
       {"0.0", "1.57", "0", "11", "4e4931", "2"},
       "100",
       2},
      // This orbit closes in on the axis until x^2 + y^2 is 0 and the quotients are 0/0.
      {"three lobe at the axis",
       "Lorenz three lobe",
       lorenzThreeLobeStep,
       {"0.0", "1.57", "1", "0", "1", "1"},
       "100",
       2},
      {"diverging with a large dt",
       "Lorenz two lobe",
       lorenzTwoLobeStep,
       {"0.0", "1.57", "4.0", "11", "1.0", "3"},
       "100",
       1},
      // (1, 1, 1) goes to the fixed point 0, so every depth is 0: the shade divides 0 by 0.
      {"zero depth range", "Rossler", rosslerStep, {"0", "0", "-3", "0", "3", "0.5"}, "10", 2},
      {"dt beyond single",
       "Rossler",
       rosslerStep,
       {"0", "0", "0.2", "0.2", "5.7", "1e39"},
       "10",
       1},
      {"phi not a number",
       "Rossler",
       rosslerStep,
       {"0", "1.1.8", "0.2", "0.2", "5.7", "0.04"},
       "10",
       0},
      {"c empty", "Rossler", rosslerStep, {"0", "1.18", "0.2", "0.2", "", "0.04"}, "10", 0},
  };
  for (const failureCase &c : cases) {
    useFlow(c.name, c.step, c.params, c.points);
    maxValue = 77;
    try {
      spatialFlowDriver();
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const ConversionError &) {
      EXPECT_EQ(c.kind, 0) << c.what;
    } catch (const OverflowError &) {
      EXPECT_EQ(c.kind, 1) << c.what;
    } catch (const InvalidOpError &) {
      EXPECT_EQ(c.kind, 2) << c.what;
    }
    // The grid was re-created for this draw and nothing was plotted; maxValue is untouched.
    EXPECT_EQ(depthGrid.rows(), 64u) << c.what;
    EXPECT_EQ(filledCells(), 0u) << c.what;
    EXPECT_EQ(maxValue, 77.0f) << c.what;
  }
}

TEST_F(SpatialFlowDriver, ZeroDepthRangeWithoutPointsDrawsNothingAndSucceeds) {
  useFlow("Rossler", rosslerStep, {"0", "0", "-3", "0", "3", "0.5"}, "0");
  EXPECT_NO_THROW(spatialFlowDriver());
}

TEST_F(SpatialFlowDriver, BadPointsFailBeforeTheGridIsTouched) {
  useRossler("100");
  spatialFlowDriver();
  const auto before = cells();
  const depthCell *data = depthGrid.data();
  for (const char *points : {"", "12x", "-5", "99999999999"}) {
    currentInputs.points = points;
    EXPECT_THROW(spatialFlowDriver(), ConversionError) << points;
    EXPECT_EQ(depthGrid.data(), data);
    EXPECT_EQ(cells(), before);
  }
}

// Called while events run: the user presses "abort" at the first report that lets them.
void pressAbort() { drawState = drawStateKind::aborted; }

// The abort pressed at report 100000 is noticed at the next report, after point 100001.
TEST_F(SpatialFlowDriver, AbortKeepsWhatWasPlottedUpToTheNextReport) {
  useRossler("100001");
  spatialFlowDriver();
  const auto reference = cells();

  useRossler("250000");
  setProgressHooks(nullptr, pressAbort);
  EXPECT_THROW(spatialFlowDriver(), AbortSignal);
  EXPECT_EQ(cells(), reference);
}

TEST_F(SpatialFlowDriver, ADrawThatMustNotRunStopsAfterItsFirstPoint) {
  useRossler("5000");
  drawState = drawStateKind::no;
  EXPECT_THROW(spatialFlowDriver(), AbortSignal);
  EXPECT_EQ(filledCells(), 1u);
  std::uint32_t last = 0;
  for (const depthCell &c : cells()) last = std::max(last, std::uint32_t{c.hits});
  EXPECT_EQ(last, 1u);
}

TEST_F(SpatialFlowDriver, ProgressShowsEveryHundredThousandAndTheLastCount) {
  static std::vector<std::string> shown;
  shown.clear();
  useRossler("250000");
  setProgressHooks([](const std::string &text) { shown.push_back(text); }, nullptr);
  spatialFlowDriver();
  EXPECT_EQ(shown, (std::vector<std::string>{"100,000", "200,000", "250,000"}));

  shown.clear();
  autoRedrawInForce = true;
  spatialFlowDriver();
  EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace kaleidra
