// Floating-point faults raised for real, the error each flag raises and their order.
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <new>

#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"

using namespace kaleidra;

namespace {

// Raises floating-point faults at run time and checks which error each becomes. kindOf clears the
// flags, runs a piece of code and lets checkFpFlags throw for what is pending; errorOf then maps
// the exception to one of these values. The flags belong to the thread and outlive a test, so
// tests clear them before they start and after leaving any set.
enum class raised { none, conversion, overflow, zeroDivide, invalid, abort, memory };

// The error the current exception is, by the core's error types.
raised errorOf(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const ConversionError &) {
    return raised::conversion;
  } catch (const OverflowError &) {
    return raised::overflow;
  } catch (const ZeroDivideError &) {
    return raised::zeroDivide;
  } catch (const InvalidOpError &) {
    return raised::invalid;
  } catch (const AbortSignal &) {
    return raised::abort;
  } catch (const std::bad_alloc &) {
    return raised::memory;
  }
}

// Runs f after clearing the flags and returns the error it raised.
template <class F> raised kindOf(F f) {
  clearFpFlags();
  try {
    f();
    // Arithmetic only sets a flag, so the error appears here; textToNumber throws by itself and
    // never gets this far.
    checkFpFlags();
  } catch (...) {
    clearFpFlags();
    return errorOf(std::current_exception());
  }
  return raised::none;
}

// volatile stops the compiler from computing the results in advance, which would raise no flag.
// big * big would be 1e8000, far beyond the long double limit near 1.19e4932.
volatile long double zero = 0, minusOne = -1, big = 1e4000L;

} // namespace

TEST(FpFlags, EachKindRaisedForReal) {
  EXPECT_EQ(kindOf([] { (void)std::log(zero); }), raised::zeroDivide);
  EXPECT_EQ(kindOf([] {
              volatile long double s = big * big;
              (void)s;
            }),
            raised::overflow);
  EXPECT_EQ(kindOf([] { (void)std::sqrt(minusOne); }), raised::invalid);
  EXPECT_EQ(kindOf([] { (void)textToNumber("abc"); }), raised::conversion);
  EXPECT_EQ(kindOf([] {
              volatile long double q = 1.0L / 3.0L;
              (void)q;
            }),
            raised::none);
}

TEST(FpFlags, QuietArithmeticRaisesNothing) {
  clearFpFlags();
  volatile long double tiny = 1e-4940L;
  volatile long double r = tiny / 1e10L + 1.0L / 3.0L; // underflow and inexact only
  (void)r;
  EXPECT_EQ(pendingFpFaults(), 0);
  EXPECT_NO_THROW(checkFpFlags());
}

TEST(FpFlags, OrderOfPrecedence) {
  struct Case {
    int flags;
    raised want;
  };
  // Overflow wins over division by zero, which wins over an invalid operation, whatever else is
  // set.
  for (auto c :
       {Case{FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID, raised::overflow},
        Case{FE_DIVBYZERO | FE_INVALID, raised::zeroDivide},
        Case{FE_INVALID | FE_OVERFLOW, raised::overflow}, Case{FE_INVALID, raised::invalid}}) {
    raised got = raised::none;
    try {
      throwFpFault(c.flags);
    } catch (...) {
      got = errorOf(std::current_exception());
    }
    EXPECT_EQ(got, c.want) << c.flags;
  }
  EXPECT_NO_THROW(throwFpFault(0));
}

TEST(FpFlags, GuardKeepsFlagsOfTheDrawApart) {
  clearFpFlags();
  {
    FpFlagsGuard guard;
    (void)std::log(zero); // as if an event handler faulted
  }
  // The division by zero raised inside the block is gone once the guard is destroyed.
  EXPECT_EQ(pendingFpFaults(), 0);
  (void)std::sqrt(minusOne);
  {
    FpFlagsGuard guard;
    clearFpFlags();
  }
  // The guard works the other way too: the invalid flag set before the block returns, although it
  // was cleared inside.
  EXPECT_EQ(pendingFpFaults(), FE_INVALID);
  clearFpFlags();
}

TEST(FpFlags, ConversionDoesNotLeakFlags) {
  clearFpFlags();
  // Too large a number is refused and too small a one is accepted, but neither may leave a flag
  // for a later check to find.
  EXPECT_THROW(textToNumber("1e9999"), ConversionError);
  (void)textToNumber("1e-9999");
  EXPECT_EQ(pendingFpFaults(), 0);
}
