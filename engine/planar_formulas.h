// The five planar maps (x, y) -> (y - F(x), a - x), each written once with a check
// after every operation that can fault, so the same code serves the hot loop (unchecked)
// and the replay of a faulting batch (checked).
#pragma once

#include <cmath>

#include "controls/NewMath.h"
#include "engine/real_math.h"

namespace kaleidra {

struct planarCoefficients {
  long double a = 0, b = 0, c = 0, d = 0;
};

// Both new values come from the old ones; the F term is built left to right.
struct chipMap {
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = Sign(x);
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
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = Sign(x);
    long double u = k.b * x;
    check(u);
    u = u - k.c;
    check(u);
    long double f = s * realPower(std::fabs(u), k.d, check);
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
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = Sign(x);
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
  template <class Check>
  static void step(long double &x, long double &y, const planarCoefficients &k, Check check) {
    long double s = Sign(x);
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
