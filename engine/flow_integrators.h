// How a flow advances one step of size dt from the derivatives its formula gives: forward
// Euler, as the flows' definitions give it, or the classic fourth-order Runge-Kutta step.
// Each operation that can fault is followed by check(), as in the formulas, so that the
// exact draw (extended, checked) and drafts and measures (double, unchecked) share one text.
#pragma once

#include <cstdint>

namespace kaleidra {

// How a flow advances one step of size dt: forward Euler, as the flows' definitions give
// it, or the classic fourth-order Runge-Kutta step (four derivatives a step).
enum class flowIntegrator : std::uint8_t { euler, rk4 };

template <class Real> struct flowVelocity { Real dx, dy, dz; };

// x + dt dx, y + dt dy, z + dt dz.
template <class Real, class Check>
inline void eulerStep(Real &x, Real &y, Real &z, Real dx, Real dy, Real dz, Real dt, Check check) {
  const Real ex = dt * dx;
  check();
  const Real nx = x + ex;
  check();
  const Real ey = dt * dy;
  check();
  const Real ny = y + ey;
  check();
  const Real ez = dt * dz;
  check();
  const Real nz = z + ez;
  check();
  x = nx;
  y = ny;
  z = nz;
}

// The forward Euler step of a flow: its derivatives at the incoming point, then the above.
template <class Flow, class Real, class Check>
inline void eulerStep(const Flow &flow, Real &x, Real &y, Real &z, Check check) {
  const flowVelocity<Real> v = flow.velocity(x, y, z, check);
  eulerStep(x, y, z, v.dx, v.dy, v.dz, flow.k.dt, check);
}

// s + h v, one coordinate at a time.
template <class Real, class Check>
inline void along(Real x, Real y, Real z, const flowVelocity<Real> &v, Real h, Real &ax, Real &ay,
                  Real &az, Check check) {
  Real t = h * v.dx;
  check();
  ax = x + t;
  check();
  t = h * v.dy;
  check();
  ay = y + t;
  check();
  t = h * v.dz;
  check();
  az = z + t;
  check();
}

// k1 + 2 k2 + 2 k3 + k4 of one coordinate.
template <class Real, class Check>
inline Real weighted(Real k1, Real k2, Real k3, Real k4, Check check) {
  Real t = 2 * k2;
  check();
  Real s = k1 + t;
  check();
  t = 2 * k3;
  check();
  s = s + t;
  check();
  s = s + k4;
  check();
  return s;
}

// The classic fourth-order Runge-Kutta step: k1 = f(s), k2 = f(s + dt/2 k1),
// k3 = f(s + dt/2 k2), k4 = f(s + dt k3), s + dt/6 (k1 + 2 k2 + 2 k3 + k4).
template <class Flow, class Real, class Check>
void rungeKuttaStep(const Flow &flow, Real &x, Real &y, Real &z, Real dt, Check check) {
  const Real half = dt / 2;
  check();
  const Real sixth = dt / 6;
  check();
  Real ax, ay, az;
  const flowVelocity<Real> k1 = flow.velocity(x, y, z, check);
  along(x, y, z, k1, half, ax, ay, az, check);
  const flowVelocity<Real> k2 = flow.velocity(ax, ay, az, check);
  along(x, y, z, k2, half, ax, ay, az, check);
  const flowVelocity<Real> k3 = flow.velocity(ax, ay, az, check);
  along(x, y, z, k3, dt, ax, ay, az, check);
  const flowVelocity<Real> k4 = flow.velocity(ax, ay, az, check);
  const flowVelocity<Real> sum{weighted(k1.dx, k2.dx, k3.dx, k4.dx, check),
                               weighted(k1.dy, k2.dy, k3.dy, k4.dy, check),
                               weighted(k1.dz, k2.dz, k3.dz, k4.dz, check)};
  along(x, y, z, sum, sixth, x, y, z, check);
}

// A flow whose derivatives the integrators can take (a flow whose step is all it has
// advances only by that step).
template <class Flow>
concept hasVelocity = requires(const Flow &flow, typename Flow::real v) {
  flow.velocity(v, v, v, [] {});
};

// A flow stepped by Runge-Kutta: the same formula, coefficients and start, so that the
// drivers, drafts and measures take it wherever they take the flow.
template <class Flow> struct rungeKuttaFlow : Flow {
  template <class Real, class Check> void step(Real &x, Real &y, Real &z, Check check) const {
    rungeKuttaStep(static_cast<const Flow &>(*this), x, y, z, this->k.dt, check);
  }
};

} // namespace kaleidra
