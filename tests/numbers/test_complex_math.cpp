// Complex arithmetic: exact products, powers by repeated multiplication, no scaling.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "numbers/complex_math.h"
#include "numbers/fp_flags.h"

using namespace kaleidra;

// Checks complex arithmetic on long double values, mostly with exact equality, so a change in the
// order of operations can fail a test even when the result is mathematically the same. The last
// test also covers the overflow flag and clears it before and after.
TEST(ComplexMath, ProductWithConjugateIsReal) {
  complexNumber z{0.3L, -1.7L};
  complexNumber p = cMul(z, cConj(z));
  EXPECT_EQ(p.im, 0.0L);
  EXPECT_EQ(p.re, z.re * z.re + z.im * z.im);
}

TEST(ComplexMath, Powers) {
  complexNumber z{0.6L, 0.8L};
  complexNumber one = cPow(z, 1);
  EXPECT_EQ(one.re, z.re);
  EXPECT_EQ(one.im, z.im);
  // Exponent 0 gives 1 for every base tried, zero included.
  for (complexNumber w : {z, complexNumber{0, 0}}) {
    complexNumber p = cPow(w, 0);
    EXPECT_EQ(p.re, 1.0L);
    EXPECT_EQ(p.im, 0.0L);
  }
  // z^5 rounds exactly like four multiplications from the left.
  complexNumber expect = z;
  // Repeated squaring would use fewer products but could round differently.
  for (int i = 0; i < 4; ++i) expect = cMul(expect, z);
  complexNumber got = cPow(z, 5);
  EXPECT_EQ(got.re, expect.re);
  EXPECT_EQ(got.im, expect.im);
  // A negative exponent gives no reciprocal: -2 returns z unchanged, just as 1 does.
  complexNumber negative = cPow(z, -2);
  EXPECT_EQ(negative.re, z.re);
  EXPECT_EQ(negative.im, z.im);
  EXPECT_EQ(cPow(cI(), 2).re, -1.0L);
}

TEST(ComplexMath, SumsAndScales) {
  complexNumber s = cAdd({1, 2}, {3, -5});
  EXPECT_EQ(s.re, 4);
  EXPECT_EQ(s.im, -3);
  complexNumber r = cAddReal({1, 2}, 0.5L);
  EXPECT_EQ(r.re, 1.5L);
  EXPECT_EQ(r.im, 2);
  complexNumber k = cScale({1, -2}, 3);
  EXPECT_EQ(k.re, 3);
  EXPECT_EQ(k.im, -6);
}

TEST(ComplexMath, Abs) {
  EXPECT_EQ(cAbs({0, 0}), 0.0L);
  EXPECT_EQ(cAbs({3, 4}), 5.0L);
  clearFpFlags();
  // volatile keeps the overflow at run time, where it sets the flag.
  volatile long double huge = 1e3000L;
  EXPECT_TRUE(std::isinf(cAbs({huge, huge})));
  EXPECT_TRUE(pendingFpFaults() & FE_OVERFLOW);
  clearFpFlags();
}
