// The five planar maps (x, y) -> (y - F(x), a - x), each written once as a template over
// its number type with a check after every operation that can fault: the exact draw runs
// it in extended (unchecked in the hot loop, checked in the replay of a faulting batch),
// drafts and the search's measures in double without checks. Every instantiation
// evaluates in the same order.
#pragma once

#include <cmath>

#include "engine/formula_list.h"
#include "numbers/real_math.h"

namespace kaleidra {

template <class Real> struct basicPlanarCoefficients { Real a = 0, b = 0, c = 0, d = 0; };
using planarCoefficients = basicPlanarCoefficients<extended>;

// The coefficient fields in order, 0 beyond them: how every draw of a planar map reads them
// (from fieldValues).
template <class Real, class Values>
basicPlanarCoefficients<Real> planarCoefficientsOf(const Values &v) {
  return {static_cast<Real>(v.coefficient(0)), static_cast<Real>(v.coefficient(1)),
          static_cast<Real>(v.coefficient(2)), static_cast<Real>(v.coefficient(3))};
}

// p * x - q, checked after each operation.
template <class Real, class Check> inline Real linearTerm(Real p, Real x, Real q, Check check) {
  Real u = p * x;
  check(u);
  u = u - q;
  check(u);
  return u;
}

// ln |p * x - q|.
template <class Real, class Check> inline Real logOfLinear(Real p, Real x, Real q, Check check) {
  Real u = std::log(std::fabs(linearTerm(p, x, q, check)));
  check(u);
  return u;
}

// arctan((ln |c * x - b|)^2), the second factor of Chip and Quadruptwo.
template <class Real, class Check>
inline Real arcTanOfSquaredLog(const basicPlanarCoefficients<Real> &k, Real x, Check check) {
  Real v = logOfLinear(k.c, x, k.b, check);
  v = v * v;
  check(v);
  return std::atan(v);
}

// (x, y) := (y - f, a - x).
template <class Real, class Check>
inline void advance(Real &x, Real &y, Real f, Real a, Check check) {
  Real nx = y - f;
  check(nx);
  Real ny = a - x;
  check(ny);
  x = nx;
  y = ny;
}

// Both new values come from the old ones; the F term is built left to right.
// Each map is made once per draw by prepared(coefficients); Hopalong sorts its exponent
// there. step() then advances (x, y) by one step.
template <class Real> struct chipMap {
  using real = Real;
  static constexpr double draftCost = 90;
  using coefficients = basicPlanarCoefficients<Real>;
  static chipMap prepared(const coefficients &) { return {}; }
  template <class Check> static void step(Real &x, Real &y, const coefficients &k, Check check) {
    Real s = signOf(x);
    Real u = logOfLinear(k.b, x, k.c, check);
    u = u * u;
    check(u);
    Real f = s * safeCos(u);
    f = f * arcTanOfSquaredLog(k, x, check);
    check(f);
    advance(x, y, f, k.a, check);
  }
};

// Hopalong alone reads its fourth coefficient, the exponent.
template <class Real> struct hopalongMap {
  using real = Real;
  static constexpr double draftCost = 12;
  using coefficients = basicPlanarCoefficients<Real>;
  basicRealExponent<Real> exponent;
  static hopalongMap prepared(const coefficients &k) { return {basicRealExponent<Real>::of(k.d)}; }
  template <class Check> void step(Real &x, Real &y, const coefficients &k, Check check) const {
    Real s = signOf(x);
    Real u = linearTerm(k.b, x, k.c, check);
    Real f = s * exponent.power(std::fabs(u), check);
    check(f);
    advance(x, y, f, k.a, check);
  }
};

template <class Real> struct martinMap {
  using real = Real;
  static constexpr double draftCost = 25;
  using coefficients = basicPlanarCoefficients<Real>;
  static martinMap prepared(const coefficients &) { return {}; }
  template <class Check> static void step(Real &x, Real &y, const coefficients &k, Check check) {
    Real u = linearTerm(k.b, x, k.c, check);
    advance(x, y, safeSin(u), k.a, check);
  }
};

template <class Real> struct quadruptwoMap {
  using real = Real;
  static constexpr double draftCost = 90;
  using coefficients = basicPlanarCoefficients<Real>;
  static quadruptwoMap prepared(const coefficients &) { return {}; }
  template <class Check> static void step(Real &x, Real &y, const coefficients &k, Check check) {
    Real s = signOf(x);
    Real u = logOfLinear(k.b, x, k.c, check);
    Real f = s * safeSin(u);
    f = f * arcTanOfSquaredLog(k, x, check);
    check(f);
    advance(x, y, f, k.a, check);
  }
};

template <class Real> struct threeplyMap {
  using real = Real;
  static constexpr double draftCost = 25;
  using coefficients = basicPlanarCoefficients<Real>;
  static threeplyMap prepared(const coefficients &) { return {}; }
  template <class Check> static void step(Real &x, Real &y, const coefficients &k, Check check) {
    Real s = signOf(x);
    Real u = safeSin(x) * safeCos(k.b);
    check(u);
    u = u + k.c;
    check(u);
    Real w = k.a + k.b;
    check(w);
    w = w + k.c;
    check(w);
    w = x * safeSin(w);
    check(w);
    u = u - w;
    check(u);
    Real f = s * std::fabs(u);
    advance(x, y, f, k.a, check);
  }
};

// A planar map bound to its coefficients, stepping (x, y) alone: how drafts and measures
// run it.
template <class Map> struct boundPlanarMap {
  using real = typename Map::real;
  Map map;
  typename Map::coefficients k;
  static boundPlanarMap of(const typename Map::coefficients &k) { return {Map::prepared(k), k}; }
  template <class Check> void step(real &x, real &y, Check check) const {
    map.step(x, y, k, check);
  }
};

// The family's formulas, in the order of their drafts (engine/draft_driver.h). A row names
// one of them; a new formula goes here and into its row. A formula's draftCost is what one
// point of its draft costs on one thread, in nanoseconds (step and placement): a draft
// plans its orbits from it.
using planarMapFormulas = formulaList<chipMap, hopalongMap, martinMap, quadruptwoMap, threeplyMap>;

} // namespace kaleidra
