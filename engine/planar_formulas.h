// The five planar maps (x, y) -> (y - F(x), a - x), each written once with a check
// after every operation that can fault, so the same code serves the hot loop (unchecked)
// and the replay of a faulting batch (checked).
#pragma once

#include <cmath>

#include "engine/real_math.h"

namespace kaleidra {

struct planarCoefficients {
  long double a = 0, b = 0, c = 0, d = 0;
};

// Both new values come from the old ones; the F term is built left to right.
// Each map is made once per draw by prepared(coefficients); Hopalong sorts its exponent
// there. step() then advances (x, y) by one step.
struct chipMap {
  static chipMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = signOf(x);
    long double u = k.b * x;
    check(u);
    u = u - k.c;
    check(u);
    u = std::log(std::fabs(u));
    check(u);
    u = u * u;
    check(u);
    long double f = s * safeCos(u);
    long double v = k.c * x;
    check(v);
    v = v - k.b;
    check(v);
    v = std::log(std::fabs(v));
    check(v);
    v = v * v;
    check(v);
    f = f * std::atan(v);
    check(f);
    long double nx = y - f;
    check(nx);
    long double ny = k.a - x;
    check(ny);
    x = nx;
    y = ny;
  }
};

struct hopalongMap {
  realExponent exponent;
  static hopalongMap prepared(const planarCoefficients &k) { return {realExponent::of(k.d)}; }
  template <class Check>
  void step(long double &x, long double &y, const planarCoefficients &k, Check check) const {
    long double s = signOf(x);
    long double u = k.b * x;
    check(u);
    u = u - k.c;
    check(u);
    long double f = s * exponent.power(std::fabs(u), check);
    check(f);
    long double nx = y - f;
    check(nx);
    long double ny = k.a - x;
    check(ny);
    x = nx;
    y = ny;
  }
};

struct martinMap {
  static martinMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double u = k.b * x;
    check(u);
    u = u - k.c;
    check(u);
    long double nx = y - safeSin(u);
    check(nx);
    long double ny = k.a - x;
    check(ny);
    x = nx;
    y = ny;
  }
};

struct quadruptwoMap {
  static quadruptwoMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = signOf(x);
    long double u = k.b * x;
    check(u);
    u = u - k.c;
    check(u);
    u = std::log(std::fabs(u));
    check(u);
    long double f = s * safeSin(u);
    long double v = k.c * x;
    check(v);
    v = v - k.b;
    check(v);
    v = std::log(std::fabs(v));
    check(v);
    v = v * v;
    check(v);
    f = f * std::atan(v);
    check(f);
    long double nx = y - f;
    check(nx);
    long double ny = k.a - x;
    check(ny);
    x = nx;
    y = ny;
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
    long double nx = y - f;
    check(nx);
    long double ny = k.a - x;
    check(ny);
    x = nx;
    y = ny;
  }
};

} // namespace kaleidra
