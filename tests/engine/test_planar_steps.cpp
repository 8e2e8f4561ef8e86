// The five planar step formulas, the sine and cosine that give 0 from 2^63 on, and the
// general real power used by Hopalong and the colour mapping.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>

#include "engine/step_routines.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "numbers/real_math.h"

namespace kaleidra {
namespace {

struct point {
  long double x, y;
};

// Runs one step on private copies of x and y, which the step overwrites through its arguments, and
// returns what it left there. Each call also checks z, so a step that writes the third coordinate
// fails whichever test is using it. d defaults to 0 for the formulas that have no fourth
// coefficient.
point stepOf(stepRoutine step, long double x, long double y, long double a, long double b,
             long double c, long double d = 0) {
  long double z = 12345;
  step(x, y, z, a, b, c, d);
  EXPECT_EQ(z, 12345) << "a planar step must leave z alone";
  return {x, y};
}

TEST(PlanarSteps, MartinWithTheDefaults) {
  // With b = 1 and c = 0 the sine's argument b x - c is just x. The new y must come from the old
  // x: 3.14 - 0.09 = 3.05. A step that stored the new x first would give about 3.16.
  point p = stepOf(martinStep, 0.09L, 0.07L, 3.14L, 1, 0);
  EXPECT_EQ(p.x, 0.07L - std::sin(0.09L));
  EXPECT_EQ(p.y, 3.14L - 0.09L);
  EXPECT_NEAR(double(p.y), 3.05, 1e-15);
}

TEST(PlanarSteps, AtXZeroTheFTermVanishes) {
  // signOf(0) is 0 and multiplies the whole term. Non-zero b and c matter, since at x = 0 the
  // logarithms are taken of |c| and |b| and must stay finite. martinStep is left out because it
  // has no sign factor: its term would be sin(-1).
  for (stepRoutine step : {chipStep, hopalongStep, quadruptwoStep, threeplyStep}) {
    point p = stepOf(step, 0, 0.21L, 9, 8, 1, 0.5L);
    EXPECT_EQ(p.x, 0.21L);
    EXPECT_EQ(p.y, 9.0L);
  }
}

// Each formula as written out, to catch swapped roles of b and c or a wrong order.
TEST(PlanarSteps, FormulasAsWritten) {
  // b and c differ enough to show a swap: b x - c is 0.3475 while c x - b is -1.639.
  const long double x = 0.37L, y = -0.21L, a = 2.5L, b = 1.75L, c = 0.3L;
  auto sq = [](long double v) { return v * v; };
  struct formulaCase {
    stepRoutine step;
    long double expectedX;
  } cases[] = {
      {chipStep, y - signOf(x) * std::cos(sq(std::log(std::fabs(b * x - c)))) *
                         std::atan(sq(std::log(std::fabs(c * x - b))))},
      {quadruptwoStep, y - signOf(x) * std::sin(std::log(std::fabs(b * x - c))) *
                               std::atan(sq(std::log(std::fabs(c * x - b))))},
      {threeplyStep,
       y - signOf(x) * std::fabs(std::sin(x) * std::cos(b) + c - x * std::sin(a + b + c))},
      {martinStep, y - std::sin(b * x - c)},
  };
  for (const formulaCase &t : cases) {
    // The comparison is exact, so the expected expressions must keep the operation order of the
    // steps; an algebraically equal rearrangement may round differently.
    point p = stepOf(t.step, x, y, a, b, c);
    EXPECT_EQ(p.x, t.expectedX);
    EXPECT_EQ(p.y, a - x);
  }
}

TEST(PlanarSteps, HopalongExponents) {
  const long double b = -0.5L, c = 0.4L, y = 0.09L, a = 0.2L;
  for (long double x : {0.55L, -0.55L, 3.0L}) {
    // d is the exponent of this base. The three x give 0.675, 0.125 and 1.9, so both signs of x
    // and bases on either side of 1 occur.
    const long double base = std::fabs(b * x - c);
    EXPECT_EQ(stepOf(hopalongStep, x, y, a, b, c, 0).x, y - signOf(x));
    EXPECT_EQ(stepOf(hopalongStep, x, y, a, b, c, 2).x, y - signOf(x) * (base * base));
    EXPECT_EQ(stepOf(hopalongStep, x, y, a, b, c, 1).x, y - signOf(x) * base);
    const long double root = stepOf(hopalongStep, x, y, a, b, c, 0.5L).x;
    // A fractional exponent need not round like std::sqrt in long double, so the results are
    // compared as doubles. The tolerance is below the spacing of doubles at these values, so both
    // must round to the same one.
    EXPECT_NEAR(double(root), double(y - signOf(x) * std::sqrt(base)), 1e-17);
  }
}

TEST(PlanarSteps, ALogarithmOfZeroRaisesZeroDivision) {
  struct zeroCase {
    stepRoutine step;
    long double x, b, c, d;
  } cases[] = {
      {chipStep, 0.5L, 2, 1, 0},       // b x = c
      {chipStep, 0.5L, 1, 2, 0},       // c x = b
      {quadruptwoStep, 0.5L, 2, 1, 0}, // b x = c
      {hopalongStep, 0.5L, 2, 1, -0.5L}, {hopalongStep, 0.5L, 2, 1, -3},
  };
  // The inputs are exact in binary, so the difference is truly 0: 2 * 0.5 - 1.
  for (const zeroCase &t : cases) {
    // Floating-point flags are sticky; without clearing them, one case could pass on the flag of
    // the case before.
    std::feclearexcept(FE_ALL_EXCEPT);
    stepOf(t.step, t.x, 0.1L, 1, t.b, t.c, t.d);
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    // The logarithm of 0 is an infinity, and std::sin or std::cos of an infinity raises
    // FE_INVALID. This holds only if the step's sine and cosine accept infinite arguments quietly.
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_OVERFLOW));
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  stepOf(hopalongStep, 0.5L, 0.1L, 1, 2, 1, 0.5L); // 0 to a positive power is 0
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW));
}

TEST(RealMath, SineAndCosineGiveZeroFrom2To63) {
  const long double limit = 9223372036854775808.0L;
  // The neighbour of 2^63 toward 0 pins the limit as inclusive: 2^63 itself gives 0, the value
  // just below still gives the ordinary sine.
  const long double below = std::nextafter(limit, 0.0L);
  for (long double v : {limit, -limit, 2 * limit, (long double)INFINITY}) {
    EXPECT_EQ(safeSin(v), 0.0L);
    EXPECT_EQ(safeCos(v), 0.0L);
  }
  for (long double v : {below, -below, 0.0L, 1.0L, -7.63L}) {
    EXPECT_EQ(safeSin(v), std::sin(v));
    EXPECT_EQ(safeCos(v), std::cos(v));
  }
}

// Both at once in double: the same bits and flags as sine and cosine apart, wherever the
// reduction of the argument takes another path.
TEST(RealMath, SineAndCosineTogetherGiveTheBitsOfEach) {
  const double limit = 9223372036854775808.0;
  for (double v :
       {0.0, -0.0, 1e-310, 0.5, -2.2, 0.7853981633974483, 3.141592653589793, 1e5, -3.4e9, 1e22,
        std::nextafter(limit, 0.0), limit, -limit, 1e300, double(INFINITY), double(NAN)}) {
    std::feclearexcept(FE_ALL_EXCEPT);
    // Read anew for each, so that the compiler cannot join the two calls into one.
    volatile double argument = v;
    const double s = safeSin(double(argument)), c = safeCos(double(argument));
    // Saved before the flags are cleared, so that the joint call is judged by its own flags alone.
    const int apart = std::fetestexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO);
    std::feclearexcept(FE_ALL_EXCEPT);
    double both[2];
    safeSinCos(v, both[0], both[1]);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_OVERFLOW | FE_DIVBYZERO), apart) << v;
    // Bits are compared because == would reject equal NaNs and accept 0.0 for -0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(both[0]), std::bit_cast<std::uint64_t>(s)) << v;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(both[1]), std::bit_cast<std::uint64_t>(c)) << v;
  }
}

TEST(RealMath, GeneralPower) {
  struct powerCase {
    long double base, exponent, expected;
  } cases[] = {
      {0, 0, 1},      {5, 0, 1},   {0, 2, 0},     {0, 0.5L, 0}, {3, 5, 243},
      {2, -2, 0.25L}, {-2, 3, -8}, {1, 1e10L, 1}, {4, 0.5L, 2}, {0.5L, 40, 0x1p-40L},
  };
  for (const powerCase &t : cases)
    EXPECT_EQ(realPower(t.base, t.exponent, uncheckedOps{}), t.expected)
        << t.base << " ^ " << t.exponent;

  // Unlike uncheckedOps, which returns infinity for this same power further down, checkedOps
  // throws. The flags are cleared around each call so that none carries over into the next check
  // or test.
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_THROW(realPower(1.5L, 2147483647, checkedOps{}), OverflowError);
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_THROW(realPower(0, -2, checkedOps{}), ZeroDivideError);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// base^n as written: n - 1 multiplications from the left.
long double literalPower(long double base, std::uint32_t n) {
  // With n = 0 the loop does not run and the result is base, not 1, so callers must pass n of at
  // least 1.
  long double w = base;
  for (std::uint32_t k = 1; k < n; ++k) w *= base;
  return w;
}

TEST(RealMath, WholeNumberPowersMultiplyOneFactorAtATime) {
  // Squaring rounds differently: 1.1^4 is ((1.1 * 1.1) * 1.1) * 1.1, not (1.1^2)^2.
  const long double v = 1.1L;
  EXPECT_EQ(realPower(v, 4, uncheckedOps{}), ((v * v) * v) * v);
  bool differsFromSquaring = false;
  for (long double base : {1.1L, 0.7L, -1.3L, 3.14159L, 0.999L, 1.0001L})
    for (std::uint32_t n = 1; n <= 40; ++n) {
      const long double literal = literalPower(base, n);
      ASSERT_EQ(realPower(base, n, uncheckedOps{}), literal) << base << " ^ " << n;
      // A negative exponent is one division after the full product; multiplying by 1 / base each
      // time would round differently.
      EXPECT_EQ(realPower(base, -static_cast<long double>(n), uncheckedOps{}), 1 / literal)
          << base << " ^ -" << n;
      differsFromSquaring |= literal != squaredPower(base, n, uncheckedOps{});
    }
  // Guards the test itself: if squaring agreed for every base and n, the equalities above would
  // not show which method was used.
  EXPECT_TRUE(differsFromSquaring);
}

TEST(RealMath, AProductThatNoLongerChangesEndsTheLoopWithTheSameResultAndFlags) {
  struct stopCase {
    long double base;
    std::int32_t n;
  } cases[] = {
      {1, 2147483647},    {-0.0L, 2147483646}, {0.5L, 1000000}, {2, 100000},
      {1.5L, 2147483647}, {-3, 99999},         {0.999L, 60000}, {1e-300L, 3},
      {-0.0L, 7},         {-0.0L, 8},          {-0.5L, 100001}, {-0.5L, 100000},
  };
  // The negative bases check that stopping early keeps the sign. Powers of -0.0 alternate between
  // -0 and +0, which compare equal, so a stop on == alone could freeze the wrong one: exponent 7
  // must give -0 and 8 must give +0.
  for (const stopCase &t : cases) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const long double got = integerPower(t.base, t.n, uncheckedOps{});
    // Read before literalPower runs, since that loop raises flags of its own.
    const int flags = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    std::feclearexcept(FE_ALL_EXCEPT);
    // The literal loop, where a test can afford it.
    if (t.n <= 1000000) {
      const long double want = literalPower(t.base, std::uint32_t(t.n));
      EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), flags) << t.base;
      if (std::isnan(want))
        EXPECT_TRUE(std::isnan(got)) << t.base;
      else
        EXPECT_EQ(got, want) << t.base << " ^ " << t.n;
      // EXPECT_EQ treats -0 and +0 as equal, so the sign needs its own check.
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << t.base << " ^ " << t.n;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
  }
  // This and the checks below cover the three cases whose exponents are too large for the literal
  // loop.
  EXPECT_EQ(realPower(1, 2147483647, uncheckedOps{}), 1);
  EXPECT_FALSE(std::signbit(integerPower(-0.0L, 2147483646, uncheckedOps{})));
  EXPECT_EQ(realPower(-0.0L, 7, uncheckedOps{}), 0) << "0 to a positive power is 0";
  EXPECT_EQ(realPower(1.5L, 2147483647, uncheckedOps{}),
            std::numeric_limits<long double>::infinity());
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(RealMath, BeyondTwoToTheSixteenFactorsTheRestIsSquared) {
  // -1 never settles, so the loop runs to its limit; the rest goes by squaring.
  EXPECT_EQ(realPower(-1, 2147483647, uncheckedOps{}), -1);
  EXPECT_EQ(realPower(-1, 2147483646, uncheckedOps{}), 1);
  EXPECT_EQ(realPower(-1, -2147483647, uncheckedOps{}), -1);
  // A base that keeps changing the product for more than 2^16 factors: 2^16 factors one at
  // a time, then the product times base^(n - 2^16) squared.
  const long double base = 1 + 0x1p-40L;
  const std::uint32_t n = 200000;
  // Each factor adds about 2^-40, far above the rounding step near 1, so the product never
  // settles. After 2^16 factors w is about 1 + 2^-24, and 200000 - 65536 = 134464 factors remain
  // for squaring.
  const long double w = literalPower(base, literalPowerFactors);
  ASSERT_NE(w * base, w);
  EXPECT_EQ(realPower(base, n, uncheckedOps{}),
            w * squaredPower(base, n - literalPowerFactors, uncheckedOps{}));
  // Up to the limit it is still the literal loop.
  EXPECT_EQ(realPower(base, literalPowerFactors, uncheckedOps{}), w);
}

TEST(RealMath, AFaultOfTheCheckedPowerIsTheFirstFaultingProduct) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // The product passes 1e4000 at the fourth factor and overflows at the fifth, as the long double
  // range ends near 1e4932.
  EXPECT_THROW(realPower(1e1000L, 5, checkedOps{}), OverflowError);
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_THROW(realPower(0, -3, checkedOps{}), ZeroDivideError);
  std::feclearexcept(FE_ALL_EXCEPT);
  // The exact result, 1e-7000, is below the smallest long double and becomes 0.
  EXPECT_NO_THROW(realPower(1e-1000L, 7, checkedOps{})) << "an underflow is no fault";
  std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace
} // namespace kaleidra
