// The five maps of the spatial map driver; each computes the new point from the incoming
// one, and the new z is always sin x. Written once as a template over the number type with
// a check() after each operation that can fault, for the exact draw's unchecked hot loop,
// the replay that names the first fault, and the drafts and measures (double, unchecked).
#pragma once

#include <cmath>

#include "engine/formula_list.h"
#include "numbers/real_math.h"

namespace kaleidra {

template <class Real> struct basicMapCoefficients { Real a = 0, b = 0, c = 0, d = 0; };
using mapCoefficients = basicMapCoefficients<extended>;

// The coefficient fields in order, 0 beyond them: how every draw of a spatial map reads
// them (from fieldValues).
template <class Real, class Values> basicMapCoefficients<Real> mapCoefficientsOf(const Values &v) {
  return {static_cast<Real>(v.coefficient(0)), static_cast<Real>(v.coefficient(1)),
          static_cast<Real>(v.coefficient(2)), static_cast<Real>(v.coefficient(3))};
}

// sin(f u), the product checked (the sine itself cannot fault on a finite argument).
template <class Real, class Check> inline Real sinOfProduct(Real f, Real u, Check check) {
  const Real t = f * u;
  check();
  return safeSin(t);
}
template <class Real, class Check> inline Real cosOfProduct(Real f, Real u, Check check) {
  const Real t = f * u;
  check();
  return safeCos(t);
}

// x' = sin(by) + c sin(bx), y' = sin(ax) + d sin(ay).
template <class Real> struct latoocarfianMap {
  using real = Real;
  static constexpr double draftCost = 60;
  basicMapCoefficients<Real> k;
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    const Real s1 = sinOfProduct(k.b, y, check);
    const Real s2 = sinOfProduct(k.b, x, check);
    Real t = k.c * s2;
    check();
    const Real nx = s1 + t;
    check();
    const Real s3 = sinOfProduct(k.a, x, check);
    const Real s4 = sinOfProduct(k.a, y, check);
    t = k.d * s4;
    check();
    const Real ny = s3 + t;
    check();
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = sin(by) + sin^2(bx) + sin^3(bx), y' = sin(ax) + sin^2(ay) + sin^3(cy).
template <class Real> struct mutationAlphaMap {
  using real = Real;
  static constexpr double draftCost = 75;
  basicMapCoefficients<Real> k;
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    const Real s1 = sinOfProduct(k.b, y, check);
    const Real s2 = sinOfProduct(k.b, x, check);
    Real sq = s2 * s2;
    Real cube = sq * s2;
    Real nx = s1 + sq;
    nx = nx + cube;
    const Real s3 = sinOfProduct(k.a, x, check);
    const Real s4 = sinOfProduct(k.a, y, check);
    sq = s4 * s4;
    const Real s5 = sinOfProduct(k.c, y, check);
    cube = s5 * s5;
    cube = cube * s5;
    Real ny = s3 + sq;
    ny = ny + cube;
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = sin(by) + sin^2(bx), y' = sin(ax) + sin^2(ay).
template <class Real> struct mutationBetaMap {
  using real = Real;
  static constexpr double draftCost = 60;
  basicMapCoefficients<Real> k;
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    const Real s1 = sinOfProduct(k.b, y, check);
    const Real s2 = sinOfProduct(k.b, x, check);
    const Real nx = s1 + s2 * s2;
    const Real s3 = sinOfProduct(k.a, x, check);
    const Real s4 = sinOfProduct(k.a, y, check);
    const Real ny = s3 + s4 * s4;
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = |sin(by)| + sin^2(bx), y' = |sin(ax)| + sin^2(ay).
template <class Real> struct mutationGammaMap {
  using real = Real;
  static constexpr double draftCost = 60;
  basicMapCoefficients<Real> k;
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    const Real s1 = sinOfProduct(k.b, y, check);
    const Real s2 = sinOfProduct(k.b, x, check);
    const Real nx = std::fabs(s1) + s2 * s2;
    const Real s3 = sinOfProduct(k.a, x, check);
    const Real s4 = sinOfProduct(k.a, y, check);
    const Real ny = std::fabs(s3) + s4 * s4;
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// x' = sin(ay) - z cos(bx), y' = z sin(cx) - cos(dy).
template <class Real> struct pickoverMap {
  using real = Real;
  static constexpr double draftCost = 60;
  basicMapCoefficients<Real> k;
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    const Real s1 = sinOfProduct(k.a, y, check);
    const Real c1 = cosOfProduct(k.b, x, check);
    Real t = z * c1;
    check();
    const Real nx = s1 - t;
    check();
    const Real s2 = sinOfProduct(k.c, x, check);
    t = z * s2;
    check();
    const Real c2 = cosOfProduct(k.d, y, check);
    const Real ny = t - c2;
    check();
    z = safeSin(x);
    x = nx;
    y = ny;
  }
};

// The family's formulas, in the order of their drafts (engine/draft_driver.h). A row names
// one of them; a new formula goes here and into its row. A formula's draftCost is what one
// point of its draft costs on one thread, in nanoseconds (step and placement): a draft
// plans its orbits from it.
using spatialMapFormulas =
    formulaList<latoocarfianMap, mutationAlphaMap, mutationBetaMap, mutationGammaMap, pickoverMap>;

} // namespace kaleidra
