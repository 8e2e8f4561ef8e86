// The elementary functions of the orbit formulas as this program defines them (sine and
// cosine that give 0 from 2^63 on, the general real power), and the two ways of checking
// the floating-point flags that a formula is run with.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

// The exact draw's number type (the x87 80-bit format here). Every formula is a template
// over its number type: extended for the exact draws of the original procedures, double
// for drafts, the search's measures and the classic procedures' exact draws.
using extended = long double;

// A field's extended value in a formula's number type: beyond the range of double it is an
// overflow, as the first operation on it is in extended.
template <std::floating_point Real> Real formulaValue(long double value) {
  if constexpr (!std::is_same_v<Real, extended>) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<Real>::max())
      throw OverflowError();
  }
  return static_cast<Real>(value);
}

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

// A draft's or a measure's unchecked form: a type of its own, so that its instantiations
// (which may be built with freedoms the exact draw must not take) never stand in for an
// exact draw's at link time.
struct draftOps {
  template <class... T> void operator()(T...) const {}
};

// The type a formula computes an argument of type T in: a single value (an angle, a
// coefficient held in single) is widened to extended, as every formula of the original
// procedures widens it; double and extended stay as they are.
template <std::floating_point T>
using formulaReal = std::conditional_t<std::is_same_v<T, float>, extended, T>;

// The sign: -1, 0 or +1, and 0 for a NaN; inline, for the step formulas.
template <std::floating_point T> inline formulaReal<T> signOf(T value) {
  using Real = formulaReal<T>;
  const Real x = value;
  // Without a branch, so that lanes of a draft stay vector code.
  return Real(int(x > 0) - int(x < 0));
}
// A whole number is taken as an extended value, as the numeric helpers take it.
template <std::integral Whole> inline long double signOf(Whole x) {
  return signOf(static_cast<long double>(x));
}

inline constexpr long double trigArgumentLimit = 9223372036854775808.0L; // 2^63

template <std::floating_point T> inline formulaReal<T> safeSin(T value) {
  using Real = formulaReal<T>;
  const Real x = value;
  return std::fabs(x) >= Real(trigArgumentLimit) ? Real(0) : std::sin(x);
}
template <std::floating_point T> inline formulaReal<T> safeCos(T value) {
  using Real = formulaReal<T>;
  const Real x = value;
  return std::fabs(x) >= Real(trigArgumentLimit) ? Real(0) : std::cos(x);
}
// Both of one argument. In double one call of the C library's sincos, which gives the same
// bits as its sin and cos (it runs their code) at about the cost of one of them.
template <std::floating_point T>
inline void safeSinCos(T value, formulaReal<T> &sine, formulaReal<T> &cosine) {
  using Real = formulaReal<T>;
  const Real x = value;
  if (std::fabs(x) >= Real(trigArgumentLimit)) {
    sine = cosine = 0;
  } else if constexpr (std::is_same_v<Real, double>) {
    ::sincos(x, &sine, &cosine);
  } else {
    sine = std::sin(x);
    cosine = std::cos(x);
  }
}

// Factors that integerPower multiplies one at a time before it squares instead.
inline constexpr std::uint32_t literalPowerFactors = 1u << 16;

// base^m by square and multiply over the bits of m from the lowest (no squaring after the
// last bit).
template <std::floating_point Real, class Check>
Real squaredPower(Real base, std::uint32_t m, Check check) {
  Real result = 1, square = base;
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
template <std::floating_point Real, class Check>
Real integerPower(Real base, std::int32_t n, Check check) {
  if (n == 0) return 1;
  const std::uint32_t m =
      n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  Real w = base;
  std::uint32_t factors = 1;
  for (; factors < m && factors < literalPowerFactors; ++factors) {
    if (std::isnan(w)) break;
    const Real next = w * base;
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
// stalls the pipeline. In double, which draws none of the original procedures, two forms
// are as fast as a draft wants them: the exponent 1/2 a square root (within an ulp of the
// general form), and a whole exponent of 1 ... 16 a plain product (the same value as the
// integral form, whose early stop only saves time).
template <std::floating_point Real> struct basicRealExponent {
  enum kind { zero, integral, general, squareRoot, product };
  Real value = 0;
  kind form = zero;
  std::int32_t n = 0;

  static basicRealExponent of(Real exponent) {
    basicRealExponent e;
    e.value = exponent;
    if (exponent == 0)
      e.form = zero;
    else if (exponent == std::trunc(exponent) && std::fabs(exponent) <= Real(2147483647.0L)) {
      e.form =
          !std::is_same_v<Real, extended> && exponent > 0 && exponent <= 16 ? product : integral;
      e.n = static_cast<std::int32_t>(exponent);
    } else if (!std::is_same_v<Real, extended> && exponent == Real(0.5))
      e.form = squareRoot;
    else
      e.form = general;
    return e;
  }

  template <class Check> Real power(Real base, Check check) const {
    if (form == zero) return 1;
    if (base == 0 && value > 0) return 0;
    if (form == integral) return integerPower(base, n, check);
    if (form == squareRoot) return std::sqrt(base);
    if (form == product) {
      Real w = base;
      for (std::int32_t i = 1; i < n; ++i) w *= base;
      return w;
    }
    Real l = std::log(base);
    check(l);
    l = value * l;
    check(l);
    l = std::exp(l);
    check(l);
    return l;
  }
};

using realExponent = basicRealExponent<extended>;

template <class Check> long double realPower(long double base, long double exponent, Check check) {
  return realExponent::of(exponent).power(base, check);
}

} // namespace kaleidra
