// The KAM torus driver against a plain reference of its two passes, its progress (also
// on threads), and the ways it ends: no step, max orbit 0, a negative bailout, a step that
// no longer moves r, conversion errors and an overflow of the pixel mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "numbers/number_text.h"
#include "planar_test_support.h"

namespace kaleidra::test {
namespace {

// The torus drawn one point at a time from the formulas, flags tested after each point.
struct torusReference {
  // Set in the plot pass alone: the extent pass leaves the flags untested, so a fault raised there
  // is not recorded here.
  outcomeKind fault = outcomeKind::none;
  float rMax = 0, scale = 0, xOffset = 0, yOffset = 0;
  int orbits = 0, written = 0;
  std::vector<float> cells;

  // The first pass only collects extents and the largest radius, the framing follows from them,
  // and the second pass repeats the same orbits to plot them. A cell ends up holding the radius r
  // of the last orbit that hit it.
  explicit torusReference(const drawRequest &in) {
    const std::uint32_t w = in.geometry.imageWidth, h = in.geometry.imageHeight;
    cells.assign(std::size_t(w) * h, 0.0f);
    const std::uint32_t n = std::uint32_t(textToInteger(in.points));
    const long double theta = textToNumber(in.params[0]);
    // The absolute value makes the sign of max orbit and step irrelevant, while the bailout below
    // keeps its sign. All three are narrowed to single, and the loop bounds and escape tests
    // depend on that rounding.
    const float maxOrbit = float(std::fabs(textToNumber(in.params[1])));
    const float step = float(std::fabs(textToNumber(in.params[2])));
    const float bailout = float(textToNumber(in.params[3]));
    const long double cs = std::cos(theta), sn = std::sin(theta);
    // Starting from 0 keeps the origin inside the frame even when the whole orbit lies to one side
    // of it.
    float maxX = 0, minX = 0, maxY = 0, minY = 0;
    // Runs one orbit of up to n steps from x = y = r / 3. It returns true both when the steps run
    // out and when a point passes the bailout; that point is not handed to `use`. False means that
    // `use` asked to stop, which ends the whole pass.
    auto orbit = [&](float r, auto use) {
      long double x = r / 3.0L, y = r / 3.0L;
      for (std::uint32_t j = 0; j < n; ++j) {
        long double u = x * x - y;
        long double nx = x * cs + u * sn, ny = x * sn - u * cs;
        if (std::fabs(nx) > bailout || std::fabs(ny) > bailout) return true;
        x = nx;
        y = ny;
        if (!use(x, y)) return false;
      }
      return true;
    };
    // r is kept in single and rounded after every addition, so the radii drift exactly as the
    // expected ones must. Without the test for step > 0 a zero step would stay at r = 0 forever.
    for (float r = 0; r <= maxOrbit && step > 0; r = float((long double)r + step)) {
      ++orbits;
      orbit(r, [&](long double x, long double y) {
        // Set by points that stay within the bailout, so an orbit that escapes on its first step
        // does not raise the maximum.
        if (r > rMax) rMax = r;
        if (x > maxX)
          maxX = float(x);
        else if (x < minX)
          minX = float(x);
        if (y > maxY)
          maxY = float(y);
        else if (y < minY)
          minY = float(y);
        return true;
      });
    }
    scale = in.geometry.imageScale, xOffset = in.geometry.xOffset, yOffset = in.geometry.yOffset;
    long double dx = (long double)maxX - minX, dy = (long double)maxY - minY;
    // Scaling dx by h / w expresses the width in units of the height, so the tighter side decides.
    // On 40 by 40 pixels an extent of 4 by 2 gives 40 / 4 = 10, with no margin. An empty extent
    // takes scale 1 instead of dividing by 0.
    if (in.autoResize)
      scale = std::max(dx, dy) == 0 ? 1.0f : float(h / std::max(dx * ((long double)h / w), dy));
    if (in.autoResize || in.autoCenter) {
      xOffset = float(((long double)maxX + minX) / 2);
      yOffset = float(((long double)maxY + minY) / 2);
    }
    // Flags are sticky, so whatever the extent pass and the framing raised must go before the plot
    // pass tests them point by point.
    std::feclearexcept(FE_ALL_EXCEPT);
    for (float r = 0; r <= maxOrbit && step > 0; r = float((long double)r + step)) {
      bool ok = orbit(r, [&](long double x, long double y) {
        // The narrowing to single is what raises the overflow, so the flags are tested before px
        // and py are used as indices. y is subtracted because row 0 is the top of the image.
        float px = float((x - xOffset) * scale + w / 2.0L);
        float py = float(h / 2.0L - (y - yOffset) * scale);
        if (std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID)) {
          fault = faultOf(std::fetestexcept(FE_ALL_EXCEPT));
          return false;
        }
        if (px >= 0 && px < float(w) && py >= 0 && py < float(h)) {
          cells[std::size_t(std::floor(py)) * w + std::size_t(std::floor(px))] = r;
          ++written;
        }
        return true;
      });
      // Leaves both loops at the first fault but keeps the cells plotted up to then, which the
      // overflow test compares.
      if (!ok) return;
    }
  }
};

class KamDriver : public DriverTest {
protected:
  void SetUp() override {
    DriverTest::SetUp();
    select(procedureIndexOf("KAMTorus1"));
  }
};

TEST_F(KamDriver, DefaultsMatchTheReference) {
  const torusReference expected(request);
  ASSERT_GT(expected.written, 100);
  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(outcome.geometry.imageScale, expected.scale);
  EXPECT_EQ(outcome.geometry.xOffset, expected.xOffset);
  EXPECT_EQ(outcome.geometry.yOffset, expected.yOffset);
  // Set by the last orbit that kept a point. The following check, above 4.9, makes sure the outer
  // orbits near r = 5 took part.
  EXPECT_EQ(outcome.buffers.maxValue, expected.rMax);
  EXPECT_GT(outcome.buffers.maxValue, 4.9f);
  EXPECT_EQ(gridCells(), expected.cells);

  // With N = 100 every count rounds down to 0, and every orbit of both passes shows it.
  EXPECT_EQ(progress.labels, std::vector<std::string>(2 * expected.orbits, "0"));

  const auto first = gridCells();
  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(gridCells(), first);
}

TEST_F(KamDriver, CountsRunOverBothPasses) {
  request.points = "4000";
  // Each pass covers half of the 4000 points, so r = 0.75 stands for 1500 and shows as 1,000 in
  // the first pass and, from 3500, as 3,000 in the second.
  request.params[1] = "1";
  request.params[2] = "0.25"; // orbits r = 0, 0.25, 0.5, 0.75, 1
  ASSERT_EQ(draw(), outcomeKind::none);
  // Round(r * 2000) less its thousands remainder, then the same plus 2000.
  EXPECT_EQ(progress.labels, (std::vector<std::string>{"0", "0", "1,000", "1,000", "2,000", "2,000",
                                                       "2,000", "3,000", "3,000", "4,000"}));
}

TEST_F(KamDriver, ThreadsShowTheSerialCountsOfTheExtentPass) {
  struct threadCase {
    const char *what;
    const char *points, *maxOrbit, *step;
    outcomeKind ending;
    std::size_t extentReports; // one per orbit: every count is a multiple of 1,000
  };
  // 5.00 / 0.020 gives 250 steps, hence 251 radii with r = 0. In the second case r takes 0, 1e38,
  // 2e38 and 3e38; the next sum, 4e38, exceeds the largest single of about 3.4e38.
  const threadCase cases[] = {
      {"the defaults, 251 orbits", "20000", "5.00", "0.020", outcomeKind::none, 251},
      {"r overflows after 4 orbits", "300000", "3.4e38", "1e38", outcomeKind::overflow, 4},
  };
  for (const threadCase &c : cases) {
    request.points = c.points;
    request.params[1] = c.maxOrbit;
    request.params[2] = c.step;
    request.threads = 1;
    progress = {};
    ASSERT_EQ(draw(), c.ending) << c.what;
    // A copy, because `progress` is reset before every threaded draw.
    const std::vector<std::string> serial = progress.labels;
    ASSERT_GE(serial.size(), c.extentReports) << c.what;
    for (int threads : {3, 8}) {
      request.threads = threads;
      progress = {};
      EXPECT_EQ(draw(), c.ending) << c.what;
      const std::vector<std::string> &shown = progress.labels;
      ASSERT_GE(shown.size(), c.extentReports) << c.what;
      // Threads must repeat the serial labels one for one during the extent pass. After it the
      // number of labels may differ, as long as the last one agrees and the counts do not go
      // backwards.
      EXPECT_TRUE(std::equal(serial.begin(), serial.begin() + c.extentReports, shown.begin()))
          << c.what << ", " << threads << " threads";
      EXPECT_EQ(shown.back(), serial.back()) << c.what << ", " << threads << " threads";
      std::vector<unsigned long> counts;
      for (std::string label : shown) {
        // std::stoul stops at a comma and would read "1,000" as 1.
        std::erase(label, ',');
        counts.push_back(std::stoul(label));
      }
      EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end())) << c.what;
    }
  }
}

TEST_F(KamDriver, StepZeroRunsNoOrbit) {
  request.params[2] = "0.0";
  // A scale other than 1 shows that the draw replaced it with the value for an empty extent.
  request.geometry.imageScale = 3;
  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(outcome.geometry.imageScale, 1.0f);
  EXPECT_EQ(outcome.geometry.xOffset, 0.0f);
  EXPECT_EQ(outcome.buffers.maxValue, 0.0f);
  EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
  EXPECT_TRUE(progress.labels.empty());
}

TEST_F(KamDriver, MaxOrbitZeroIsAnInvalidOperation) {
  // In the map itself r = 0 runs one orbit that rests at the origin without a fault, so the
  // failure expected here does not come from the torus formulas.
  request.params[1] = "0";
  EXPECT_EQ(draw(), outcomeKind::invalid);
  EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
}

TEST_F(KamDriver, ANegativeBailoutUsesNoPoint) {
  // Every absolute value exceeds -1.5, so each orbit escapes on its first step. That is a valid,
  // empty picture and not an error.
  request.params[3] = "-1.5";
  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(outcome.buffers.maxValue, 0.0f);
  EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
}

TEST_F(KamDriver, AStepThatNoLongerMovesRFails) {
  request.points = "0";
  request.params[1] = "1e9";
  // Singles above 2^24 are 2 apart, so 16777216 + 1 rounds back to 16777216 and r would never
  // reach 1e9. With 0 points the orbits themselves cost nothing.
  request.params[2] = "1"; // r sticks at 2^24 after some 16 million orbits
  EXPECT_EQ(runDraw([&] { runDriver(request, outcome, drawContext{}); }), outcomeKind::iteration);
}

TEST_F(KamDriver, ConversionErrorsBeforeAndAfterTheBuffer) {
  auto previous = std::make_shared<Grid<float>>();
  // A size unlike the image's 40 rows tells the old grid from a new one. The count of points fails
  // while the old grid is still published, the bailout text after a new one has taken its place.
  previous->create(2, 3);
  outcome.buffers.valueGrid = previous;
  request.points = "-1";
  EXPECT_EQ(draw(), outcomeKind::conversion);
  EXPECT_EQ(outcome.buffers.valueGrid, previous);

  request.points = "100";
  request.params[3] = "wide";
  EXPECT_EQ(draw(), outcomeKind::conversion);
  EXPECT_EQ(grid().rows(), 40u);
  EXPECT_EQ(previous->rows(), 2u);
}

TEST_F(KamDriver, AValueBeyondTheSingleRangeOverflows) {
  request.params[1] = "1e39";
  // This text would be a conversion error if it were reached, so the overflow shows that max orbit
  // is narrowed to single before the step is read.
  request.params[2] = "not read";
  EXPECT_EQ(draw(), outcomeKind::overflow);
}

TEST_F(KamDriver, AnOverflowingPixelStopsThePlot) {
  request.autoResize = request.autoCenter = false;
  request.geometry.imageScale = 1e38f;
  // At scale 1e38 a coordinate some 3.4 away from the offset already leaves the single range; the
  // bailout of 10 lets such points through to the mapping.
  request.params[3] = "10";
  const torusReference expected(request);
  ASSERT_EQ(expected.fault, outcomeKind::overflow);
  EXPECT_EQ(draw(), outcomeKind::overflow);
  EXPECT_EQ(gridCells(), expected.cells);
}

} // namespace
} // namespace kaleidra::test
