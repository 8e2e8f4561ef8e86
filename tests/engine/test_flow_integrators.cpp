// The flows' Runge-Kutta step against a separate computation: each classic flow's
// derivatives and a plain fourth-order Runge-Kutta loop written here again, in double,
// followed for a few hundred steps from the flow's start; and the step's order (halving dt
// divides the error by about 16).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "engine/flow_integrators.h"
#include "engine/spatial_flows.h"

namespace kaleidra {
namespace {

using vec = std::array<double, 3>;
using field = std::function<vec(const vec &)>;

vec rk4(const field &f, const vec &s, double h) {
  auto plus = [](const vec &a, const vec &b, double t) {
    return vec{a[0] + t * b[0], a[1] + t * b[1], a[2] + t * b[2]};
  };
  const vec k1 = f(s), k2 = f(plus(s, k1, h / 2)), k3 = f(plus(s, k2, h / 2)),
            k4 = f(plus(s, k3, h));
  vec n;
  for (int i = 0; i < 3; ++i) n[i] = s[i] + h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
  return n;
}

struct noCheck {
  void operator()() const {}
};

// Steps `steps` times from the flow's start with the engine's Runge-Kutta step in the
// number type Real.
template <template <class> class Flow, class Real>
vec engineOrbit(const basicFlowCoefficients<Real> &k, int steps) {
  rungeKuttaFlow<Flow<Real>> flow{{k}};
  Real x = Flow<Real>::start[0], y = Flow<Real>::start[1], z = Flow<Real>::start[2];
  for (int i = 0; i < steps; ++i) flow.step(x, y, z, noCheck{});
  return {double(x), double(y), double(z)};
}

template <template <class> class Flow> vec referenceOrbit(const field &f, double dt, int steps) {
  vec s{double(Flow<double>::start[0]), double(Flow<double>::start[1]),
        double(Flow<double>::start[2])};
  for (int i = 0; i < steps; ++i) s = rk4(f, s, dt);
  return s;
}

template <class Real> basicFlowCoefficients<Real> coefficients(std::array<double, 6> c, double dt) {
  basicFlowCoefficients<Real> k;
  k.a = c[0];
  k.b = c[1];
  k.c = c[2];
  k.d = c[3];
  k.e = c[4];
  k.f = c[5];
  k.dt = dt;
  return k;
}

// Both precisions of the engine's step follow the reference within what a few hundred
// chaotic steps make of rounding.
template <template <class> class Flow>
void expectFollows(const char *name, std::array<double, 6> c, double dt, const field &f) {
  SCOPED_TRACE(name);
  const int steps = 400;
  const vec want = referenceOrbit<Flow>(f, dt, steps);
  const vec inDouble = engineOrbit<Flow, double>(coefficients<double>(c, dt), steps);
  const vec exact = engineOrbit<Flow, long double>(coefficients<long double>(c, dt), steps);
  for (int i = 0; i < 3; ++i) {
    const double scale = 1 + std::fabs(want[i]);
    EXPECT_NEAR(inDouble[i], want[i], 1e-8 * scale) << "coordinate " << i;
    EXPECT_NEAR(exact[i], want[i], 1e-8 * scale) << "coordinate " << i;
  }
}

field thomas(double b) {
  return [b](const vec &s) {
    return vec{std::sin(s[1]) - b * s[0], std::sin(s[2]) - b * s[1], std::sin(s[0]) - b * s[2]};
  };
}

field aizawa(double a, double b, double c, double d, double e, double f) {
  return [=](const vec &s) {
    const double x = s[0], y = s[1], z = s[2];
    return vec{(z - b) * x - d * y, d * x + (z - b) * y,
               c + a * z - z * z * z / 3 - (x * x + y * y) * (1 + e * z) + f * z * x * x * x};
  };
}

field halvorsen(double a) {
  return [a](const vec &s) {
    const double x = s[0], y = s[1], z = s[2];
    return vec{-a * x - 4 * y - 4 * z - y * y, -a * y - 4 * z - 4 * x - z * z,
               -a * z - 4 * x - 4 * y - x * x};
  };
}

field chen(double a, double b, double c) {
  return [=](const vec &s) {
    const double x = s[0], y = s[1], z = s[2];
    return vec{a * (y - x), (c - a) * x - x * z + c * y, x * y - b * z};
  };
}

TEST(FlowIntegrators, TheClassicFlowsFollowASeparateRungeKuttaComputation) {
  expectFollows<thomasFlow>("Thomas", {0.208186, 0, 0, 0, 0, 0}, 0.05, thomas(0.208186));
  expectFollows<aizawaFlow>("Aizawa", {0.95, 0.7, 0.6, 3.5, 0.25, 0.1}, 0.01,
                            aizawa(0.95, 0.7, 0.6, 3.5, 0.25, 0.1));
  expectFollows<halvorsenFlow>("Halvorsen", {1.4, 0, 0, 0, 0, 0}, 0.01, halvorsen(1.4));
  expectFollows<chenFlow>("Chen", {35, 3, 28, 0, 0, 0}, 0.004, chen(35, 3, 28));
}

TEST(FlowIntegrators, RungeKuttaIsOfFourthOrderAndEulerOfFirst) {
  // Halvorsen over one unit of time, against a step 64 times finer.
  const vec truth = referenceOrbit<halvorsenFlow>(halvorsen(1.4), 1.0 / 6400, 6400);
  auto error = [&](int steps, bool rungeKutta) {
    const auto k = coefficients<double>({1.4, 0, 0, 0, 0, 0}, 1.0 / steps);
    vec s{};
    if (rungeKutta) {
      s = engineOrbit<halvorsenFlow, double>(k, steps);
    } else {
      halvorsenFlow<double> flow{k};
      double x = halvorsenFlow<double>::start[0], y = halvorsenFlow<double>::start[1],
             z = halvorsenFlow<double>::start[2];
      for (int i = 0; i < steps; ++i) flow.step(x, y, z, noCheck{});
      s = {x, y, z};
    }
    return std::hypot(s[0] - truth[0], s[1] - truth[1], s[2] - truth[2]);
  };
  const double rk100 = error(100, true), rk200 = error(200, true);
  EXPECT_GT(rk100 / rk200, 12.0);
  EXPECT_LT(rk100 / rk200, 20.0);
  const double e100 = error(100, false), e200 = error(200, false);
  EXPECT_GT(e100 / e200, 1.6);
  EXPECT_LT(e100 / e200, 2.4);
  EXPECT_LT(rk100, e100 / 1000);
}

} // namespace
} // namespace kaleidra
