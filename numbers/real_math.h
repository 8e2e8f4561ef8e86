// The elementary functions of the orbit formulas as this program defines them (sine and
// cosine that give 0 from 2^63 on, the general real power), and the two ways of checking
// the floating-point flags that a formula is run with.
#pragma once

#include <cmath>
#include <cstdint>

#include "numbers/fp_flags.h"

namespace kaleidra {

// A formula is written once and run two ways: unchecked in the hot loop, where the flags
// pile up and are tested once per batch, and checked after every operation when a batch
// that faulted is replayed, so that the first faulting operation names the failure.
// The checked form is handed the operation's result and stores it to a volatile first:
// the compiler treats the flags as invisible, and would otherwise be free to compute the
// result after the test.
struct uncheckedOps {
  template <class... T> void operator()(T...) const {}
};
struct checkedOps {
  template <class... T> void operator()(T... results) const {
    (keep(results), ...);
    checkFpFlags();
  }
  template <class T> static void keep(T result) {
    volatile T computed = result;
    (void)computed;
  }
};

// The sign: -1, 0 or +1, and 0 for a NaN; inline, for the step formulas.
inline long double signOf(long double x) { return x > 0 ? 1.0L : x < 0 ? -1.0L : 0.0L; }

inline constexpr long double trigArgumentLimit = 9223372036854775808.0L; // 2^63

inline long double safeSin(long double x) {
  return std::fabs(x) >= trigArgumentLimit ? 0.0L : std::sin(x);
}
inline long double safeCos(long double x) {
  return std::fabs(x) >= trigArgumentLimit ? 0.0L : std::cos(x);
}

// Factors that integerPower multiplies one at a time before it squares instead.
inline constexpr std::uint32_t literalPowerFactors = 1u << 16;

// base^m by square and multiply over the bits of m from the lowest (no squaring after the
// last bit).
template <class Check> long double squaredPower(long double base, std::uint32_t m, Check check) {
  long double result = 1, square = base;
  while (m != 0) {
    if (m & 1u) {
      result *= square;
      check(result);
    }
    m >>= 1;
    if (m != 0) {
      square *= square;
      check(square);
    }
  }
  return result;
}

// base^n multiplied out one factor at a time, left to right, each product checked; a
// negative n gives 1 over the positive power. Once a product no longer changes (or is not
// a number) every further factor gives it again without raising a flag, so the loop stops
// there; a zero whose sign still turns with each factor is still changing.
template <class Check> long double integerPower(long double base, std::int32_t n, Check check) {
  if (n == 0) return 1;
  const std::uint32_t m =
      n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  long double w = base;
  std::uint32_t factors = 1;
  for (; factors < m && factors < literalPowerFactors; ++factors) {
    if (std::isnan(w)) break;
    const long double next = w * base;
    check(next);
    if (next == w && std::signbit(next) == std::signbit(w)) break;
    w = next;
  }
  if (factors == literalPowerFactors && factors < m) {
    // Beyond 2^16 factors the literal loop would take too long: square for the rest.
    w *= squaredPower(base, m - factors, check);
    check(w);
  }
  if (n < 0) {
    w = 1 / w;
    check(w);
  }
  return w;
}

// An exponent of the general real power, sorted once: 0 gives 1 (also for base 0); an
// integral exponent within 32 bits goes by integerPower; anything else by
// exp(exponent * ln(base)); base 0 with a positive exponent gives 0. Sorting it once
// matters in a loop: the tests for an integral value change the x87 rounding mode, which
// stalls the pipeline.
struct realExponent {
  enum kind { zero, integral, general };
  long double value = 0;
  kind form = zero;
  std::int32_t n = 0;

  static realExponent of(long double exponent) {
    realExponent e;
    e.value = exponent;
    if (exponent == 0)
      e.form = zero;
    else if (exponent == std::trunc(exponent) && std::fabs(exponent) <= 2147483647.0L) {
      e.form = integral;
      e.n = static_cast<std::int32_t>(exponent);
    } else
      e.form = general;
    return e;
  }

  template <class Check> long double power(long double base, Check check) const {
    if (form == zero) return 1;
    if (base == 0 && value > 0) return 0;
    if (form == integral) return integerPower(base, n, check);
    long double l = std::log(base);
    check(l);
    l = value * l;
    check(l);
    l = std::exp(l);
    check(l);
    return l;
  }
};

template <class Check> long double realPower(long double base, long double exponent, Check check) {
  return realExponent::of(exponent).power(base, check);
}

} // namespace kaleidra
