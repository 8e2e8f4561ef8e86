// The five planar maps (x, y) -> (y - F(x), a - x), each written once with a check
// after every operation that can fault, so the same code serves the hot loop (unchecked)
// and the replay of a faulting batch (checked).
#pragma once

#include <cmath>

#include "numbers/real_math.h"

namespace kaleidra {

struct planarCoefficients {
  long double a = 0, b = 0, c = 0, d = 0;
};

// p * x - q, checked after each operation.
template <class Check>
inline long double linearTerm(long double p, long double x, long double q, Check check) {
  long double u = p * x;
  check(u);
  u = u - q;
  check(u);
  return u;
}

// ln |p * x - q|.
template <class Check>
inline long double logOfLinear(long double p, long double x, long double q, Check check) {
  long double u = std::log(std::fabs(linearTerm(p, x, q, check)));
  check(u);
  return u;
}

// arctan((ln |c * x - b|)^2), the second factor of Chip and Quadruptwo.
template <class Check>
inline long double arcTanOfSquaredLog(const planarCoefficients &k, long double x, Check check) {
  long double v = logOfLinear(k.c, x, k.b, check);
  v = v * v;
  check(v);
  return std::atan(v);
}

// (x, y) := (y - f, a - x).
template <class Check>
inline void advance(long double &x, long double &y, long double f, long double a, Check check) {
  long double nx = y - f;
  check(nx);
  long double ny = a - x;
  check(ny);
  x = nx;
  y = ny;
}

// Both new values come from the old ones; the F term is built left to right.
// Each map is made once per draw by prepared(coefficients); Hopalong sorts its exponent
// there. step() then advances (x, y) by one step.
struct chipMap {
  static chipMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = signOf(x);
    long double u = logOfLinear(k.b, x, k.c, check);
    u = u * u;
    check(u);
    long double f = s * safeCos(u);
    f = f * arcTanOfSquaredLog(k, x, check);
    check(f);
    advance(x, y, f, k.a, check);
  }
};

struct hopalongMap {
  realExponent exponent;
  static hopalongMap prepared(const planarCoefficients &k) { return {realExponent::of(k.d)}; }
  template <class Check>
  void step(long double &x, long double &y, const planarCoefficients &k, Check check) const {
    long double s = signOf(x);
    long double u = linearTerm(k.b, x, k.c, check);
    long double f = s * exponent.power(std::fabs(u), check);
    check(f);
    advance(x, y, f, k.a, check);
  }
};

struct martinMap {
  static martinMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double u = linearTerm(k.b, x, k.c, check);
    advance(x, y, safeSin(u), k.a, check);
  }
};

struct quadruptwoMap {
  static quadruptwoMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = signOf(x);
    long double u = logOfLinear(k.b, x, k.c, check);
    long double f = s * safeSin(u);
    f = f * arcTanOfSquaredLog(k, x, check);
    check(f);
    advance(x, y, f, k.a, check);
  }
};

struct threeplyMap {
  static threeplyMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = signOf(x);
    long double u = safeSin(x) * safeCos(k.b);
    check(u);
    u = u + k.c;
    check(u);
    long double w = k.a + k.b;
    check(w);
    w = w + k.c;
    check(w);
    w = x * safeSin(w);
    check(w);
    u = u - w;
    check(u);
    long double f = s * std::fabs(u);
    advance(x, y, f, k.a, check);
  }
};

} // namespace kaleidra
