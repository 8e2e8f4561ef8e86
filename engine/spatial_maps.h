// The five maps of the spatial map driver; each computes the new point from the incoming
// one, and the new z is always sin x. Written with a check() after each operation that
// can fault, for the unchecked hot loop and the replay that names the first fault.
#pragma once

#include <cmath>

#include "numbers/real_math.h"

namespace kaleidra {

struct mapCoefficients {
  long double a = 0, b = 0, c = 0, d = 0;
};

// sin(f u), the product checked (the sine itself cannot fault on a finite argument).
template <class Check> inline long double sinOfProduct(long double f, long double u, Check check) {
  const long double t = f * u;
  check();
  return safeSin(t);
}
template <class Check> inline long double cosOfProduct(long double f, long double u, Check check) {
  const long double t = f * u;
  check();
  return safeCos(t);
}

// x' = sin(by) + c sin(bx), y' = sin(ax) + d sin(ay).
struct latoocarfianMap {
  mapCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double s1 = sinOfProduct(k.b, y, check);
    const long double s2 = sinOfProduct(k.b, x, check);
    long double t = k.c * s2;
    check();
    const long double nx = s1 + t;
    check();
    const long double s3 = sinOfProduct(k.a, x, check);
    const long double s4 = sinOfProduct(k.a, y, check);
    t = k.d * s4;
    check();
    const long double ny = s3 + t;
    check();
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = sin(by) + sin^2(bx) + sin^3(bx), y' = sin(ax) + sin^2(ay) + sin^3(cy).
struct mutationAlphaMap {
  mapCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double s1 = sinOfProduct(k.b, y, check);
    const long double s2 = sinOfProduct(k.b, x, check);
    long double sq = s2 * s2;
    long double cube = sq * s2;
    long double nx = s1 + sq;
    nx = nx + cube;
    const long double s3 = sinOfProduct(k.a, x, check);
    const long double s4 = sinOfProduct(k.a, y, check);
    sq = s4 * s4;
    const long double s5 = sinOfProduct(k.c, y, check);
    cube = s5 * s5;
    cube = cube * s5;
    long double ny = s3 + sq;
    ny = ny + cube;
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = sin(by) + sin^2(bx), y' = sin(ax) + sin^2(ay).
struct mutationBetaMap {
  mapCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double s1 = sinOfProduct(k.b, y, check);
    const long double s2 = sinOfProduct(k.b, x, check);
    const long double nx = s1 + s2 * s2;
    const long double s3 = sinOfProduct(k.a, x, check);
    const long double s4 = sinOfProduct(k.a, y, check);
    const long double ny = s3 + s4 * s4;
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = |sin(by)| + sin^2(bx), y' = |sin(ax)| + sin^2(ay).
struct mutationGammaMap {
  mapCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double s1 = sinOfProduct(k.b, y, check);
    const long double s2 = sinOfProduct(k.b, x, check);
    const long double nx = std::fabs(s1) + s2 * s2;
    const long double s3 = sinOfProduct(k.a, x, check);
    const long double s4 = sinOfProduct(k.a, y, check);
    const long double ny = std::fabs(s3) + s4 * s4;
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = sin(ay) - z cos(bx), y' = z sin(cx) - cos(dy).
struct pickoverMap {
  mapCoefficients k;
  template <class Check>
  void step(long double &x, long double &y, long double &z, Check check) const {
    const long double s1 = sinOfProduct(k.a, y, check);
    const long double c1 = cosOfProduct(k.b, x, check);
    long double t = z * c1;
    check();
    const long double nx = s1 - t;
    check();
    const long double s2 = sinOfProduct(k.c, x, check);
    t = z * s2;
    check();
    const long double c2 = cosOfProduct(k.d, y, check);
    const long double ny = t - c2;
    check();
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

} // namespace kaleidra
