// The flow and map steps against their formulas written out plainly, and the faults the
// three- and four-lobe flows raise at x = y = 0.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <functional>
#include <random>

#include "engine/step_routines.h"
#include "numbers/fp_flags.h"

namespace kaleidra {
namespace {

struct point {
  double x, y, z;
};
using reference = std::function<point(point, double, double, double, double)>;

// Pairs a step, which overwrites its coordinates in place, with a formula that returns the new
// point. The fourth number is the time step dt for flows and the coefficient d for maps, so one
// table type and one comparison serve both.
struct stepCase {
  const char *name;
  stepRoutine step;
  reference formula;
};

// The derivatives are all taken at the old point s before any coordinate moves; a step that used
// its new x for y or z would not match.
point euler(point s, double dt, double dx, double dy, double dz) {
  return {s.x + dt * dx, s.y + dt * dy, s.z + dt * dz};
}

const stepCase flowCases[] = {
    {"two lobe", lorenzTwoLobeStep,
     [](point s, double a, double b, double c, double dt) {
       // With a = 4, b = 11, c = 1 and dt = 0.02, the point (1, 1, 1) has the derivatives 0, 9 and
       // 0 and moves to (1, 1.18, 1).
       return euler(s, dt, a * (s.y - s.x), s.x * (b - s.z) - s.y, s.x * s.y - c * s.z);
     }},
    {"three lobe", lorenzThreeLobeStep,
     [](point s, double a, double b, double c, double dt) {
       // The distance r from the z axis divides part of dx and dy, so the formula has no value at
       // x = y = 0. The random coordinates practically never hit that, and the axis has its own
       // test below.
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
       // The common divisor is zero exactly on the z axis, as with r in the three-lobe flow.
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
       // Here r is only multiplied, never divided by, so this flow stays defined on the z axis.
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
       // All three results read the old x and y. An in-place step has to keep the old x until z =
       // sin(x) is formed.
       return point{std::sin(b * s.y) + c * std::sin(b * s.x),
                    std::sin(a * s.x) + d * std::sin(a * s.y), std::sin(s.x)};
     }},
    {"mutation alpha", mutationAlphaStep,
     [](point s, double a, double b, double c, double) {
       // The y term has c inside its cubed sine, where the other sines of y use a; the fourth
       // coefficient is not used.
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
       // The absolute value covers only the first sine of each sum; the other term is a square, so
       // the new x and y lie between 0 and 2.
       return point{std::fabs(std::sin(b * s.y)) + std::pow(std::sin(b * s.x), 2),
                    std::fabs(std::sin(a * s.x)) + std::pow(std::sin(a * s.y), 2), std::sin(s.x)};
     }},
    {"Pickover", pickoverStep,
     [](point s, double a, double b, double c, double d) {
       // Unlike the other maps here, this one feeds the old z back into x and y, so z may be
       // overwritten only after both are formed.
       return point{std::sin(a * s.y) - s.z * std::cos(b * s.x),
                    s.z * std::sin(c * s.x) - std::cos(d * s.y), std::sin(s.x)};
     }},
};

void expectMatches(const stepCase &c, double coefficientRange, double dRange) {
  // The generator is seeded anew in each call, so a case gets the same inputs whatever its place
  // in the table, and a failure can be repeated.
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-3, 3),
      coefficient(-coefficientRange, coefficientRange), last(-dRange, dRange);
  for (int k = 0; k < 2000; ++k) {
    const point s{coordinate(random), coordinate(random), coordinate(random)};
    const double a = coefficient(random), b = coefficient(random), cc = coefficient(random),
                 d = last(random);
    const point want = c.formula(s, a, b, cc, d);
    // The step runs in extended precision and the formula in double, so the results agree only up
    // to the rounding of the formula.
    long double x = s.x, y = s.y, z = s.z;
    c.step(x, y, z, a, b, cc, d);
    // The bound grows with the whole point because large terms can cancel in one coordinate. A
    // wanted point (3, -4, 2) allows 1e-9 * 10 = 1e-8, and near the origin the bound stays at 1e-9
    // or more.
    const double tolerance = 1e-9 * (1 + std::fabs(want.x) + std::fabs(want.y) + std::fabs(want.z));
    // A failed ASSERT leaves only this function, so the calling test still goes on to the next
    // case of its table.
    ASSERT_NEAR(double(x), want.x, tolerance) << c.name;
    ASSERT_NEAR(double(y), want.y, tolerance) << c.name;
    ASSERT_NEAR(double(z), want.z, tolerance) << c.name;
  }
}

TEST(SpatialSteps, FlowsFollowTheirDerivativesWithAnEulerStep) {
  // The time step is drawn from -0.05 ... 0.05, so steps backwards in time are compared too.
  for (const stepCase &c : flowCases) expectMatches(c, 12, 0.05);
}

TEST(SpatialSteps, MapsFollowTheirFormulas) {
  for (const stepCase &c : mapCases) expectMatches(c, 3, 3);
}

// The formulas in extended precision, every product and sum formed from the left as
// written and the powers first (x3 = x x x); the steps must give these bits exactly.
struct lpoint {
  long double x, y, z;
};
using exactReference = lpoint (*)(long double, long double, long double, long double, long double,
                                  long double, long double);

// Each coordinate takes two roundings, first the product with dt and then the sum.
lpoint exactEuler(long double x, long double y, long double z, long double dt, long double dx,
                  long double dy, long double dz) {
  return {x + dt * dx, y + dt * dy, z + dt * dz};
}

// A type of its own, because formulas that passed through double would lose the low bits that are
// compared here.
struct exactCase {
  const char *name;
  stepRoutine step;
  exactReference formula;
};

const exactCase exactCases[] = {
    {"two lobe", lorenzTwoLobeStep,
     [](long double x, long double y, long double z, long double a, long double b, long double c,
        long double dt) {
       return exactEuler(x, y, z, dt, a * (y - x), x * (b - z) - y, x * y - c * z);
     }},
    {"three lobe", lorenzThreeLobeStep,
     [](long double x, long double y, long double z, long double a, long double b, long double c,
        long double dt) {
       // The root of the sum of squares is written out where the table above has hypot, which may
       // round differently in the last bit. For the same reason y3 is y2 * y, not a power
       // function.
       const long double x2 = x * x, y2 = y * y, y3 = y2 * y, r = std::sqrt(x2 + y2);
       const long double dx = ((x2 - y2) * (1 - a) + 2 * x * y * (a + b - z)) / (3 * r) +
                              (-(a + 1) * x + (a - b + z) * y) / 3;
       const long double dy = ((x2 - y2) * (a + b - z) + 2 * x * y * (a - 1)) / (3 * r) +
                              ((b - a - z) * x - (a + 1) * y) / 3;
       return exactEuler(x, y, z, dt, dx, dy, (3 * x2 * y - y3) / 2 - c * z);
     }},
    {"four lobe", lorenzFourLobeStep,
     [](long double x, long double y, long double z, long double a, long double b, long double c,
        long double dt) {
       // The order matters for the last bit: x3 is (x * x) * x, and a term such as (2 * a + b - z)
       // * x2 * y multiplies by x2 before y.
       const long double x2 = x * x, y2 = y * y, x3 = x2 * x, y3 = y2 * y, d = 2 * (x2 + y2);
       const long double dx =
           (-a * x3 + (2 * a + b - z) * x2 * y + (a - 2) * x * y2 + (z - b) * y3) / d;
       const long double dy =
           ((b - z) * x3 + (a - 2) * x2 * y + (z - 2 * a - b) * x * y2 - a * y3) / d;
       return exactEuler(x, y, z, dt, dx, dy, 2 * x3 * y - 2 * x * y3 - c * z);
     }},
    {"one lobe", lorenzOneLobeStep,
     [](long double x, long double y, long double z, long double a, long double b, long double c,
        long double dt) {
       const long double r = std::sqrt(x * x + y * y);
       const long double dx = -(a + 1) * x + (a - b) * y + (1 - a) * r + y * z;
       const long double dy = (b - a) * x - (a + 1) * y + (a + b) * r - x * z - r * z;
       return exactEuler(x, y, z, dt, dx, dy, y / 2 - c * z);
     }},
    {"Rossler", rosslerStep,
     [](long double x, long double y, long double z, long double a, long double b, long double c,
        long double dt) {
       // Read from the left this is (b + x * z) - c * z. The shorter b + z * (x - c) is equal on
       // paper but rounds differently.
       return exactEuler(x, y, z, dt, -(y + z), x + a * y, b + x * z - c * z);
     }},
    {"Latoocarfian", latoocarfianStep,
     [](long double x, long double y, long double, long double a, long double b, long double c,
        long double d) {
       return lpoint{std::sin(b * y) + c * std::sin(b * x), std::sin(a * x) + d * std::sin(a * y),
                     std::sin(x)};
     }},
    {"mutation alpha", mutationAlphaStep,
     [](long double x, long double y, long double, long double a, long double b, long double c,
        long double) {
       // The cube is (sbx * sbx) * sbx with two roundings; std::pow, good enough for the tolerance
       // test, could differ in the last bit.
       const long double sbx = std::sin(b * x), say = std::sin(a * y), scy = std::sin(c * y);
       return lpoint{std::sin(b * y) + sbx * sbx + sbx * sbx * sbx,
                     std::sin(a * x) + say * say + scy * scy * scy, std::sin(x)};
     }},
    {"mutation beta", mutationBetaStep,
     [](long double x, long double y, long double, long double a, long double b, long double,
        long double) {
       const long double sbx = std::sin(b * x), say = std::sin(a * y);
       return lpoint{std::sin(b * y) + sbx * sbx, std::sin(a * x) + say * say, std::sin(x)};
     }},
    {"mutation gamma", mutationGammaStep,
     [](long double x, long double y, long double, long double a, long double b, long double,
        long double) {
       const long double sbx = std::sin(b * x), say = std::sin(a * y);
       return lpoint{std::fabs(std::sin(b * y)) + sbx * sbx, std::fabs(std::sin(a * x)) + say * say,
                     std::sin(x)};
     }},
    {"Pickover", pickoverStep,
     [](long double x, long double y, long double z, long double a, long double b, long double c,
        long double d) {
       return lpoint{std::sin(a * y) - z * std::cos(b * x), z * std::sin(c * x) - std::cos(d * y),
                     std::sin(x)};
     }},
};

TEST(SpatialSteps, EveryStepRoundsAsItsFormulaReadsFromTheLeft) {
  std::mt19937 random(13);
  // The small range feeds the last argument, which is dt for the flows and d for the maps.
  std::uniform_real_distribution<double> coordinate(-3, 3), coefficient(-12, 12), small(0, 0.05);
  for (const exactCase &c : exactCases)
    for (int k = 0; k < 3000; ++k) {
      // Coordinates and coefficients with all 64 bits of the mantissa in use.
      auto full = [&](double v) { return v + (long double)v * 0x1p-60L / 3; };
      // The added v * 2^-60 / 3 is about 3 to 5 units in the last place of a 64-bit mantissa, far
      // below what a double can hold. A step that passed a coordinate through double would drop it
      // and miss the exact comparison.
      const long double x0 = full(coordinate(random)), y0 = full(coordinate(random)),
                        z0 = full(coordinate(random)), a = full(coefficient(random)),
                        b = full(coefficient(random)), cc = full(coefficient(random)),
                        d = full(small(random));
      // The formula gets the untouched start values, since the step overwrites x, y and z.
      const lpoint want = c.formula(x0, y0, z0, a, b, cc, d);
      long double x = x0, y = y0, z = z0;
      c.step(x, y, z, a, b, cc, d);
      // No tolerance here: one differing last bit fails. The loops stand in the test itself, so
      // the first mismatch also ends the remaining cases.
      ASSERT_EQ(x, want.x) << c.name;
      ASSERT_EQ(y, want.y) << c.name;
      ASSERT_EQ(z, want.z) << c.name;
    }
}

// On the z axis the three- and four-lobe quotients are 0/0, which raises the invalid flag and not
// the divide-by-zero flag. The other flows have no such quotient: the two-lobe flow just moves z
// from 2 to 2 - 0.02 * 2 = 1.96.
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
    // The flags are sticky, so without this clear the fault of one flow would be charged to the
    // next.
    clearFpFlags();
    long double x = 0, y = 0, z = 2;
    c.step(x, y, z, 4, 11, 1, 0.02L);
    // The step returns normally and leaves its fault in the flags; the comparison is for equality,
    // so another reported fault beside the invalid one fails as well.
    EXPECT_EQ(pendingFpFaults(), c.faults ? FE_INVALID : 0);
  }
  // Takes away whatever the last case left, so that no later test in the program finds it pending.
  clearFpFlags();
}

} // namespace
} // namespace kaleidra
