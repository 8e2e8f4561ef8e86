// The two symmetric icon maps, built from the complex operations in the order they are
// defined, each operation that can fault followed by check(): one text, a template over
// the number type, serves the exact draw's unchecked hot loop, the replay that names the
// first fault, and the drafts and measures (double, unchecked).
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "engine/formula_list.h"
#include "numbers/complex_math.h"
#include "numbers/errors.h"
#include "numbers/real_math.h"

namespace kaleidra {

template <class Real> struct basicIconCoefficients {
  Real alpha = 0, beta = 0, gamma = 0, lambda = 0;
  Real omega = 0; // Icon only
  Real delta = 0; // Icon 2 only
  // The exponents n, n - 1 and n p, formed without wrapping, so that a negative
  // product never turns into a huge positive one (a negative exponent returns the base).
  std::int64_t n = 1, nMinus1 = 0, np = 1;
  // A degree near 2^31 costs billions of multiplications a point: the powers look at the
  // draw's cancel flag between stretches of them (nullptr: never cancelled).
  const std::atomic<bool> *cancel = nullptr;
};
using iconCoefficients = basicIconCoefficients<extended>;

namespace iconOps {

template <class Real> inline basicComplex<Real> conj(basicComplex<Real> z) { return {z.re, -z.im}; }

template <class Real, class Check>
inline basicComplex<Real> mul(basicComplex<Real> u, basicComplex<Real> v, Check check) {
  Real s = u.re * v.re;
  check();
  Real t = u.im * v.im;
  check();
  const Real re = s - t;
  check();
  s = u.re * v.im;
  check();
  t = u.im * v.re;
  check();
  const Real im = s + t;
  check();
  return {re, im};
}

template <class Real, class Check>
inline basicComplex<Real> scale(basicComplex<Real> z, Real x, Check check) {
  const Real re = x * z.re;
  check();
  const Real im = x * z.im;
  check();
  return {re, im};
}

template <class Real, class Check>
inline basicComplex<Real> add(basicComplex<Real> u, basicComplex<Real> v, Check check) {
  const Real re = u.re + v.re;
  check();
  const Real im = u.im + v.im;
  check();
  return {re, im};
}

template <class Real, class Check>
inline basicComplex<Real> addReal(basicComplex<Real> z, Real x, Check check) {
  const Real re = z.re + x;
  check();
  return {re, z.im};
}

template <class Real, class Check> inline Real abs(basicComplex<Real> z, Check check) {
  const Real s = z.re * z.re;
  check();
  const Real t = z.im * z.im;
  check();
  const Real sum = s + t;
  check();
  return std::sqrt(sum);
}

// Multiplications between two looks at the cancel flag: well under a millisecond.
inline constexpr std::int64_t powerCancelStride = 1 << 16;

// The multiplications of a power longer than one stretch, looking at the flag between
// stretches; kept out of line so that the usual small degree's loop stays as it was.
template <class Real, class Check>
[[gnu::noinline]] basicComplex<Real> longPower(basicComplex<Real> z, std::int64_t n,
                                               const std::atomic<bool> *cancel, Check check) {
  basicComplex<Real> w = z;
  for (std::int64_t left = n - 1; left > 0;) {
    const std::int64_t stretch = std::min(left, powerCancelStride);
    for (std::int64_t i = 0; i < stretch; ++i) w = mul(w, z, check);
    left -= stretch;
    if (left > 0 && cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
  }
  return w;
}

// z^n by n - 1 repeated multiplications; 1 for n = 0; z itself for n < 0. In double (drafts
// and measures, never an exact icon) a power beyond 32 factors squares instead: a draft of
// a huge degree stays quick, and rounds a little differently.
template <class Real, class Check>
inline basicComplex<Real> power(basicComplex<Real> z, std::int64_t n,
                                const std::atomic<bool> *cancel, Check check) {
  if (n == 0) return {1, 0};
  if constexpr (!std::is_same_v<Real, extended>) {
    if (n > 32) {
      basicComplex<Real> result{1, 0}, square = z;
      for (std::uint64_t m = static_cast<std::uint64_t>(n); m != 0; m >>= 1) {
        if (m & 1) result = mul(result, square, check);
        square = mul(square, square, check);
      }
      return result;
    }
  }
  if (n > powerCancelStride) [[unlikely]]
    return longPower(z, n, cancel, check);
  basicComplex<Real> w = z;
  for (std::int64_t i = 1; i < n; ++i) w = mul(w, z, check);
  return w;
}

// Steps 1 to 4 shared by both maps: u = lambda + alpha |z|^2 + beta Re(z^n).
template <class Real, class Check>
inline basicComplex<Real> iconBase(basicComplex<Real> z, const basicIconCoefficients<Real> &k,
                                   Check check) {
  basicComplex<Real> u = mul(z, conj(z), check);
  u = scale(u, k.alpha, check);
  u = addReal(u, k.lambda, check);
  const basicComplex<Real> w = power(z, k.n, k.cancel, check);
  const Real b = k.beta * w.re;
  check();
  return addReal(u, b, check);
}

// Steps 6 to 8 shared by both maps: u z + gamma conj(z)^(n-1).
template <class Real, class Check>
inline basicComplex<Real> iconFinish(basicComplex<Real> z, basicComplex<Real> u,
                                     const basicIconCoefficients<Real> &k, Check check) {
  u = mul(z, u, check);
  const basicComplex<Real> w = power(conj(z), k.nMinus1, k.cancel, check);
  return add(u, scale(w, k.gamma, check), check);
}

} // namespace iconOps

struct fieldValues;

// Fields: alpha, beta, gamma, lambda, omega, degree.
template <class Real> struct iconMap {
  using real = Real;
  static constexpr bool readsDelta = false;
  static constexpr double draftCost = 25;
  using complex = basicComplex<Real>;
  basicIconCoefficients<Real> k;
  static basicIconCoefficients<Real> coefficientsOf(const fieldValues &v);
  template <class Check> complex step(complex z, Check check) const {
    complex u = iconOps::iconBase(z, k, check);
    u = iconOps::add(u, iconOps::scale(complex{0, 1}, k.omega, check), check);
    return iconOps::iconFinish(z, u, k, check);
  }
};

// Fields: alpha, beta, gamma, delta, lambda, degree, p.
template <class Real> struct icon2Map {
  using real = Real;
  static constexpr bool readsDelta = true;
  static constexpr double draftCost = 80;
  using complex = basicComplex<Real>;
  basicIconCoefficients<Real> k;
  static basicIconCoefficients<Real> coefficientsOf(const fieldValues &v);
  template <class Check> complex step(complex z, Check check) const {
    complex u = iconOps::iconBase(z, k, check);
    const Real m = iconOps::abs(z, check);
    const Real inverse = 1 / m;
    check();
    complex v = iconOps::scale(z, inverse, check);
    v = iconOps::power(v, k.np, k.cancel, check);
    Real t = k.delta * v.re;
    check();
    t = t * m;
    check();
    u = iconOps::addReal(u, t, check);
    return iconOps::iconFinish(z, u, k, check);
  }
};

// The coefficients of one draw or one call; n and p as the user gave them.
template <class Real = extended>
inline basicIconCoefficients<Real>
iconCoefficientsOf(long double alpha, long double beta, long double gamma, long double lambda,
                   long double omega, long double delta, std::int32_t n, std::int32_t p) {
  basicIconCoefficients<Real> k;
  k.alpha = static_cast<Real>(alpha);
  k.beta = static_cast<Real>(beta);
  k.gamma = static_cast<Real>(gamma);
  k.lambda = static_cast<Real>(lambda);
  k.omega = static_cast<Real>(omega);
  k.delta = static_cast<Real>(delta);
  k.n = n;
  k.nMinus1 = std::int64_t(n) - 1;
  k.np = std::int64_t(n) * p;
  return k;
}

// The family's formulas, in the order of their drafts (engine/draft_driver.h). A row names
// one of them; a new formula goes here and into its row. A formula's draftCost is what one
// point of its draft costs on one thread, in nanoseconds (step and placement): a draft
// plans its orbits from it.
using iconFormulas = formulaList<iconMap, icon2Map>;

} // namespace kaleidra
