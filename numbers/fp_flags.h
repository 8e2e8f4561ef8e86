// Floating-point faults are found from the exception flags rather than by trapping:
// clear them when a draw starts, test them, and turn the raised ones into an error.
#pragma once

#include <cfenv>

namespace kaleidra {

inline constexpr int fpFaultFlags = FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

inline void clearFpFlags() { std::feclearexcept(FE_ALL_EXCEPT); }

// The fault flags raised since the last clear (0 when none).
inline int pendingFpFaults() { return std::fetestexcept(fpFaultFlags); }

// Throws the error of the first raised kind, in the order overflow, division by
// zero, invalid operation; returns when none of them is raised.
void throwFpFault(int flags);

inline void checkFpFlags() {
  if (int f = pendingFpFaults()) throwFpFault(f);
}

// Keeps the flags of a running draw apart from code that runs in the middle of it
// (event processing): the flags are saved on entry and restored on exit.
class FpFlagsGuard {
public:
  FpFlagsGuard() { std::fegetexceptflag(&saved_, FE_ALL_EXCEPT); }
  ~FpFlagsGuard() { std::fesetexceptflag(&saved_, FE_ALL_EXCEPT); }
  FpFlagsGuard(const FpFlagsGuard &) = delete;
  FpFlagsGuard &operator=(const FpFlagsGuard &) = delete;

private:
  std::fexcept_t saved_;
};

}  // namespace kaleidra
