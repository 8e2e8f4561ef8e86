// Each procedure as a double-precision model for the measures: its step, start, transient
// and view, with its parameters read in the order its driver reads them. The registry row
// names its model beside its driver (procedureDefinition::measure). These formulas only
// judge configurations; the exact drivers (planar_formulas.h, plane_maps.h, spatial_flows.h,
// spatial_maps.h, spatial_icons.h) draw them, and where a driver starts from a point or
// skips a transient of its own, its model takes the same.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>

#include "engine/orbit_measures.h"
#include "engine/spatial_flows.h"
#include "engine/spatial_passes.h"
#include "numbers/number_text.h"

namespace kaleidra::measureModels {

using params9 = std::array<std::string, 9>;

inline double number(const params9 &p, int k) {
  return static_cast<double>(textToNumber(p[k - 1]));
}
// A parameter the driver holds in single precision.
inline double single(const params9 &p, int k) {
  const long double v = textToNumber(p[static_cast<std::size_t>(k - 1)]);
  if (std::fabs(v) > 3.4028234663852886e38L) throw std::range_error("beyond single");
  return static_cast<float>(v);
}
inline int integer(const params9 &p, int k) {
  return textToInteger(p[static_cast<std::size_t>(k - 1)]);
}

// sin and cos of an argument of 2^63 or more are 0, as in the drivers.
inline double sinOf(double u) { return std::fabs(u) >= 9223372036854775808.0 ? 0.0 : std::sin(u); }
inline double cosOf(double u) { return std::fabs(u) >= 9223372036854775808.0 ? 0.0 : std::cos(u); }
inline double signOf(double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }

// ---- The planar maps (x, y) -> (y - F(x), a - x) ----------------------------------------------

struct planarK {
  double a, b, c, d;
};

inline double chipF(double x, const planarK &k) {
  const double u = std::log(std::fabs(k.b * x - k.c));
  const double v = std::log(std::fabs(k.c * x - k.b));
  return signOf(x) * cosOf(u * u) * std::atan(v * v);
}
inline double hopalongF(double x, const planarK &k) {
  const double base = std::fabs(k.b * x - k.c);
  return signOf(x) * (k.d == 0 ? 1.0 : std::pow(base, k.d));
}
inline double martinF(double x, const planarK &k) { return sinOf(k.b * x - k.c); }
inline double quadruptwoF(double x, const planarK &k) {
  const double v = std::log(std::fabs(k.c * x - k.b));
  return signOf(x) * sinOf(std::log(std::fabs(k.b * x - k.c))) * std::atan(v * v);
}
inline double threeplyF(double x, const planarK &k) {
  return signOf(x) * std::fabs(sinOf(x) * cosOf(k.b) + k.c - x * sinOf(k.a + k.b + k.c));
}

// Hopalong alone reads a sixth parameter, its exponent.
template <double (*F)(double, const planarK &), bool readsExponent = false>
inline orbitMeasures planarModel(const params9 &p, const std::string &, const measureOptions &o,
                                 double rotation) {
  orbitSetup setup;
  setup.start = {number(p, 1), number(p, 2), 0};
  const planarK k{number(p, 3), number(p, 4), number(p, 5), readsExponent ? number(p, 6) : 0.0};
  setup.rotation = rotation;
  return measureOrbit(
      [k](double *s) {
        const double x = s[0];
        s[0] = s[1] - F(x, k);
        s[1] = k.a - x;
      },
      setup, o);
}

// ---- The flows: one forward Euler step of dt ---------------------------------------------------

struct flowK {
  double a, b, c, dt;
};

inline void lorenzTwoLobe(double *s, const flowK &k) {
  const double x = s[0], y = s[1], z = s[2];
  s[0] = x + k.dt * (k.a * (y - x));
  s[1] = y + k.dt * (x * (k.b - z) - y);
  s[2] = z + k.dt * (x * y - k.c * z);
}
inline void lorenzThreeLobe(double *s, const flowK &k) {
  const double x = s[0], y = s[1], z = s[2];
  const double r3 = 3 * std::sqrt(x * x + y * y), diff = x * x - y * y, xy2 = 2 * x * y;
  const double abz = k.a + k.b - z;
  const double dx =
      (diff * (1 - k.a) + xy2 * abz) / r3 + (-(k.a + 1) * x + (k.a - k.b + z) * y) / 3;
  const double dy = (diff * abz + xy2 * (k.a - 1)) / r3 + ((k.b - k.a - z) * x - (k.a + 1) * y) / 3;
  const double dz = (3 * x * x * y - y * y * y) / 2 - k.c * z;
  s[0] = x + k.dt * dx;
  s[1] = y + k.dt * dy;
  s[2] = z + k.dt * dz;
}
inline void lorenzFourLobe(double *s, const flowK &k) {
  const double x = s[0], y = s[1], z = s[2];
  const double x2 = x * x, y2 = y * y, x3 = x2 * x, y3 = y2 * y, d = 2 * (x2 + y2);
  const double dx =
      (-k.a * x3 + (2 * k.a + k.b - z) * x2 * y + (k.a - 2) * x * y2 + (z - k.b) * y3) / d;
  const double dy =
      ((k.b - z) * x3 + (k.a - 2) * x2 * y + (z - 2 * k.a - k.b) * x * y2 - k.a * y3) / d;
  const double dz = 2 * x3 * y - 2 * x * y3 - k.c * z;
  s[0] = x + k.dt * dx;
  s[1] = y + k.dt * dy;
  s[2] = z + k.dt * dz;
}
inline void lorenzOneLobe(double *s, const flowK &k) {
  const double x = s[0], y = s[1], z = s[2];
  const double r = std::sqrt(x * x + y * y);
  const double dx = -(k.a + 1) * x + (k.a - k.b) * y + (1 - k.a) * r + y * z;
  const double dy = (k.b - k.a) * x - (k.a + 1) * y + (k.a + k.b) * r - x * z - r * z;
  const double dz = y / 2 - k.c * z;
  s[0] = x + k.dt * dx;
  s[1] = y + k.dt * dy;
  s[2] = z + k.dt * dz;
}
inline void rossler(double *s, const flowK &k) {
  const double x = s[0], y = s[1], z = s[2];
  s[0] = x + k.dt * (-(y + z));
  s[1] = y + k.dt * (x + k.a * y);
  s[2] = z + k.dt * (k.b + x * z - k.c * z);
}

template <void (*Step)(double *, const flowK &)>
inline orbitMeasures flowModel(const params9 &p, const std::string &, const measureOptions &o,
                               double) {
  orbitSetup setup;
  setup.dimension = 3;
  setup.flow = true;
  setup.theta = single(p, 1);
  setup.phi = single(p, 2);
  const flowK k{number(p, 3), number(p, 4), number(p, 5), single(p, 6)};
  setup.dt = k.dt;
  setup.start = {1, 1, 1};
  setup.transient = spatialTransientSteps;
  return measureOrbit([k](double *s) { Step(s, k); }, setup, o);
}

// ---- The spatial maps: the new z is sin x -------------------------------------------------------

struct mapK {
  double a, b, c, d;
};

inline void latoocarfian(double *s, const mapK &k) {
  const double x = s[0], y = s[1];
  s[0] = sinOf(k.b * y) + k.c * sinOf(k.b * x);
  s[1] = sinOf(k.a * x) + k.d * sinOf(k.a * y);
  s[2] = sinOf(x);
}
inline void mutationAlpha(double *s, const mapK &k) {
  const double x = s[0], y = s[1];
  const double s2 = sinOf(k.b * x), s4 = sinOf(k.a * y), s5 = sinOf(k.c * y);
  s[0] = sinOf(k.b * y) + s2 * s2 + s2 * s2 * s2;
  s[1] = sinOf(k.a * x) + s4 * s4 + s5 * s5 * s5;
  s[2] = sinOf(x);
}
inline void mutationBeta(double *s, const mapK &k) {
  const double x = s[0], y = s[1];
  const double s2 = sinOf(k.b * x), s4 = sinOf(k.a * y);
  s[0] = sinOf(k.b * y) + s2 * s2;
  s[1] = sinOf(k.a * x) + s4 * s4;
  s[2] = sinOf(x);
}
inline void mutationGamma(double *s, const mapK &k) {
  const double x = s[0], y = s[1];
  const double s2 = sinOf(k.b * x), s4 = sinOf(k.a * y);
  s[0] = std::fabs(sinOf(k.b * y)) + s2 * s2;
  s[1] = std::fabs(sinOf(k.a * x)) + s4 * s4;
  s[2] = sinOf(x);
}
inline void pickover(double *s, const mapK &k) {
  const double x = s[0], y = s[1], z = s[2];
  s[0] = sinOf(k.a * y) - z * cosOf(k.b * x);
  s[1] = z * sinOf(k.c * x) - cosOf(k.d * y);
  s[2] = sinOf(x);
}

// The coefficients each map's driver reads: c and d only where its frame has them.
template <void (*Step)(double *, const mapK &), int coefficients>
inline orbitMeasures spatialMapModel(const params9 &p, const std::string &, const measureOptions &o,
                                     double) {
  orbitSetup setup;
  setup.dimension = 3;
  setup.theta = single(p, 1);
  setup.phi = single(p, 2);
  mapK k{number(p, 3), number(p, 4), 0, 0};
  if (coefficients >= 3) k.c = number(p, 5);
  if (coefficients >= 4) k.d = number(p, 6);
  setup.start = {0.1, 0.1, 0.1};
  setup.transient = spatialTransientSteps;
  return measureOrbit([k](double *s) { Step(s, k); }, setup, o);
}

// ---- The symmetric icons ------------------------------------------------------------------------

using complexD = std::complex<double>;

// z^n by repeated multiplication; 1 for n = 0, z itself for n < 0 (as the drivers).
inline complexD powerOf(complexD z, long n) {
  if (n == 0) return 1.0;
  complexD w = z;
  for (long i = 1; i < n; ++i) w *= z;
  return w;
}

template <bool second>
inline orbitMeasures iconModel(const params9 &p, const std::string &, const measureOptions &o,
                               double) {
  orbitSetup setup;
  setup.dimension = 3;
  setup.theta = single(p, 1);
  setup.phi = single(p, 2);
  const double alpha = number(p, 3), beta = number(p, 4), gamma = number(p, 5);
  double lambda, omega = 0, delta = 0;
  long np = 1;
  if (second) {
    delta = number(p, 6);
    lambda = number(p, 7);
    np = integer(p, 9);
  } else {
    lambda = number(p, 6);
    omega = number(p, 7);
  }
  const long n = integer(p, 8);
  np *= n;
  // Each step costs n + n p multiplications: a degree far beyond any picture is not measured
  // (the draw of it can be stopped; this short orbit cannot).
  if (n > 4096 || np > 65536) throw std::range_error("a degree too large to measure");
  // The state is (Re z, Im z, |z| before the step): the drivers' depth.
  setup.start = {0.01, 0.003, 0};
  setup.transient = spatialTransientSteps;
  return measureOrbit(
      [=](double *s) {
        const complexD z(s[0], s[1]);
        const double m = std::abs(z);
        complexD u = alpha * std::norm(z) + lambda + beta * powerOf(z, n).real();
        if (second)
          u += delta * powerOf(z / m, np).real() * m;
        else
          u += complexD(0, omega);
        const complexD w = z * u + gamma * powerOf(std::conj(z), n - 1);
        s[0] = w.real();
        s[1] = w.imag();
        s[2] = m;
      },
      setup, o);
}

// ---- The KAM torus: a family of orbits ----------------------------------------------------------

inline orbitMeasures kamModel(const params9 &p, const std::string &points, const measureOptions &o,
                              double) {
  const double theta = number(p, 1);
  const double maxOrbit = std::fabs(single(p, 2));
  const float step = std::fabs(static_cast<float>(single(p, 3)));
  const double bailout = single(p, 4);
  const long n = textToInteger(points);
  if (n < 0) throw std::range_error("negative points");
  const double c = std::cos(theta), s = std::sin(theta);
  auto map = [c, s](double *v) {
    const double x = v[0], u = x * x - v[1];
    v[0] = x * c + u * s;
    v[1] = x * s - u * c;
  };
  // The outermost orbit that keeps inside the bailout for all its iterations.
  double outermost = -1;
  if (step > 0)
    for (float r = 0; r <= maxOrbit;) {
      double v[2] = {r / 3.0, r / 3.0};
      long i = 0;
      for (; i < n; ++i) {
        map(v);
        if (std::fabs(v[0]) > bailout || std::fabs(v[1]) > bailout) break;
      }
      if (i == n) outermost = r;
      const float next = r + step;
      if (next == r) break;
      r = next;
    }
  if (outermost < 0) {
    orbitMeasures none;
    none.verdict = measureVerdict::unbounded;
    return none;
  }
  orbitSetup setup;
  setup.start = {outermost / 3, outermost / 3, 0};
  measureOptions own = o;
  own.steps = n;
  own.bound = std::fabs(bailout);
  return measureOrbit(map, setup, own);
}

// ---- The classic attractors ---------------------------------------------------------------
// The maps start at the frame's x and y and skip the transient of the spatial passes they
// are drawn through; the flows start where their exact formula starts (Flow::start), skip
// the same transient and view their orbit from theta and phi as the Lorenz rows do.

using stepOf2 = void (*)(double *, const double *);

inline void clifford(double *s, const double *k) {
  const double x = s[0], y = s[1];
  s[0] = sinOf(k[0] * y) + k[2] * cosOf(k[0] * x);
  s[1] = sinOf(k[1] * x) + k[3] * cosOf(k[1] * y);
}
inline void deJong(double *s, const double *k) {
  const double x = s[0], y = s[1];
  s[0] = sinOf(k[0] * y) - cosOf(k[1] * x);
  s[1] = sinOf(k[2] * x) - cosOf(k[3] * y);
}
inline void henon(double *s, const double *k) {
  const double x = s[0], y = s[1];
  s[0] = 1 - k[0] * x * x + y;
  s[1] = k[1] * x;
}
inline void ikeda(double *s, const double *k) {
  const double x = s[0], y = s[1];
  const double t = 0.4 - 6 / (1 + x * x + y * y);
  s[0] = 1 + k[0] * (x * cosOf(t) - y * sinOf(t));
  s[1] = k[0] * (x * sinOf(t) + y * cosOf(t));
}
inline void tinkerbell(double *s, const double *k) {
  const double x = s[0], y = s[1];
  s[0] = x * x - y * y + k[0] * x + k[1] * y;
  s[1] = 2 * x * y + k[2] * x + k[3] * y;
}
inline void gumowskiMira(double *s, const double *k) {
  auto g = [k](double u) { return k[0] * u + 2 * (1 - k[0]) * u * u / (1 + u * u); };
  const double x = s[0], y = s[1];
  const double nx = y + k[1] * (1 - k[2] * y * y) * y + g(x);
  s[0] = nx;
  s[1] = -x + g(nx);
}
inline void bedhead(double *s, const double *k) {
  const double x = s[0], y = s[1];
  s[0] = sinOf(x * y / k[1]) * y + cosOf(k[0] * x - y);
  s[1] = x + sinOf(y) / k[1];
}
inline void svensson(double *s, const double *k) {
  const double x = s[0], y = s[1];
  s[0] = k[3] * sinOf(k[0] * x) - sinOf(k[1] * y);
  s[1] = k[2] * cosOf(k[0] * x) + cosOf(k[1] * y);
}

// The maps of the classic rows: x and y the start, then `count` coefficients.
template <stepOf2 Step, int count>
inline orbitMeasures classicMapModel(const params9 &p, const std::string &, const measureOptions &o,
                                     double) {
  orbitSetup setup;
  setup.start = {number(p, 1), number(p, 2), 0};
  setup.transient = spatialTransientSteps;
  std::array<double, 4> k{};
  for (int i = 0; i < count; ++i) k[static_cast<std::size_t>(i)] = number(p, 3 + i);
  return measureOrbit([k](double *s) { Step(s, k.data()); }, setup, o);
}

// The Sprott quadratic map: twelve letters A ... Y, each a coefficient -1.2 ... 1.2.
inline orbitMeasures sprottQuadraticModel(const params9 &p, const std::string &,
                                          const measureOptions &o, double) {
  const std::string &code = p[2];
  if (code.size() != 12) throw std::invalid_argument("a code of 12 letters");
  std::array<double, 12> q{};
  for (std::size_t i = 0; i < 12; ++i) {
    if (code[i] < 'A' || code[i] > 'Y') throw std::invalid_argument("a letter A ... Y");
    q[i] = (code[i] - 'M') / 10.0;
  }
  orbitSetup setup;
  setup.start = {number(p, 1), number(p, 2), 0};
  setup.transient = spatialTransientSteps;
  return measureOrbit(
      [q](double *s) {
        const double x = s[0], y = s[1];
        s[0] = q[0] + q[1] * x + q[2] * x * x + q[3] * x * y + q[4] * y + q[5] * y * y;
        s[1] = q[6] + q[7] * x + q[8] * x * x + q[9] * x * y + q[10] * y + q[11] * y * y;
      },
      setup, o);
}

// The classic flows: derivatives into d from the state and the coefficients k.
using derivatives = void (*)(const double *, const double *, double *);

inline void thomas(const double *s, const double *k, double *d) {
  d[0] = sinOf(s[1]) - k[0] * s[0];
  d[1] = sinOf(s[2]) - k[0] * s[1];
  d[2] = sinOf(s[0]) - k[0] * s[2];
}
inline void aizawa(const double *s, const double *k, double *d) {
  const double x = s[0], y = s[1], z = s[2];
  d[0] = (z - k[1]) * x - k[3] * y;
  d[1] = k[3] * x + (z - k[1]) * y;
  d[2] = k[2] + k[0] * z - z * z * z / 3 - (x * x + y * y) * (1 + k[4] * z) + k[5] * z * x * x * x;
}
inline void halvorsen(const double *s, const double *k, double *d) {
  const double x = s[0], y = s[1], z = s[2];
  d[0] = -k[0] * x - 4 * y - 4 * z - y * y;
  d[1] = -k[0] * y - 4 * z - 4 * x - z * z;
  d[2] = -k[0] * z - 4 * x - 4 * y - x * x;
}
inline void chen(const double *s, const double *k, double *d) {
  const double x = s[0], y = s[1], z = s[2];
  d[0] = k[0] * (y - x);
  d[1] = (k[2] - k[0]) * x - x * z + k[2] * y;
  d[2] = x * y - k[1] * z;
}

// `count` coefficients from the third field on, then dt in the field after them; the orbit
// starts at the exact flow's own start.
template <derivatives D, int count, class Flow>
inline orbitMeasures classicFlowModel(const params9 &p, const std::string &,
                                      const measureOptions &o, double) {
  orbitSetup setup;
  setup.dimension = 3;
  setup.flow = true;
  setup.theta = single(p, 1);
  setup.phi = single(p, 2);
  std::array<double, 6> k{};
  for (int i = 0; i < count; ++i) k[static_cast<std::size_t>(i)] = number(p, 3 + i);
  setup.dt = single(p, 3 + count);
  setup.start = {static_cast<double>(Flow::start[0]), static_cast<double>(Flow::start[1]),
                 static_cast<double>(Flow::start[2])};
  setup.transient = spatialTransientSteps;
  const double dt = setup.dt;
  return measureOrbit(
      [k, dt](double *s) {
        double d[3];
        D(s, k.data(), d);
        for (int i = 0; i < 3; ++i) s[i] += dt * d[i];
      },
      setup, o);
}

} // namespace kaleidra::measureModels
