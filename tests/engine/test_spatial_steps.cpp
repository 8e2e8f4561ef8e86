// The flow and map steps against their formulas written out plainly, and the faults the
// three- and four-lobe flows raise at x = y = 0.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <random>

#include "engine/ProcUnit1.h"
#include "engine/fp_flags.h"

namespace kaleidra {
namespace {

struct point {
  double x, y, z;
};
using reference = std::function<point(point, double, double, double, double)>;

struct stepCase {
  const char *name;
  stepRoutine step;
  reference formula;
};

point euler(point s, double dt, double dx, double dy, double dz) {
  return {s.x + dt * dx, s.y + dt * dy, s.z + dt * dz};
}

const stepCase flowCases[] = {
    {"two lobe", lorenzTwoLobeStep,
     [](point s, double a, double b, double c, double dt) {
       return euler(s, dt, a * (s.y - s.x), s.x * (b - s.z) - s.y, s.x * s.y - c * s.z);
     }},
    {"three lobe", lorenzThreeLobeStep,
     [](point s, double a, double b, double c, double dt) {
       const double x = s.x, y = s.y, z = s.z, r = std::hypot(x, y);
       const double dx = ((x * x - y * y) * (1 - a) + 2 * x * y * (a + b - z)) / (3 * r) +
                         (-(a + 1) * x + (a - b + z) * y) / 3;
       const double dy = ((x * x - y * y) * (a + b - z) + 2 * x * y * (a - 1)) / (3 * r) +
                         ((b - a - z) * x - (a + 1) * y) / 3;
       const double dz = (3 * x * x * y - y * y * y) / 2 - c * z;
       return euler(s, dt, dx, dy, dz);
     }},
    {"four lobe", lorenzFourLobeStep,
     [](point s, double a, double b, double c, double dt) {
       const double x = s.x, y = s.y, z = s.z, d = 2 * (x * x + y * y);
       const double dx = (-a * x * x * x + (2 * a + b - z) * x * x * y + (a - 2) * x * y * y +
                          (z - b) * y * y * y) /
                         d;
       const double dy = ((b - z) * x * x * x + (a - 2) * x * x * y + (z - 2 * a - b) * x * y * y -
                          a * y * y * y) /
                         d;
       const double dz = 2 * x * x * x * y - 2 * x * y * y * y - c * z;
       return euler(s, dt, dx, dy, dz);
     }},
    {"one lobe", lorenzOneLobeStep,
     [](point s, double a, double b, double c, double dt) {
       const double x = s.x, y = s.y, z = s.z, r = std::hypot(x, y);
       const double dx = -(a + 1) * x + (a - b) * y + (1 - a) * r + y * z;
       const double dy = (b - a) * x - (a + 1) * y + (a + b) * r - x * z - r * z;
       return euler(s, dt, dx, dy, y / 2 - c * z);
     }},
    {"Rossler", rosslerStep,
     [](point s, double a, double b, double c, double dt) {
       return euler(s, dt, -(s.y + s.z), s.x + a * s.y, b + s.x * s.z - c * s.z);
     }},
};

const stepCase mapCases[] = {
    {"Latoocarfian", latoocarfianStep,
     [](point s, double a, double b, double c, double d) {
       return point{std::sin(b * s.y) + c * std::sin(b * s.x),
                    std::sin(a * s.x) + d * std::sin(a * s.y), std::sin(s.x)};
     }},
    {"mutation alpha", mutationAlphaStep,
     [](point s, double a, double b, double c, double) {
       return point{
           std::sin(b * s.y) + std::pow(std::sin(b * s.x), 2) + std::pow(std::sin(b * s.x), 3),
           std::sin(a * s.x) + std::pow(std::sin(a * s.y), 2) + std::pow(std::sin(c * s.y), 3),
           std::sin(s.x)};
     }},
    {"mutation beta", mutationBetaStep,
     [](point s, double a, double b, double, double) {
       return point{std::sin(b * s.y) + std::pow(std::sin(b * s.x), 2),
                    std::sin(a * s.x) + std::pow(std::sin(a * s.y), 2), std::sin(s.x)};
     }},
    {"mutation gamma", mutationGammaStep,
     [](point s, double a, double b, double, double) {
       return point{std::fabs(std::sin(b * s.y)) + std::pow(std::sin(b * s.x), 2),
                    std::fabs(std::sin(a * s.x)) + std::pow(std::sin(a * s.y), 2), std::sin(s.x)};
     }},
    {"Pickover", pickoverStep,
     [](point s, double a, double b, double c, double d) {
       return point{std::sin(a * s.y) - s.z * std::cos(b * s.x),
                    s.z * std::sin(c * s.x) - std::cos(d * s.y), std::sin(s.x)};
     }},
};

void expectMatches(const stepCase &c, double coefficientRange, double dRange) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-3, 3),
      coefficient(-coefficientRange, coefficientRange), last(-dRange, dRange);
  for (int k = 0; k < 2000; ++k) {
    const point s{coordinate(random), coordinate(random), coordinate(random)};
    const double a = coefficient(random), b = coefficient(random), cc = coefficient(random),
                 d = last(random);
    const point want = c.formula(s, a, b, cc, d);
    long double x = s.x, y = s.y, z = s.z;
    c.step(x, y, z, a, b, cc, d);
    const double tolerance = 1e-9 * (1 + std::fabs(want.x) + std::fabs(want.y) + std::fabs(want.z));
    ASSERT_NEAR(double(x), want.x, tolerance) << c.name;
    ASSERT_NEAR(double(y), want.y, tolerance) << c.name;
    ASSERT_NEAR(double(z), want.z, tolerance) << c.name;
  }
}

TEST(SpatialSteps, FlowsFollowTheirDerivativesWithAnEulerStep) {
  for (const stepCase &c : flowCases) expectMatches(c, 12, 0.05);
}

TEST(SpatialSteps, MapsFollowTheirFormulas) {
  for (const stepCase &c : mapCases) expectMatches(c, 3, 3);
}

TEST(SpatialSteps, ThreeAndFourLobeFlowsAtTheAxisAreInvalid) {
  struct axisCase {
    stepRoutine step;
    bool faults;
  } cases[] = {{lorenzThreeLobeStep, true},
               {lorenzFourLobeStep, true},
               {lorenzTwoLobeStep, false},
               {lorenzOneLobeStep, false},
               {rosslerStep, false}};
  for (const axisCase &c : cases) {
    clearFpFlags();
    long double x = 0, y = 0, z = 2;
    c.step(x, y, z, 4, 11, 1, 0.02L);
    EXPECT_EQ(pendingFpFaults(), c.faults ? FE_INVALID : 0);
  }
  clearFpFlags();
}

} // namespace
} // namespace kaleidra
