// The classic maps of the plane, drawn as hit counts: each computes the new point from the
// incoming one, written once as a template over its number type with a check() after each
// operation that can fault (the exact draw's unchecked hot loop and the replay that names
// the first fault; drafts and measures run it in double without checks), evaluated in the
// same order in every instantiation. A map whose coefficients are not its coefficient
// fields a, b, c, d in order reads them itself (coefficientsOf).
#pragma once

#include <array>
#include <cmath>
#include <string>

#include "engine/formula_list.h"
#include "numbers/errors.h"
#include "numbers/real_math.h"

namespace kaleidra {

template <class Real> struct basicPlaneCoefficients {
  Real a = 0, b = 0, c = 0, d = 0;
  std::array<Real, 12> q{}; // the Sprott quadratic's coefficients
};

// x' = sin(a y) + c cos(a x), y' = sin(b x) + d cos(b y).  (Clifford A. Pickover, 1994)
template <class Real> struct cliffordMap {
  using real = Real;
  static constexpr double draftCost = 50;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real t = k.a * y;
    check();
    const Real s1 = safeSin(t);
    t = k.a * x;
    check();
    t = k.c * safeCos(t);
    check();
    const Real nx = s1 + t;
    check();
    t = k.b * x;
    check();
    const Real s2 = safeSin(t);
    t = k.b * y;
    check();
    t = k.d * safeCos(t);
    check();
    const Real ny = s2 + t;
    check();
    x = nx;
    y = ny;
  }
};

// x' = sin(a y) - cos(b x), y' = sin(c x) - cos(d y).  (Peter de Jong)
template <class Real> struct deJongMap {
  using real = Real;
  static constexpr double draftCost = 60;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real t = k.a * y;
    check();
    const Real s1 = safeSin(t);
    t = k.b * x;
    check();
    const Real nx = s1 - safeCos(t);
    check();
    t = k.c * x;
    check();
    const Real s2 = safeSin(t);
    t = k.d * y;
    check();
    const Real ny = s2 - safeCos(t);
    check();
    x = nx;
    y = ny;
  }
};

// x' = 1 - a x^2 + y, y' = b x.  (Michel Hénon, 1976)
template <class Real> struct henonMap {
  using real = Real;
  static constexpr double draftCost = 5;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real t = x * x;
    check();
    t = k.a * t;
    check();
    t = 1 - t;
    check();
    const Real nx = t + y;
    check();
    const Real ny = k.b * x;
    check();
    x = nx;
    y = ny;
  }
};

// t = 0.4 - 6 / (1 + x^2 + y^2), x' = 1 + a(x cos t - y sin t), y' = a(x sin t + y cos t).
// (Kensuke Ikeda, 1979)
template <class Real> struct ikedaMap {
  using real = Real;
  static constexpr double draftCost = 35;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real u = x * x;
    check();
    Real v = y * y;
    check();
    u = 1 + u;
    check();
    u = u + v;
    check();
    u = 6 / u;
    check();
    const Real t = Real(0.4L) - u;
    check();
    Real s, c;
    safeSinCos(t, s, c);
    u = x * c;
    check();
    v = y * s;
    check();
    u = u - v;
    check();
    u = k.a * u;
    check();
    const Real nx = 1 + u;
    check();
    u = x * s;
    check();
    v = y * c;
    check();
    u = u + v;
    check();
    const Real ny = k.a * u;
    check();
    x = nx;
    y = ny;
  }
};

// x' = x^2 - y^2 + a x + b y, y' = 2 x y + c x + d y.  (Helena Nusse and James Yorke, 1994)
template <class Real> struct tinkerbellMap {
  using real = Real;
  static constexpr double draftCost = 5;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real t = x * x;
    check();
    Real u = y * y;
    check();
    Real nx = t - u;
    check();
    t = k.a * x;
    check();
    nx = nx + t;
    check();
    t = k.b * y;
    check();
    nx = nx + t;
    check();
    t = 2 * x;
    check();
    Real ny = t * y;
    check();
    t = k.c * x;
    check();
    ny = ny + t;
    check();
    t = k.d * y;
    check();
    ny = ny + t;
    check();
    x = nx;
    y = ny;
  }
};

// G(u) = a u + 2(1 - a) u^2 / (1 + u^2), x' = y + b(1 - c y^2) y + G(x), y' = -x + G(x').
// (Igor Gumowski and Christian Mira, 1980)
template <class Real> struct gumowskiMiraMap {
  using real = Real;
  static constexpr double draftCost = 12;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> Real g(Real u, Check check) const {
    const Real lin = k.a * u;
    check();
    Real sq = u * u;
    check();
    Real t = 1 - k.a;
    check();
    t = 2 * t;
    check();
    t = t * sq;
    check();
    sq = 1 + sq;
    check();
    t = t / sq;
    check();
    t = lin + t;
    check();
    return t;
  }
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real t = y * y;
    check();
    t = k.c * t;
    check();
    t = 1 - t;
    check();
    t = k.b * t;
    check();
    t = t * y;
    check();
    t = y + t;
    check();
    const Real nx = t + g(x, check);
    check();
    const Real ny = g(nx, check) - x;
    check();
    x = nx;
    y = ny;
  }
};

// x' = sin(x y / b) y + cos(a x - y), y' = x + sin(y) / b.
template <class Real> struct bedheadMap {
  using real = Real;
  static constexpr double draftCost = 35;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real t = x * y;
    check();
    t = t / k.b;
    check();
    t = safeSin(t) * y;
    check();
    Real u = k.a * x;
    check();
    u = u - y;
    check();
    const Real nx = t + safeCos(u);
    check();
    u = safeSin(y) / k.b;
    check();
    const Real ny = x + u;
    check();
    x = nx;
    y = ny;
  }
};

// x' = d sin(a x) - sin(b y), y' = c cos(a x) + cos(b y).  (Johnny Svensson)
template <class Real> struct svenssonMap {
  using real = Real;
  static constexpr double draftCost = 50;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;
  template <class Check> void step(Real &x, Real &y, Check check) const {
    Real t = k.a * x;
    check();
    Real sa, ca, sb, cb;
    safeSinCos(t, sa, ca);
    t = k.b * y;
    check();
    safeSinCos(t, sb, cb);
    t = k.d * sa;
    check();
    const Real nx = t - sb;
    check();
    t = k.c * ca;
    check();
    const Real ny = t + cb;
    check();
    x = nx;
    y = ny;
  }
};

// x' = q1 + q2 x + q3 x^2 + q4 x y + q5 y + q6 y^2, y' = q7 + ... + q12 y^2, the twelve
// coefficients from a code of twelve letters, A ... Y for -1.2 ... 1.2 in steps of 0.1.
// (Julien C. Sprott, 1993)
template <class Real> struct sprottQuadraticMap {
  using real = Real;
  static constexpr double draftCost = 6;
  using coefficients = basicPlaneCoefficients<Real>;
  coefficients k;

  static bool isCode(const std::string &code) {
    if (code.size() != 12) return false;
    for (char c : code)
      if (c < 'A' || c > 'Y') return false;
    return true;
  }
  // Any other text is a conversion error.
  template <class Values> static coefficients coefficientsOf(const Values &v) {
    const std::string &code = v.code ? *v.code : std::string();
    if (!isCode(code)) throw ConversionError("'" + code + "' is not a code of 12 letters A to Y");
    coefficients c;
    for (std::size_t i = 0; i < 12; ++i) c.q[i] = (code[i] - 'A' - 12) / Real(10);
    return c;
  }

  template <class Check> static Real quadratic(const Real *q, Real x, Real y, Check check) {
    Real s = q[1] * x;
    check();
    s = q[0] + s;
    check();
    Real t = x * x;
    check();
    t = q[2] * t;
    check();
    s = s + t;
    check();
    t = x * y;
    check();
    t = q[3] * t;
    check();
    s = s + t;
    check();
    t = q[4] * y;
    check();
    s = s + t;
    check();
    t = y * y;
    check();
    t = q[5] * t;
    check();
    s = s + t;
    check();
    return s;
  }
  template <class Check> void step(Real &x, Real &y, Check check) const {
    const Real nx = quadratic(k.q.data(), x, y, check);
    const Real ny = quadratic(k.q.data() + 6, x, y, check);
    x = nx;
    y = ny;
  }
};

// The coefficient fields a, b, c, d in order, unless the map reads its own: how
// every draw of a classic map reads them (from fieldValues).
template <class Map, class Values> typename Map::coefficients planeCoefficientsOf(const Values &v) {
  if constexpr (requires { Map::coefficientsOf(v); }) {
    return Map::coefficientsOf(v);
  } else {
    using Real = typename Map::real;
    typename Map::coefficients c;
    c.a = formulaValue<Real>(v.coefficient(0));
    c.b = formulaValue<Real>(v.coefficient(1));
    c.c = formulaValue<Real>(v.coefficient(2));
    c.d = formulaValue<Real>(v.coefficient(3));
    return c;
  }
}

// The family's formulas, in the order of their drafts (engine/draft_driver.h). A row names
// one of them; a new formula goes here and into its row. A formula's draftCost is what one
// point of its draft costs on one thread, in nanoseconds (step and placement): a draft
// plans its orbits from it.
using planeMapFormulas = formulaList<cliffordMap, deJongMap, henonMap, ikedaMap, tinkerbellMap,
                                     gumowskiMiraMap, bedheadMap, svenssonMap, sprottQuadraticMap>;

} // namespace kaleidra
