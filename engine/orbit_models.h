// Each family's model for the measures: the exact draw's formula run in double without
// checks, with the start, transient and view of its driver and its parameters read in the
// order the driver reads them. The registry row names its model beside its driver
// (procedureDefinition::measure), instantiated for the same formula.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <stdexcept>
#include <string>

#include "engine/orbit_measures.h"
#include "engine/planar_formulas.h"
#include "engine/plane_maps.h"
#include "engine/spatial_flows.h"
#include "engine/spatial_icons.h"
#include "engine/spatial_maps.h"
#include "engine/spatial_passes.h"
#include "engine/torus_map.h"
#include "numbers/number_text.h"
#include "numbers/real_math.h"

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

// ---- The planar maps (x, y) -> (y - F(x), a - x) ----------------------------------------------

// Each family's formula as its model reads it from the frame's texts, `count` coefficients
// from the third field on; Hopalong alone reads a fourth, its exponent.
template <class Map> boundPlanarMap<Map> planarModelFormula(const params9 &p, int count) {
  return boundPlanarMap<Map>::of(
      {number(p, 3), number(p, 4), number(p, 5), count >= 4 ? number(p, 6) : 0.0});
}

template <class Map, int count>
inline orbitMeasures planarModel(const params9 &p, const std::string &, const measureOptions &o,
                                 double rotation) {
  orbitSetup setup;
  setup.start = {number(p, 1), number(p, 2), 0};
  const auto map = planarModelFormula<Map>(p, count);
  setup.rotation = rotation;
  return measureOrbit([map](double *s) { map.step(s[0], s[1], draftOps{}); }, setup, o);
}

// ---- The flows: `count` coefficients from the third field on, then dt --------------------------

template <class Flow> Flow flowModelFormula(const params9 &p, int count) {
  double c[6] = {};
  for (int i = 0; i < count; ++i) c[i] = number(p, 3 + i);
  return {{c[0], c[1], c[2], single(p, 3 + count), c[3], c[4], c[5]}};
}

// The orbit starts where the exact flow starts: (1, 1, 1) or its own start.
template <class Flow, int count = 3>
inline orbitMeasures flowModel(const params9 &p, const std::string &, const measureOptions &o,
                               double) {
  orbitSetup setup;
  setup.dimension = 3;
  setup.flow = true;
  setup.theta = single(p, 1);
  setup.phi = single(p, 2);
  const Flow flow = flowModelFormula<Flow>(p, count);
  setup.dt = flow.k.dt;
  setup.start = {1, 1, 1};
  if constexpr (requires { Flow::start; })
    setup.start = {static_cast<double>(Flow::start[0]), static_cast<double>(Flow::start[1]),
                   static_cast<double>(Flow::start[2])};
  setup.transient = spatialTransientSteps;
  if (o.integrator == flowIntegrator::rk4) {
    const rungeKuttaFlow<Flow> rk{flow};
    return measureOrbit([rk](double *s) { rk.step(s[0], s[1], s[2], draftOps{}); }, setup, o);
  }
  return measureOrbit([flow](double *s) { flow.step(s[0], s[1], s[2], draftOps{}); }, setup, o);
}

// ---- The spatial maps: the new z is sin x -------------------------------------------------------

// The coefficients each map's driver reads: c and d only where its frame has them.
template <class Map> Map spatialMapModelFormula(const params9 &p, int count) {
  basicMapCoefficients<double> k{number(p, 3), number(p, 4), 0, 0};
  if (count >= 3) k.c = number(p, 5);
  if (count >= 4) k.d = number(p, 6);
  return {k};
}

template <class Map, int count>
inline orbitMeasures spatialMapModel(const params9 &p, const std::string &, const measureOptions &o,
                                     double) {
  orbitSetup setup;
  setup.dimension = 3;
  setup.theta = single(p, 1);
  setup.phi = single(p, 2);
  const Map map = spatialMapModelFormula<Map>(p, count);
  setup.start = {0.1, 0.1, 0.1};
  setup.transient = spatialTransientSteps;
  return measureOrbit([map](double *s) { map.step(s[0], s[1], s[2], draftOps{}); }, setup, o);
}

// ---- The symmetric icons ------------------------------------------------------------------------

// Icon 2 reads delta, lambda and p where Icon reads lambda and omega.
template <class Map> Map iconModelFormula(const params9 &p) {
  constexpr bool second = Map::readsDelta;
  const double alpha = number(p, 3), beta = number(p, 4), gamma = number(p, 5);
  double lambda, omega = 0, delta = 0;
  int power = 1;
  if (second) {
    delta = number(p, 6);
    lambda = number(p, 7);
    power = integer(p, 9);
  } else {
    lambda = number(p, 6);
    omega = number(p, 7);
  }
  const int n = integer(p, 8);
  return {iconCoefficientsOf<double>(alpha, beta, gamma, lambda, omega, delta, n, power)};
}

template <class Map>
inline orbitMeasures iconModel(const params9 &p, const std::string &, const measureOptions &o,
                               double) {
  orbitSetup setup;
  setup.dimension = 3;
  setup.theta = single(p, 1);
  setup.phi = single(p, 2);
  const Map map = iconModelFormula<Map>(p);
  // Each step costs n + n p multiplications: a degree far beyond any picture is not measured
  // (the draw of it can be stopped; this short orbit cannot).
  if (map.k.n > 4096 || map.k.np > 65536) throw std::range_error("a degree too large to measure");
  // The state is (Re z, Im z, |z| before the step): the drivers' depth.
  setup.start = {0.01, 0.003, 0};
  setup.transient = spatialTransientSteps;
  return measureOrbit(
      [map](double *s) {
        const basicComplex<double> z{s[0], s[1]};
        const basicComplex<double> w = map.step(z, draftOps{});
        s[2] = std::sqrt(z.re * z.re + z.im * z.im);
        s[0] = w.re;
        s[1] = w.im;
      },
      setup, o);
}

// ---- The KAM torus: a family of orbits ----------------------------------------------------------

inline orbitMeasures kamModel(const params9 &p, const std::string &points, const measureOptions &o,
                              double) {
  const double theta = number(p, 1);
  const double maxOrbit = std::fabs(single(p, 2));
  const float step = std::fabs(static_cast<float>(single(p, 3)));
  const float bailout = static_cast<float>(single(p, 4));
  const long n = textToInteger(points);
  if (n < 0) throw std::range_error("negative points");
  const torusMap<double> torus{std::cos(theta), std::sin(theta), bailout};
  // The outermost orbit that keeps inside the bailout for all its iterations.
  double outermost = -1;
  if (step > 0)
    for (float r = 0; r <= maxOrbit;) {
      double x = r / 3.0, y = r / 3.0;
      long i = 0;
      while (i < n && torus.next(x, y)) ++i;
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
  // The measure follows the map beyond the bailout, where its bound ends the orbit.
  const double c = torus.cosTheta, s = torus.sinTheta;
  return measureOrbit(
      [c, s](double *v) {
        const double x = v[0], u = x * x - v[1];
        v[0] = x * c + u * s;
        v[1] = x * s - u * c;
      },
      setup, own);
}

// ---- The classic maps of the plane --------------------------------------------------------------

// They start at the frame's x and y and skip the transient of the spatial passes they are
// drawn through; `count` coefficients from the third field on, unless the map reads its
// own (the Sprott code).
template <class Map> Map classicMapModelFormula(const params9 &p, int count) {
  typename Map::coefficients k;
  struct codeField {
    const std::string *code;
  };
  if constexpr (requires { Map::coefficientsOf(codeField{}); }) {
    k = Map::coefficientsOf(codeField{&p[2]});
  } else {
    double c[4] = {};
    for (int i = 0; i < count; ++i) c[i] = number(p, 3 + i);
    k.a = c[0];
    k.b = c[1];
    k.c = c[2];
    k.d = c[3];
  }
  return {k};
}

template <class Map, int count>
inline orbitMeasures classicMapModel(const params9 &p, const std::string &, const measureOptions &o,
                                     double) {
  orbitSetup setup;
  setup.start = {number(p, 1), number(p, 2), 0};
  setup.transient = spatialTransientSteps;
  const Map map = classicMapModelFormula<Map>(p, count);
  return measureOrbit([map](double *s) { map.step(s[0], s[1], draftOps{}); }, setup, o);
}

} // namespace kaleidra::measureModels
