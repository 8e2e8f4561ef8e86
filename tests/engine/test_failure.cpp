// The mapping of a draw's failure to its kind and status text, in the order of the table.
#include <gtest/gtest.h>

#include <exception>
#include <new>

#include "engine/failure.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {
namespace {

// Classifies inside the handler, because std::current_exception is null once no exception is being
// handled. The object is thrown as type E, so pass each error by its own type: a derived one
// passed as its base would be sliced.
template <class E> FailureKind kindOfThrown(E error) {
  try {
    throw error;
  } catch (...) {
    return classifyFailure(std::current_exception());
  }
}

TEST(Failure, EachErrorHasItsKind) {
  EXPECT_EQ(kindOfThrown(ConversionError("x")), FailureKind::Conversion);
  EXPECT_EQ(kindOfThrown(OverflowError()), FailureKind::Overflow);
  EXPECT_EQ(kindOfThrown(ZeroDivideError()), FailureKind::ZeroDivide);
  // An invalid operation has no kind of its own; it shares Other, and so its message, with
  // IterationError.
  EXPECT_EQ(kindOfThrown(InvalidOpError()), FailureKind::Other);
  EXPECT_EQ(kindOfThrown(AbortSignal()), FailureKind::Abort);
  EXPECT_EQ(kindOfThrown(IterationError("x")), FailureKind::Other);
  EXPECT_EQ(kindOfThrown(std::bad_alloc()), FailureKind::OutOfMemory);
}

// When several flags are raised at once, overflow wins over zero division, and zero division over
// invalid.
TEST(Failure, RaisedFlagsMapInTheOrderOfTheTable) {
  struct flagCase {
    int flags;
    FailureKind want;
  } cases[] = {{FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID, FailureKind::Overflow},
               {FE_DIVBYZERO | FE_INVALID, FailureKind::ZeroDivide},
               {FE_INVALID | FE_OVERFLOW, FailureKind::Overflow},
               {FE_INVALID, FailureKind::Other}};
  for (const flagCase &c : cases) {
    // No case expects Conversion, so a throwFpFault that returned without throwing would fail the
    // comparison.
    FailureKind got = FailureKind::Conversion;
    try {
      throwFpFault(c.flags);
    } catch (...) {
      got = classifyFailure(std::current_exception());
    }
    EXPECT_EQ(got, c.want) << c.flags;
  }
}

TEST(Failure, Messages) {
  EXPECT_EQ(failureMessage(FailureKind::Conversion, false), "Invalid parameter.");
  EXPECT_EQ(failureMessage(FailureKind::Overflow, false), "Overflow.");
  EXPECT_EQ(failureMessage(FailureKind::ZeroDivide, false), "Zero division during iteration.");
  EXPECT_EQ(failureMessage(FailureKind::Abort, true), "Aborted.");
  // The second argument decides whether an abort is announced or stays silent with an empty text.
  EXPECT_EQ(failureMessage(FailureKind::Abort, false), "");
  EXPECT_EQ(failureMessage(FailureKind::Other, false), "Unable to complete iteration.");
}

} // namespace
} // namespace kaleidra
