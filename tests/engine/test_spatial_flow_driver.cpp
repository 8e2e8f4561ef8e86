// The spatial flow driver: the picture's orientation, repeatability, the failure kinds and
// what the depth grid holds when a draw stops early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/spatial_flow_draw.h"
#include "numbers/errors.h"
#include "test_spatial_support.h"

namespace kaleidra {
namespace {

using testing::SpatialDrawTest;

const int lorenzTwoLobeRow = procedureIndexOf("twolobe1"),
          lorenzThreeLobeRow = procedureIndexOf("threelobe1"),
          lorenzFourLobeRow = procedureIndexOf("fourlobe1"),
          rosslerRow = procedureIndexOf("Rossler1");

class SpatialFlowDriver : public SpatialDrawTest {
protected:
  void useRossler(const std::string &points) {
    useRow(rosslerRow, {"0.0", "1.18", "0.20", "0.2", "5.7", "0.040"}, points);
  }
  // The flow driver with a test flow in place of the row's.
  template <class Flow> void drawWith() {
    startOutcome();
    spatialFlowDriverOf<Flow>(request, outcome, drawContext{&cancel, nullptr});
  }
  template <class Flow> void drawClassicWith() {
    startOutcome();
    classicFlowDriverOf<Flow>(request, outcome, drawContext{&cancel, nullptr});
  }
};

// Test flows: the orbit jumps to a fixed point.
struct toRightAndUp {
  using real = extended;
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    x = 2, y = 1, z = 0.5L;
    check();
  }
};
struct toOrbitZAxis {
  using real = extended;
  flowCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    x = 0, y = 0, z = 1;
    check();
  }
};

TEST_F(SpatialFlowDriver, UnrotatedViewShowsXToTheRightAndYUp) {
  useRow(lorenzTwoLobeRow, {"0.0", "0.0", "4.0", "11", "1.0", "0.020"}, "50");
  drawWith<toRightAndUp>();
  // Extents 0 ... 2 by 0 ... 1: scale 0.9 * 64 / 2 = 28.8 about (1, 0.5), so the point lies
  // at (60.8, 17.6): right of and above the middle.
  const depthCell expected{50, 0};
  for (std::size_t r = 0; r < 64; ++r)
    for (std::size_t c = 0; c < 64; ++c)
      if (r == 17 && c == 60)
        EXPECT_EQ(depthGrid()[r][c], expected);
      else
        ASSERT_EQ(std::uint32_t{depthGrid()[r][c].hits}, 0u) << r << ' ' << c;
  EXPECT_EQ(outcome.buffers.maxValue, 50.0f);
}

TEST_F(SpatialFlowDriver, PhiOfAQuarterTurnPointsTheOrbitZAxisUp) {
  useRow(lorenzTwoLobeRow, {"0.0", "1.5707963", "4.0", "11", "1.0", "0.020"}, "3");
  drawWith<toOrbitZAxis>();
  // Seen from phi = pi/2, (0, 0, 1) is the point (0, 1): the top middle of the frame.
  EXPECT_EQ(std::uint32_t{depthGrid()[3][32].hits}, 3u);
  EXPECT_EQ(filledCells(), 1u);
}

// The orbit walks steadily to the right: its first 10000 steps are only the start of it.
template <class Real> struct walkingRight {
  using real = Real;
  basicFlowCoefficients<Real> k;
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    x = x + 1;
    check();
    y = y + 0, z = z + 0;
  }
};

// The original flows fit the frame to their first 10000 plotted steps, the classic flows
// to all of them.
TEST_F(SpatialFlowDriver, ClassicFlowsFrameTheirWholeOrbit) {
  useRow(lorenzTwoLobeRow, {"0.0", "0.0", "4.0", "11", "1.0", "0.020"}, "30000");
  auto lastAndFirstColumn = [&] {
    std::uint32_t last = 0;
    std::size_t firstColumn = 64;
    for (std::size_t c = 0; c < 64; ++c)
      for (std::size_t r = 0; r < 64; ++r)
        if (const std::uint32_t h = depthGrid()[r][c].hits; h != 0) {
          last = std::max(last, h);
          firstColumn = std::min(firstColumn, c);
        }
    return std::pair{last, firstColumn};
  };
  drawWith<walkingRight<extended>>();
  EXPECT_LT(lastAndFirstColumn().first, 11000u) << "the rest walks out of the frame";

  drawClassicWith<walkingRight<double>>();
  const auto [last, firstColumn] = lastAndFirstColumn();
  EXPECT_EQ(last, 30000u);
  // Steps 1002 ... 31001 after the transient, in the box 0 ... 31001 (it holds the
  // origin) by 0 ... 1: 0.9 * 64 / 31001 pixels a unit about 15500.5, so the first point
  // lies 5.06 pixels in.
  EXPECT_EQ(firstColumn, 5u);
  EXPECT_FLOAT_EQ(outcome.geometry.imageScale, 0.9f * 64 / 31001);
}

// The classic flows turn their double points by a matrix: the same view as the polar form
// the original flows use, up to rounding.
TEST(ViewMatrix, TurnsAsThePolarRotationDoes) {
  struct turnCase {
    float t, p;
    double x, y, z;
  } cases[] = {{0, 0, 2, 1, 0.5},
               {0, -1.5707963f, 0, 0, 1},
               {-0.4f, -1.2f, 3, -2, 7},
               {2.5f, 0.7f, -1e3, 4, 0.25},
               {-3.1f, 3.1f, 0, -5, -6}};
  for (const turnCase &c : cases) {
    float x = float(c.x), y = float(c.y), z = float(c.z);
    rotatePointWith(x, y, z, c.t, c.p, uncheckedOps{});
    const projectedPoint q = viewMatrix::of({c.t, c.p}).turn(c.x, c.y, c.z, uncheckedOps{});
    const double size = std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
    EXPECT_NEAR(q.x, x, 1e-6 * size) << c.t << ' ' << c.p;
    EXPECT_NEAR(q.y, y, 1e-6 * size) << c.t << ' ' << c.p;
    EXPECT_NEAR(q.z, z, 1e-6 * size) << c.t << ' ' << c.p;
  }
}

TEST_F(SpatialFlowDriver, SameParametersGiveTheSameImage) {
  useRossler("30000");
  draw();
  const auto first = cells();
  const imageGeometry fitted = outcome.geometry;
  request.geometry.imageScale = request.geometry.xOffset = request.geometry.yOffset = 0;
  draw();
  EXPECT_EQ(cells(), first);
  EXPECT_EQ(outcome.geometry.imageScale, fitted.imageScale);
  EXPECT_EQ(outcome.geometry.xOffset, fitted.xOffset);
  EXPECT_EQ(outcome.geometry.yOffset, fitted.yOffset);
  std::uint32_t last = 0;
  for (const depthCell &c : first) last = std::max(last, std::uint32_t{c.hits});
  EXPECT_EQ(last, 30000u) << "the last point of an attractor lies in the frame";
  EXPECT_GT(filledCells(), 200u);
}

TEST_F(SpatialFlowDriver, NoPointsLeaveAnEmptyGridButStillFitTheView) {
  useRossler("0");
  request.geometry.imageScale = 5;
  draw();
  EXPECT_EQ(filledCells(), 0u);
  EXPECT_EQ(depthGrid().rows(), 64u);
  EXPECT_EQ(depthGrid().columns(), 64u);
  EXPECT_EQ(outcome.buffers.maxValue, 0.0f);
  EXPECT_NE(outcome.geometry.imageScale, 5.0f);
}

TEST_F(SpatialFlowDriver, GeometryIsKeptWithoutAutoResizeAndAutoCenter) {
  useRossler("1000");
  request.autoResize = request.autoCenter = false;
  request.geometry.imageScale = 2.5f;
  request.geometry.xOffset = -1;
  request.geometry.yOffset = 3;
  draw();
  EXPECT_EQ(outcome.geometry.imageScale, 2.5f);
  EXPECT_EQ(outcome.geometry.xOffset, -1.0f);
  EXPECT_EQ(outcome.geometry.yOffset, 3.0f);
}

// Each failure comes from the arithmetic or the texts of a real draw.
TEST_F(SpatialFlowDriver, FailureKinds) {
  struct failureCase {
    const char *what;
    int row;
    std::initializer_list<std::string> params;
    const char *points;
    int kind; // 0 conversion, 1 overflow, 2 invalid
  } cases[] = {
      // a = 0, dt = 2 carries (1, 1, 1) to x = y = 0 in one step; the next divides 0 by 0.
      {"four lobe at the axis",
       lorenzFourLobeRow,
       {"0.0", "1.57", "0", "11", "1.0", "2"},
       "100",
       2},
      // The same step with c = 4e4931 also overflows in c z, after the 0/0: the first
      // fault names the failure.
      {"invalid before overflow",
       lorenzFourLobeRow,
       {"0.0", "1.57", "0", "11", "4e4931", "2"},
       "100",
       2},
      // This orbit closes in on the axis until x^2 + y^2 is 0 and the quotients are 0/0.
      {"three lobe at the axis", lorenzThreeLobeRow, {"0.0", "1.57", "1", "0", "1", "1"}, "100", 2},
      {"diverging with a large dt",
       lorenzTwoLobeRow,
       {"0.0", "1.57", "4.0", "11", "1.0", "3"},
       "100",
       1},
      // (1, 1, 1) goes to the fixed point 0, so every depth is 0: the shade divides 0 by 0.
      {"zero depth range", rosslerRow, {"0", "0", "-3", "0", "3", "0.5"}, "10", 2},
      {"dt beyond single", rosslerRow, {"0", "0", "0.2", "0.2", "5.7", "1e39"}, "10", 1},
      {"phi not a number", rosslerRow, {"0", "1.1.8", "0.2", "0.2", "5.7", "0.04"}, "10", 0},
      {"c empty", rosslerRow, {"0", "1.18", "0.2", "0.2", "", "0.04"}, "10", 0},
  };
  for (const failureCase &c : cases) {
    useRow(c.row, c.params, c.points);
    outcome.buffers.maxValue = 77;
    try {
      draw();
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const ConversionError &) {
      EXPECT_EQ(c.kind, 0) << c.what;
    } catch (const OverflowError &) {
      EXPECT_EQ(c.kind, 1) << c.what;
    } catch (const InvalidOpError &) {
      EXPECT_EQ(c.kind, 2) << c.what;
    }
    // The grid was re-created for this draw and nothing was plotted; maxValue is untouched.
    EXPECT_EQ(depthGrid().rows(), 64u) << c.what;
    EXPECT_EQ(filledCells(), 0u) << c.what;
    EXPECT_EQ(outcome.buffers.maxValue, 77.0f) << c.what;
  }
}

TEST_F(SpatialFlowDriver, ZeroDepthRangeWithoutPointsDrawsNothingAndSucceeds) {
  useRow(rosslerRow, {"0", "0", "-3", "0", "3", "0.5"}, "0");
  EXPECT_NO_THROW(draw());
}

TEST_F(SpatialFlowDriver, BadPointsFailBeforeTheGridIsTouched) {
  useRossler("100");
  draw();
  const auto before = cells();
  const std::shared_ptr<const Grid<depthCell>> grid = outcome.buffers.depthGrid;
  for (const char *points : {"", "12x", "-5", "99999999999"}) {
    request.points = points;
    EXPECT_THROW(draw(), ConversionError) << points;
    EXPECT_EQ(outcome.buffers.depthGrid, grid);
    EXPECT_EQ(cells(), before);
  }
}

// The cancel set at report 100000 is noticed at the next report, after point 100001; the
// outcome keeps the partial grid, and the grid of the draw before is left as it was.
TEST_F(SpatialFlowDriver, ACancelKeepsWhatWasPlottedUpToTheNextReport) {
  useRossler("100001");
  draw();
  const auto reference = cells();
  const std::shared_ptr<const Grid<depthCell>> previous = outcome.buffers.depthGrid;

  useRossler("250000");
  testing::cancellingSink sink(cancel);
  EXPECT_THROW(draw(&sink), AbortSignal);
  EXPECT_EQ(cells(), reference);
  EXPECT_NE(outcome.buffers.depthGrid, previous);
  EXPECT_EQ(std::vector<depthCell>(previous->data(), previous->data() + 64 * 64), reference);
}

TEST_F(SpatialFlowDriver, ADrawCancelledBeforeItStartsStopsBeforeItsFirstPoint) {
  // The transient pass looks at the flag first, so no point is plotted.
  useRossler("5000");
  cancel = true;
  EXPECT_THROW(draw(), AbortSignal);
  EXPECT_EQ(filledCells(), 0u);
}

struct countingSink : progressSink {
  std::vector<std::uint32_t> shown;
  void progress(std::uint32_t count) override { shown.push_back(count); }
};

TEST_F(SpatialFlowDriver, ProgressShowsEveryHundredThousandAndTheLastCount) {
  useRossler("250000");
  countingSink sink;
  draw(&sink);
  EXPECT_EQ(sink.shown, (std::vector<std::uint32_t>{100000, 200000, 250000}));
  const auto withSink = cells();
  draw();
  EXPECT_EQ(cells(), withSink) << "a draw without a sink gives the same picture";
}

} // namespace
} // namespace kaleidra
