// The symmetric icons: the steps as compositions of the complex operations, the picture's
// orientation and n-fold symmetry, the failure kinds and the buffer a fault leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "engine/spatial_procedures.h"
#include "numbers/complex_math.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "test_spatial_support.h"

namespace kaleidra {
namespace {

using testing::SpatialDrawTest;

// The steps exactly as composed from the complex operations, one operation at a time.
complexNumber composedIcon(complexNumber z, long double alpha, long double beta, long double gamma,
                           long double lambda, long double omega, std::int32_t n) {
  complexNumber u = cMul(z, cConj(z));
  u = cScale(u, alpha);
  u = cAddReal(u, lambda);
  complexNumber w = cPow(z, n);
  u = cAddReal(u, beta * w.re);
  u = cAdd(u, cScale(cI(), omega));
  u = cMul(z, u);
  w = cPow(cConj(z), n - 1);
  return cAdd(u, cScale(w, gamma));
}

complexNumber composedIcon2(complexNumber z, long double alpha, long double beta, long double gamma,
                            long double lambda, long double delta, std::int32_t n, std::int32_t p) {
  complexNumber u = cMul(z, cConj(z));
  u = cScale(u, alpha);
  u = cAddReal(u, lambda);
  complexNumber w = cPow(z, n);
  u = cAddReal(u, beta * w.re);
  complexNumber v = cScale(z, 1 / cAbs(z));
  v = cPow(v, n * p);
  u = cAddReal(u, (delta * v.re) * cAbs(z));
  u = cMul(z, u);
  w = cPow(cConj(z), n - 1);
  return cAdd(u, cScale(w, gamma));
}

bool sameBits(complexNumber a, complexNumber b) {
  return std::memcmp(&a.re, &b.re, 10) == 0 && std::memcmp(&a.im, &b.im, 10) == 0;
}

TEST(IconSteps, AreTheCompositionOfTheComplexOperationsBitForBit) {
  struct coefficients {
    long double alpha, beta, gamma, lambda, fifth;
    std::int32_t n, p;
  } cases[] = {
      {-2.5L, 0, 0.9L, 2.5L, 0, 3, 24},         // "Icon" defaults
      {-1, -0.02L, -0.75L, 1.5L, 0.04L, 3, 24}, // "Icon 2" defaults
      {2, 0.2L, 0.1L, -2.34L, 0.3L, 5, 3},
      {1, -0.1L, 0.167L, -2.08L, -0.2L, 1, 2}, // degree 1: the gamma term is constant
      {1, -0.1L, 0.167L, -2.08L, 0.5L, 0, 2},  // exponent -1 returns its base
      {1, -0.1L, 0.167L, -2.08L, 0.5L, -2, 3}, // negative exponents, likewise
      {1, -0.1L, 0.167L, -2.08L, 0.5L, 4, 0},  // p = 0
      {1, -0.1L, 0.167L, -2.08L, 0.5L, 4, -3},
  };
  std::mt19937 random(5);
  std::uniform_real_distribution<double> part(-1.5, 1.5);
  for (const coefficients &c : cases)
    for (int k = 0; k < 300; ++k) {
      const complexNumber z{part(random), part(random)};
      ASSERT_TRUE(sameBits(iconStep(z, c.alpha, c.beta, c.gamma, c.lambda, c.fifth, c.n, c.p),
                           composedIcon(z, c.alpha, c.beta, c.gamma, c.lambda, c.fifth, c.n)))
          << c.n;
      ASSERT_TRUE(sameBits(icon2Step(z, c.alpha, c.beta, c.gamma, c.lambda, c.fifth, c.n, c.p),
                           composedIcon2(z, c.alpha, c.beta, c.gamma, c.lambda, c.fifth, c.n, c.p)))
          << c.n << ' ' << c.p;
    }
}

TEST(IconSteps, SpecialCases) {
  const complexNumber z{0.3L, -0.4L};
  // Degree 1: conj(z)^0 = 1, so with nothing else the step is the constant gamma.
  const complexNumber g = iconStep(z, 0, 0, 0.7L, 0, 0, 1, 1);
  EXPECT_EQ(g.re, 0.7L);
  EXPECT_EQ(g.im, 0);
  // p = 0: (z/|z|)^0 = 1 and the delta term is delta |z| (here 0.5 * 0.5).
  const complexNumber d = icon2Step(z, 0, 0, 0, 0, 0.5L, 3, 0);
  EXPECT_NEAR(double(d.re), 0.25 * 0.3, 1e-15);
  EXPECT_NEAR(double(d.im), 0.25 * -0.4, 1e-15);
  // For "Icon" 0 is a fixed point without any fault; "Icon 2" divides by |0|.
  clearFpFlags();
  const complexNumber zero = iconStep({0, 0}, -2.5L, 0, 0.9L, 2.5L, 0, 3, 1);
  EXPECT_EQ(zero.re, 0);
  EXPECT_EQ(zero.im, 0);
  EXPECT_EQ(pendingFpFaults(), 0);
  icon2Step({0, 0}, -1, -0.02L, -0.75L, 1.5L, 0.04L, 3, 24);
  EXPECT_TRUE(pendingFpFaults() & FE_DIVBYZERO);
  clearFpFlags();
}

class IconDriver : public SpatialDrawTest {
protected:
  void useIcon(std::initializer_list<std::string> params, const std::string &points) {
    useRow(17, params, points);
  }
  void useIcon2(std::initializer_list<std::string> params, const std::string &points) {
    useRow(18, params, points);
  }

  // Hits summed over n equal sectors about the image position of z = 0.
  std::vector<double> sectorHits(int n) const {
    const imageGeometry &g = outcome.geometry;
    const double ox = g.imageWidth / 2.0 - double(g.xOffset) * g.imageScale;
    const double oy = g.imageHeight / 2.0 + double(g.yOffset) * g.imageScale;
    std::vector<double> sums(static_cast<std::size_t>(n));
    for (std::size_t r = 0; r < depthGrid().rows(); ++r)
      for (std::size_t c = 0; c < depthGrid().columns(); ++c) {
        const double angle = std::atan2(oy - (r + 0.5), (c + 0.5) - ox) + 2 * std::numbers::pi;
        sums[std::size_t(int(angle / (2 * std::numbers::pi / n)) % n)] += depthGrid()[r][c].hits;
      }
    return sums;
  }
};

TEST_F(IconDriver, UnrotatedViewIsTheComplexPlaneWithTheImaginaryAxisUp) {
  // z' = 0.5i z + 1 settles on z = 1 / (1 - 0.5i) = 0.8 + 0.4i. The frame spans 0 ... 0.8
  // by 0 ... 0.4 at scale 0.9 * 64 / 0.8 = 72, so the point lies at (60.8, 17.6).
  useIcon({"0.0", "0.0", "0", "0", "1", "0", "0.5", "1"}, "40");
  draw();
  EXPECT_EQ(std::uint32_t{depthGrid()[17][60].hits}, 40u);
  EXPECT_EQ(std::uint8_t{depthGrid()[17][60].shade}, 0) << "the only depth is the nearest";
  EXPECT_EQ(filledCells(), 1u);
  EXPECT_EQ(outcome.buffers.hitMax, 40u);
}

TEST_F(IconDriver, PictureHasTheDegreesRotationalSymmetry) {
  struct symmetryCase {
    std::initializer_list<std::string> params;
    int n;
  } cases[] = {
      {{"0", "0", "-2.5", "0.0", "0.9", "2.5", "0.0", "3"}, 3},
      {{"0", "0", "1", "-0.1", "0.167", "-2.08", "0.0", "7"}, 7},
      {{"0", "0", "2", "0", "1", "-1.86", "0.1", "4"}, 4},
  };
  // A wide image: a projection that scaled x and y differently would break the symmetry.
  request.geometry.imageWidth = 150;
  request.geometry.imageHeight = 100;
  for (const symmetryCase &c : cases) {
    useIcon(c.params, "400000");
    draw();
    const std::vector<double> sums = sectorHits(c.n);
    double total = 0;
    for (double s : sums) total += s;
    EXPECT_EQ(total, 400000) << "every point lies in the frame";
    for (double s : sums) EXPECT_NEAR(s / total, 1.0 / c.n, 0.01) << c.n;
  }
}

TEST_F(IconDriver, FailureKinds) {
  struct failureCase {
    const char *what;
    bool second;
    std::initializer_list<std::string> params;
    int kind; // 0 conversion, 1 overflow, 2 zero division
  } cases[] = {
      // Every coefficient 0 sends the start to z = 0, and the next step divides by |z|.
      {"Icon 2 at z = 0", true, {"0", "0", "0", "0", "0", "0", "0", "3", "24"}, 2},
      {"escaping orbit", false, {"0", "0", "0", "0", "0", "3", "0", "3"}, 1},
      {"degree not an integer", false, {"0", "0", "-2.5", "0", "0.9", "2.5", "0", "3.0"}, 0},
      {"p not an integer", true, {"0", "0", "-1", "-0.02", "-0.75", "0.04", "1.5", "3", "x"}, 0},
      {"theta beyond single", false, {"1e40", "0", "-2.5", "0", "0.9", "2.5", "0", "3"}, 1},
  };
  for (const failureCase &c : cases) {
    if (c.second)
      useIcon2(c.params, "1000");
    else
      useIcon(c.params, "1000");
    try {
      draw();
      ADD_FAILURE() << c.what << ": no failure";
    } catch (const ConversionError &) {
      EXPECT_EQ(c.kind, 0) << c.what;
    } catch (const OverflowError &) {
      EXPECT_EQ(c.kind, 1) << c.what;
    } catch (const ZeroDivideError &) {
      EXPECT_EQ(c.kind, 2) << c.what;
    }
    EXPECT_EQ(filledCells(), 0u) << c.what;
    EXPECT_EQ(outcome.buffers.hitMax, 0u) << c.what;
  }
  // "Icon" reads no parameter 9.
  useIcon({"0", "0", "-2.5", "0", "0.9", "2.5", "0", "3", "x"}, "1000");
  EXPECT_NO_THROW(draw());
}

// z' = 1.001 z grows until a coordinate leaves the single range, some 82000 points into
// the plot pass. With a tiny scale every point before that lies in the frame.
TEST_F(IconDriver, AFaultLeavesExactlyThePointsBeforeIt) {
  const std::initializer_list<std::string> params = {"0", "0", "0", "0", "0", "1.001", "0", "3"};
  request.autoResize = request.autoCenter = false;
  request.geometry.imageScale = 2e-38f;
  request.geometry.xOffset = request.geometry.yOffset = 0;

  // The first plot point that cannot be held in single, found step by step.
  complexNumber z{0.01L, 0.003L};
  auto next = [](complexNumber v) { return iconStep(v, 0, 0, 0, 1.001L, 0, 3, 1); };
  for (int k = 0; k < 1000; ++k) z = next(z); // the plot pass repeats the extent pass
  std::uint32_t failing = 0;
  for (std::uint32_t i = 1; failing == 0; ++i) {
    const complexNumber w = next(z);
    float x = float(w.re), y = float(w.im), d = float(cAbs(z));
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(d)) rotatePoint(x, y, d, 0, 0);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(d)) failing = i;
    z = w;
  }
  clearFpFlags();
  ASSERT_GT(failing, 50000u);

  useIcon(params, "200000");
  EXPECT_THROW(draw(), OverflowError);
  const auto stopped = cells();
  const std::uint32_t stoppedMax = outcome.buffers.hitMax;
  EXPECT_EQ(totalHits(), failing - 1);

  useIcon(params, std::to_string(failing - 1));
  EXPECT_NO_THROW(draw());
  EXPECT_EQ(cells(), stopped);
  EXPECT_EQ(outcome.buffers.hitMax, stoppedMax);
}

} // namespace
} // namespace kaleidra
