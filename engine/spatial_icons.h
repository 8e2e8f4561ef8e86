// The two symmetric icon maps, built from the complex operations in the order they are
// defined, each operation that can fault followed by check(): one text serves the
// unchecked hot loop and the replay that names the first fault.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "numbers/complex_math.h"
#include "numbers/errors.h"

namespace kaleidra {

struct iconCoefficients {
  long double alpha = 0, beta = 0, gamma = 0, lambda = 0;
  long double omega = 0; // Icon only
  long double delta = 0; // Icon 2 only
  // The exponents n, n - 1 and n p, formed without wrapping, so that a negative
  // product never turns into a huge positive one (a negative exponent returns the base).
  std::int64_t n = 1, nMinus1 = 0, np = 1;
  // A degree near 2^31 costs billions of multiplications a point: the powers look at the
  // draw's cancel flag between stretches of them (nullptr: never cancelled).
  const std::atomic<bool> *cancel = nullptr;
};

namespace iconOps {

template <class Check> inline complexNumber mul(complexNumber u, complexNumber v, Check check) {
  long double s = u.re * v.re;
  check();
  long double t = u.im * v.im;
  check();
  const long double re = s - t;
  check();
  s = u.re * v.im;
  check();
  t = u.im * v.re;
  check();
  const long double im = s + t;
  check();
  return {re, im};
}

template <class Check> inline complexNumber scale(complexNumber z, long double x, Check check) {
  const long double re = x * z.re;
  check();
  const long double im = x * z.im;
  check();
  return {re, im};
}

template <class Check> inline complexNumber add(complexNumber u, complexNumber v, Check check) {
  const long double re = u.re + v.re;
  check();
  const long double im = u.im + v.im;
  check();
  return {re, im};
}

template <class Check> inline complexNumber addReal(complexNumber z, long double x, Check check) {
  const long double re = z.re + x;
  check();
  return {re, z.im};
}

template <class Check> inline long double abs(complexNumber z, Check check) {
  const long double s = z.re * z.re;
  check();
  const long double t = z.im * z.im;
  check();
  const long double sum = s + t;
  check();
  return std::sqrt(sum);
}

// Multiplications between two looks at the cancel flag: well under a millisecond.
inline constexpr std::int64_t powerCancelStride = 1 << 16;

// The multiplications of a power longer than one stretch, looking at the flag between
// stretches; kept out of line so that the usual small degree's loop stays as it was.
template <class Check>
[[gnu::noinline]] complexNumber longPower(complexNumber z, std::int64_t n,
                                          const std::atomic<bool> *cancel, Check check) {
  complexNumber w = z;
  for (std::int64_t left = n - 1; left > 0;) {
    const std::int64_t stretch = std::min(left, powerCancelStride);
    for (std::int64_t i = 0; i < stretch; ++i) w = mul(w, z, check);
    left -= stretch;
    if (left > 0 && cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
  }
  return w;
}

// z^n by n - 1 repeated multiplications; 1 for n = 0; z itself for n < 0.
template <class Check>
inline complexNumber power(complexNumber z, std::int64_t n, const std::atomic<bool> *cancel,
                           Check check) {
  if (n == 0) return {1.0L, 0.0L};
  if (n > powerCancelStride) [[unlikely]]
    return longPower(z, n, cancel, check);
  complexNumber w = z;
  for (std::int64_t i = 1; i < n; ++i) w = mul(w, z, check);
  return w;
}

// Steps 1 to 4 shared by both maps: u = lambda + alpha |z|^2 + beta Re(z^n).
template <class Check>
inline complexNumber iconBase(complexNumber z, const iconCoefficients &k, Check check) {
  complexNumber u = mul(z, cConj(z), check);
  u = scale(u, k.alpha, check);
  u = addReal(u, k.lambda, check);
  const complexNumber w = power(z, k.n, k.cancel, check);
  const long double b = k.beta * w.re;
  check();
  return addReal(u, b, check);
}

// Steps 6 to 8 shared by both maps: u z + gamma conj(z)^(n-1).
template <class Check>
inline complexNumber iconFinish(complexNumber z, complexNumber u, const iconCoefficients &k,
                                Check check) {
  u = mul(z, u, check);
  const complexNumber w = power(cConj(z), k.nMinus1, k.cancel, check);
  return add(u, scale(w, k.gamma, check), check);
}

} // namespace iconOps

struct fieldValues;

// Fields: alpha, beta, gamma, lambda, omega, degree.
struct iconMap {
  iconCoefficients k;
  static iconCoefficients coefficientsOf(const fieldValues &v);
  template <class Check> complexNumber step(complexNumber z, Check check) const {
    complexNumber u = iconOps::iconBase(z, k, check);
    u = iconOps::add(u, iconOps::scale(cI(), k.omega, check), check);
    return iconOps::iconFinish(z, u, k, check);
  }
};

// Fields: alpha, beta, gamma, delta, lambda, degree, p.
struct icon2Map {
  iconCoefficients k;
  static iconCoefficients coefficientsOf(const fieldValues &v);
  template <class Check> complexNumber step(complexNumber z, Check check) const {
    complexNumber u = iconOps::iconBase(z, k, check);
    const long double m = iconOps::abs(z, check);
    const long double inverse = 1 / m;
    check();
    complexNumber v = iconOps::scale(z, inverse, check);
    v = iconOps::power(v, k.np, k.cancel, check);
    long double t = k.delta * v.re;
    check();
    t = t * m;
    check();
    u = iconOps::addReal(u, t, check);
    return iconOps::iconFinish(z, u, k, check);
  }
};

// The coefficients of one draw or one call; n and p as the user gave them.
inline iconCoefficients iconCoefficientsOf(long double alpha, long double beta, long double gamma,
                                           long double lambda, long double omega, long double delta,
                                           std::int32_t n, std::int32_t p) {
  iconCoefficients k;
  k.alpha = alpha;
  k.beta = beta;
  k.gamma = gamma;
  k.lambda = lambda;
  k.omega = omega;
  k.delta = delta;
  k.n = n;
  k.nMinus1 = std::int64_t(n) - 1;
  k.np = std::int64_t(n) * p;
  return k;
}

} // namespace kaleidra
