// The flows of the spatial flow driver: derivatives from the incoming point (velocity),
// then one forward Euler step of size dt (step), or a Runge-Kutta step through
// rungeKuttaFlow (engine/flow_integrators.h). Each is written once as a template over its number
// type, each operation that can fault followed by check(), so one text serves the exact draw's
// unchecked hot loop, the replay that names the first fault, and (in double, unchecked)
// drafts and measures, all in the same order. A flow starts at (1, 1, 1) unless it names
// its own start (a point near its attractor).
#pragma once

#include <cmath>

#include "engine/flow_integrators.h"
#include "engine/formula_list.h"
#include "numbers/real_math.h"

namespace kaleidra {

// The coefficient fields in order (0 beyond a flow's own), and the step field as dt.
template <class Real> struct basicFlowCoefficients {
  Real a = 0, b = 0, c = 0, dt = 0;
  Real d = 0, e = 0, f = 0;
};
using flowCoefficients = basicFlowCoefficients<extended>;

// The coefficient fields in order (0 beyond a flow's own), and the step field as dt: how
// every draw of a flow reads them (from fieldValues).
template <class Real = extended, class Values>
inline basicFlowCoefficients<Real> flowCoefficientsOf(const Values &v) {
  basicFlowCoefficients<Real> k;
  k.a = formulaValue<Real>(v.coefficient(0));
  k.b = formulaValue<Real>(v.coefficient(1));
  k.c = formulaValue<Real>(v.coefficient(2));
  k.dt = formulaValue<Real>(v.step);
  k.d = formulaValue<Real>(v.coefficient(3));
  k.e = formulaValue<Real>(v.coefficient(4));
  k.f = formulaValue<Real>(v.coefficient(5));
  return k;
}

// dx = a(y - x), dy = x(b - z) - y, dz = xy - cz.
template <class Real> struct lorenzTwoLobeFlow {
  using real = Real;
  static constexpr double draftCost = 8;
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    Real t = y - x;
    check();
    const Real dx = k.a * t;
    check();
    t = k.b - z;
    check();
    t = x * t;
    check();
    const Real dy = t - y;
    check();
    t = x * y;
    check();
    const Real u = k.c * z;
    check();
    const Real dz = t - u;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// With r = sqrt(x^2 + y^2):
// dx = ((x^2 - y^2)(1 - a) + 2xy(a + b - z)) / (3r) + (-(a + 1)x + (a - b + z)y) / 3
// dy = ((x^2 - y^2)(a + b - z) + 2xy(a - 1)) / (3r) + ((b - a - z)x - (a + 1)y) / 3
// dz = (3x^2 y - y^3) / 2 - cz.  At x = y = 0 the quotients are 0/0.
template <class Real> struct lorenzThreeLobeFlow {
  using real = Real;
  static constexpr double draftCost = 14;
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    const Real x2 = x * x;
    check();
    const Real y2 = y * y;
    check();
    Real t = x2 + y2;
    check();
    const Real r3 = 3 * std::sqrt(t);
    check();
    const Real diff = x2 - y2;
    check();
    t = 2 * x;
    check();
    const Real xy2 = t * y;
    check();
    t = k.a + k.b;
    check();
    const Real abz = t - z;
    check();
    const Real a1 = k.a + 1;
    check();

    // dx
    t = 1 - k.a;
    check();
    Real n = diff * t;
    check();
    t = xy2 * abz;
    check();
    n = n + t;
    check();
    const Real qx = n / r3;
    check();
    Real l = -a1 * x;
    check();
    t = k.a - k.b;
    check();
    t = t + z;
    check();
    t = t * y;
    check();
    l = l + t;
    check();
    l = l / 3;
    check();
    const Real dx = qx + l;
    check();

    // dy
    n = diff * abz;
    check();
    t = k.a - 1;
    check();
    t = xy2 * t;
    check();
    n = n + t;
    check();
    const Real qy = n / r3;
    check();
    l = k.b - k.a;
    check();
    l = l - z;
    check();
    l = l * x;
    check();
    t = a1 * y;
    check();
    l = l - t;
    check();
    l = l / 3;
    check();
    const Real dy = qy + l;
    check();

    // dz
    t = 3 * x2;
    check();
    t = t * y;
    check();
    const Real y3 = y2 * y;
    check();
    t = t - y3;
    check();
    t = t / 2;
    check();
    const Real cz = k.c * z;
    check();
    const Real dz = t - cz;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// With D = 2(x^2 + y^2):
// dx = (-a x^3 + (2a + b - z) x^2 y + (a - 2) x y^2 + (z - b) y^3) / D
// dy = ((b - z) x^3 + (a - 2) x^2 y + (z - 2a - b) x y^2 - a y^3) / D
// dz = 2 x^3 y - 2 x y^3 - cz.  At x = y = 0 the quotients are 0/0.
// Each product is formed from the left as written, (2a + b - z) x^2 y as
// ((2a + b - z) x^2) y, like the other flows; only the powers are formed first.
template <class Real> struct lorenzFourLobeFlow {
  using real = Real;
  static constexpr double draftCost = 12;
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    const Real x2 = x * x;
    check();
    const Real y2 = y * y;
    check();
    const Real x3 = x2 * x;
    check();
    const Real y3 = y2 * y;
    check();
    Real t = x2 + y2;
    check();
    const Real d = 2 * t;
    check();
    const Real a2 = k.a - 2;
    check();
    const Real twoA = 2 * k.a;
    check();

    // dx
    Real n = -k.a * x3;
    check();
    t = twoA + k.b;
    check();
    t = t - z;
    check();
    t = t * x2;
    check();
    t = t * y;
    check();
    n = n + t;
    check();
    t = a2 * x;
    check();
    t = t * y2;
    check();
    n = n + t;
    check();
    t = z - k.b;
    check();
    t = t * y3;
    check();
    n = n + t;
    check();
    const Real dx = n / d;
    check();

    // dy
    t = k.b - z;
    check();
    n = t * x3;
    check();
    t = a2 * x2;
    check();
    t = t * y;
    check();
    n = n + t;
    check();
    t = z - twoA;
    check();
    t = t - k.b;
    check();
    t = t * x;
    check();
    t = t * y2;
    check();
    n = n + t;
    check();
    t = k.a * y3;
    check();
    n = n - t;
    check();
    const Real dy = n / d;
    check();

    // dz
    t = 2 * x3;
    check();
    t = t * y;
    check();
    Real u = 2 * x;
    check();
    u = u * y3;
    check();
    t = t - u;
    check();
    u = k.c * z;
    check();
    const Real dz = t - u;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// With r = sqrt(x^2 + y^2):
// dx = -(a + 1)x + (a - b)y + (1 - a)r + yz
// dy = (b - a)x - (a + 1)y + (a + b)r - xz - rz
// dz = y / 2 - cz.
template <class Real> struct lorenzOneLobeFlow {
  using real = Real;
  static constexpr double draftCost = 12;
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    const Real x2 = x * x;
    check();
    const Real y2 = y * y;
    check();
    Real t = x2 + y2;
    check();
    const Real r = std::sqrt(t);
    const Real a1 = k.a + 1;
    check();

    // dx
    Real s = -a1 * x;
    check();
    t = k.a - k.b;
    check();
    t = t * y;
    check();
    s = s + t;
    check();
    t = 1 - k.a;
    check();
    t = t * r;
    check();
    s = s + t;
    check();
    t = y * z;
    check();
    const Real dx = s + t;
    check();

    // dy
    t = k.b - k.a;
    check();
    s = t * x;
    check();
    t = a1 * y;
    check();
    s = s - t;
    check();
    t = k.a + k.b;
    check();
    t = t * r;
    check();
    s = s + t;
    check();
    t = x * z;
    check();
    s = s - t;
    check();
    t = r * z;
    check();
    const Real dy = s - t;
    check();

    // dz
    t = y / 2;
    const Real cz = k.c * z;
    check();
    const Real dz = t - cz;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// dx = -(y + z), dy = x + ay, dz = b + xz - cz.
template <class Real> struct rosslerFlow {
  using real = Real;
  static constexpr double draftCost = 8;
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    Real t = y + z;
    check();
    const Real dx = -t;
    t = k.a * y;
    check();
    const Real dy = x + t;
    check();
    t = x * z;
    check();
    Real s = k.b + t;
    check();
    t = k.c * z;
    check();
    const Real dz = s - t;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// dx = sin y - a x, dy = sin z - a y, dz = sin x - a z.  (René Thomas, 1999)
template <class Real> struct thomasFlow {
  using real = Real;
  static constexpr double draftCost = 40;
  static constexpr long double start[3] = {1.71L, -0.12L, 3.53L};
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    Real t = k.a * x;
    check();
    const Real dx = safeSin(y) - t;
    check();
    t = k.a * y;
    check();
    const Real dy = safeSin(z) - t;
    check();
    t = k.a * z;
    check();
    const Real dz = safeSin(x) - t;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// dx = (z - b) x - d y, dy = d x + (z - b) y,
// dz = c + a z - z^3 / 3 - (x^2 + y^2)(1 + e z) + f z x^3.  (Yoji Aizawa, 1982)
template <class Real> struct aizawaFlow {
  using real = Real;
  static constexpr double draftCost = 12;
  static constexpr long double start[3] = {-0.02L, -0.01L, -0.17L};
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    const Real zb = z - k.b;
    check();
    Real t = zb * x;
    check();
    Real u = k.d * y;
    check();
    const Real dx = t - u;
    check();
    t = k.d * x;
    check();
    u = zb * y;
    check();
    const Real dy = t + u;
    check();
    t = k.a * z;
    check();
    Real s = k.c + t;
    check();
    t = z * z;
    check();
    t = t * z;
    check();
    t = t / 3;
    check();
    s = s - t;
    check();
    t = x * x;
    check();
    u = y * y;
    check();
    t = t + u;
    check();
    u = k.e * z;
    check();
    u = 1 + u;
    check();
    t = t * u;
    check();
    s = s - t;
    check();
    t = k.f * z;
    check();
    u = x * x;
    check();
    u = u * x;
    check();
    t = t * u;
    check();
    const Real dz = s + t;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// dx = -a x - 4y - 4z - y^2, dy = -a y - 4z - 4x - z^2, dz = -a z - 4x - 4y - x^2.
// (Arne Halvorsen)
template <class Real> struct halvorsenFlow {
  using real = Real;
  static constexpr double draftCost = 10;
  static constexpr long double start[3] = {-1.12L, -4.64L, -0.06L};
  basicFlowCoefficients<Real> k;
  template <class Check> static Real part(Real a, Real u, Real v, Real w, Check check) {
    Real s = -a * u;
    check();
    Real t = 4 * v;
    check();
    s = s - t;
    check();
    t = 4 * w;
    check();
    s = s - t;
    check();
    t = v * v;
    check();
    s = s - t;
    check();
    return s;
  }
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    const Real dx = part(k.a, x, y, z, check);
    const Real dy = part(k.a, y, z, x, check);
    const Real dz = part(k.a, z, x, y, check);
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// dx = a(y - x), dy = (c - a) x - x z + c y, dz = x y - b z.
// (Guanrong Chen and Tetsushi Ueta, 1999)
template <class Real> struct chenFlow {
  using real = Real;
  static constexpr double draftCost = 9;
  static constexpr long double start[3] = {15.61L, 15.01L, 29.01L};
  basicFlowCoefficients<Real> k;
  template <class Check> flowVelocity<Real> velocity(Real x, Real y, Real z, Check check) const {
    Real t = y - x;
    check();
    const Real dx = k.a * t;
    check();
    t = k.c - k.a;
    check();
    t = t * x;
    check();
    Real u = x * z;
    check();
    t = t - u;
    check();
    u = k.c * y;
    check();
    const Real dy = t + u;
    check();
    t = x * y;
    check();
    u = k.b * z;
    check();
    const Real dz = t - u;
    check();
    return {dx, dy, dz};
  }
  template <class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    eulerStep(*this, x, y, z, check);
  }
};

// The family's formulas, in the order of their drafts (engine/draft_driver.h). A row names
// one of them; a new formula goes here and into its row. A formula's draftCost is what one
// point of its draft costs on one thread, in nanoseconds (step and placement): a draft
// plans its orbits from it.
using spatialFlowFormulas =
    formulaList<lorenzTwoLobeFlow, lorenzThreeLobeFlow, lorenzFourLobeFlow, lorenzOneLobeFlow,
                rosslerFlow, thomasFlow, aizawaFlow, halvorsenFlow, chenFlow>;

} // namespace kaleidra
