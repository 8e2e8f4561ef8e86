// Floating-point faults raised for real, their mapping to status texts and its order.
#include <gtest/gtest.h>

#include <cmath>

#include "numbers/number_text.h"
#include "numbers/errors.h"
#include "engine/failure.h"
#include "numbers/fp_flags.h"

using namespace kaleidra;

namespace {

// Runs f after clearing the flags and returns the kind its failure maps to.
template <class F> FailureKind kindOf(F f) {
  clearFpFlags();
  try {
    f();
    checkFpFlags();
  } catch (...) {
    clearFpFlags();
    return classifyFailure(std::current_exception());
  }
  return FailureKind::Other;  // not reached by the cases below
}

volatile long double zero = 0, minusOne = -1, big = 1e4000L;

}  // namespace

TEST(FpFlags, EachKindRaisedForReal) {
  EXPECT_EQ(kindOf([] { (void)std::log(zero); }), FailureKind::ZeroDivide);
  EXPECT_EQ(kindOf([] { volatile long double s = big * big; (void)s; }), FailureKind::Overflow);
  EXPECT_EQ(kindOf([] { (void)std::sqrt(minusOne); }), FailureKind::Other);
  EXPECT_EQ(kindOf([] { (void)textToNumber("abc"); }), FailureKind::Conversion);
  EXPECT_EQ(kindOf([] { throw AbortSignal(); }), FailureKind::Abort);
  EXPECT_EQ(kindOf([] { throw std::bad_alloc(); }), FailureKind::Other);
}

TEST(FpFlags, QuietArithmeticRaisesNothing) {
  clearFpFlags();
  volatile long double tiny = 1e-4940L;
  volatile long double r = tiny / 1e10L + 1.0L / 3.0L;  // underflow and inexact only
  (void)r;
  EXPECT_EQ(pendingFpFaults(), 0);
  EXPECT_NO_THROW(checkFpFlags());
}

TEST(FpFlags, OrderOfPrecedence) {
  struct Case { int flags; FailureKind want; };
  for (auto c : {Case{FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID, FailureKind::Overflow},
                 Case{FE_DIVBYZERO | FE_INVALID, FailureKind::ZeroDivide},
                 Case{FE_INVALID | FE_OVERFLOW, FailureKind::Overflow},
                 Case{FE_INVALID, FailureKind::Other}}) {
    FailureKind got = FailureKind::Conversion;
    try {
      throwFpFault(c.flags);
    } catch (...) {
      got = classifyFailure(std::current_exception());
    }
    EXPECT_EQ(got, c.want) << c.flags;
  }
  EXPECT_NO_THROW(throwFpFault(0));
}

TEST(FpFlags, Messages) {
  EXPECT_EQ(failureMessage(FailureKind::Conversion, false), "Invalid parameter.");
  EXPECT_EQ(failureMessage(FailureKind::Overflow, false), "Overflow.");
  EXPECT_EQ(failureMessage(FailureKind::ZeroDivide, false), "Zero division during iteration.");
  EXPECT_EQ(failureMessage(FailureKind::Abort, true), "Aborted.");
  EXPECT_EQ(failureMessage(FailureKind::Abort, false), "");
  EXPECT_EQ(failureMessage(FailureKind::Other, false), "Unable to complete iteration.");
}

TEST(FpFlags, GuardKeepsFlagsOfTheDrawApart) {
  clearFpFlags();
  {
    FpFlagsGuard guard;
    (void)std::log(zero);  // as if an event handler faulted
  }
  EXPECT_EQ(pendingFpFaults(), 0);
  (void)std::sqrt(minusOne);
  {
    FpFlagsGuard guard;
    clearFpFlags();
  }
  EXPECT_EQ(pendingFpFaults(), FE_INVALID);
  clearFpFlags();
}

TEST(FpFlags, ConversionDoesNotLeakFlags) {
  clearFpFlags();
  EXPECT_THROW(textToNumber("1e9999"), ConversionError);
  (void)textToNumber("1e-9999");
  EXPECT_EQ(pendingFpFaults(), 0);
}
