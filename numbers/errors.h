// The kinds of failure the core raises. A draw's failure is mapped to its status
// message in one place (failure.h); everything else reports the error's text.
#pragma once

#include <stdexcept>
#include <string>

namespace kaleidra {

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A text that is not a valid number or integer.
struct ConversionError : Error {
  using Error::Error;
};

// Floating-point faults, detected from the exception flags.
struct OverflowError : Error {
  OverflowError() : Error("Floating point overflow") {}
};
struct ZeroDivideError : Error {
  ZeroDivideError() : Error("Floating point division by zero") {}
};
struct InvalidOpError : Error {
  InvalidOpError() : Error("Invalid floating point operation") {}
};

// The silent abort: raised when a running draw is cancelled.
struct AbortSignal : Error {
  AbortSignal() : Error("Operation aborted") {}
};

// Any other failure of a draw (a procedure without a driver, an orbit that cannot advance).
struct IterationError : Error {
  using Error::Error;
};

// A file that cannot be read or written.
struct FileError : Error {
  using Error::Error;
};

}  // namespace kaleidra
