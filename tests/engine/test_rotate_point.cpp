// The viewing rotation against the plain rotation formulas, its axes, and its angles
// beyond 2^63.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/spatial_procedures.h"

namespace kaleidra {
namespace {

struct rotated {
  double x, y, z;
};

// y' = y cos p - z sin p, z' = y sin p + z cos p; x'' = x cos t - z' sin t,
// z'' = x sin t + z' cos t.
rotated plainRotation(double x, double y, double z, double t, double p) {
  const double y1 = y * std::cos(p) - z * std::sin(p);
  const double z1 = y * std::sin(p) + z * std::cos(p);
  return {x * std::cos(t) - z1 * std::sin(t), y1, x * std::sin(t) + z1 * std::cos(t)};
}

TEST(RotatePoint, AgreesWithThePlainFormulasWithinSingleRounding) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> coordinate(-50, 50), angle(-7, 7);
  for (int k = 0; k < 20000; ++k) {
    float x = coordinate(random), y = coordinate(random), z = coordinate(random);
    const float t = angle(random), p = angle(random);
    const rotated want = plainRotation(x, y, z, t, p);
    rotatePoint(x, y, z, t, p);
    // A few single roundings of radii and angles up to 7 on coordinates up to 87.
    const double tolerance = 2e-5 * 90;
    ASSERT_NEAR(x, want.x, tolerance);
    ASSERT_NEAR(y, want.y, tolerance);
    ASSERT_NEAR(z, want.z, tolerance);
  }
}

TEST(RotatePoint, AxesOfTheView) {
  const float halfPi = std::numbers::pi_v<float> / 2;
  struct axisCase {
    float x, y, z, t, p;
    rotated want;
  } cases[] = {
      // No rotation: x to the right, y up, z the depth.
      {1, 0, 0, 0, 0, {1, 0, 0}},
      {0, 1, 0, 0, 0, {0, 1, 0}},
      {0, 0, 1, 0, 0, {0, 0, 1}},
      // phi = pi/2 (p = -phi): the orbit's z axis points up the image.
      {0, 0, 1, 0, -halfPi, {0, 1, 0}},
      {0, 1, 0, 0, -halfPi, {0, 0, -1}},
      // theta = pi/2 (t = -theta) turns x into the depth, away from the viewer.
      {1, 0, 0, -halfPi, 0, {0, 0, -1}},
      {0, 0, 1, -halfPi, 0, {1, 0, 0}},
  };
  for (const axisCase &c : cases) {
    float x = c.x, y = c.y, z = c.z;
    rotatePoint(x, y, z, c.t, c.p);
    EXPECT_NEAR(x, c.want.x, 1e-6) << c.x << ' ' << c.y << ' ' << c.z;
    EXPECT_NEAR(y, c.want.y, 1e-6) << c.x << ' ' << c.y << ' ' << c.z;
    EXPECT_NEAR(z, c.want.z, 1e-6) << c.x << ' ' << c.y << ' ' << c.z;
  }
}

TEST(RotatePoint, TheOriginStaysAndAnAngleFrom2To63HasNeitherSineNorCosine) {
  float x = 0, y = 0, z = 0;
  rotatePoint(x, y, z, 0.3f, 1.2f);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);

  // The first rotation's angle is about 1e19: sine and cosine 0 put y and z at 0; the
  // second rotation then leaves (1, 0) where it is.
  x = 1, y = 2, z = 3;
  rotatePoint(x, y, z, 0, 1e19f);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(z, 0);
}

} // namespace
} // namespace kaleidra
