// How chaotic and how spread an orbit is, from a short orbit in double precision: the
// largest Lyapunov exponent (two nearby orbits, the second pulled back to a fixed distance
// after every step), the share of a grid over the picture's extents that the orbit
// visits, and a correlation dimension. These judge a configuration for the search; the
// picture itself is always drawn by the exact drivers.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/flow_integrators.h"

namespace kaleidra {

enum class measureVerdict {
  measured,   // the orbit stayed finite and bounded
  unbounded,  // it ran off (or a step gave no number)
  invalid,    // a parameter text is no number, or a value the draw would refuse
  notMeasured // the procedure has no model to measure
};

struct orbitMeasures {
  measureVerdict verdict = measureVerdict::notMeasured;
  // Per step for maps, per unit time for flows; NaN for a flow whose steps move neither
  // orbit (dt = 0, or too small to change a double): no time has passed to measure it by.
  double lyapunov = 0;
  bool perUnitTime = false;
  double fill = 0;      // share of the cells of a gridSize x gridSize grid visited
  double dimension = 0; // correlation dimension; 0 when not asked for
  long steps = 0;       // steps measured before the verdict
  // The early look (measureOptions::earlyLook) found the orbit plainly outside its bounds:
  // the exponent and fill are those of the steps so far, and no dimension was measured.
  bool stoppedEarly = false;
};

struct measureOptions {
  long steps = 20000;    // steps measured after the transient
  int gridSize = 64;     // the fill's grid, over the extents as the picture frames them
  bool dimension = true; // the correlation dimension costs a few milliseconds more
  int dimensionPoints = 1000;
  double bound = 1e6; // a coordinate beyond this counts as running off
  flowIntegrator integrator = flowIntegrator::euler; // how a flow steps, as its draw steps it
  // After this many measured steps (0: never), the measure stops when the exponent so far
  // lies outside [earlyLeast, earlyMost] or the fill so far is under earlyFill: a long
  // orbit that is plainly periodic, noisy or cornered costs a tenth of its steps.
  long earlyLook = 0;
  double earlyLeast = -HUGE_VAL, earlyMost = HUGE_VAL, earlyFill = 0;
};

// The orbit a measurement runs: a map or an Euler-stepped flow of 2 or 3 coordinates,
// seen as the driver shows it (rotated, or viewed from theta and phi).
struct orbitSetup {
  int dimension = 2; // 2: (x, y); 3: (x, y, z)
  bool flow = false; // then the exponent is per unit time, dt a step
  double dt = 1;
  std::array<double, 3> start{};
  long transient = 0; // steps before anything is measured
  // The view: a planar turn by `rotation`, or for three coordinates the viewing angles.
  double rotation = 0;
  double theta = 0, phi = 0;
};

// ---- Pieces the measurement is built from (orbit_measures.cpp) ----------------------------

// The correlation dimension of points (each `dimension` coordinates, packed): the slope
// of log C(r) against log r where C, the share of pairs closer than r, is small.
double correlationDimension(const std::vector<double> &points, int dimension);

// The share of cells of a side x side grid, square and centred on the extents (which,
// as the drivers measure them, always hold the origin), that the projected points visit.
double gridFill(const std::vector<float> &xy, int side);

// The picture's plane coordinates of orbit points, with the view's sines and cosines taken
// once.
class pointProjection {
public:
  explicit pointProjection(const orbitSetup &setup)
      : planar_(setup.dimension == 2), cosTurn_(std::cos(setup.rotation)),
        sinTurn_(std::sin(setup.rotation)), cosPhi_(std::cos(-setup.phi)),
        sinPhi_(std::sin(-setup.phi)), cosTheta_(std::cos(-setup.theta)),
        sinTheta_(std::sin(-setup.theta)) {}

  void operator()(const double *s, float &px, float &py) const {
    if (planar_) {
      px = static_cast<float>(s[0] * cosTurn_ + s[1] * sinTurn_);
      py = static_cast<float>(-s[0] * sinTurn_ + s[1] * cosTurn_);
      return;
    }
    // Turned by -phi about the x axis, then by -theta about the vertical, as the drivers do.
    const double y1 = s[1] * cosPhi_ - s[2] * sinPhi_;
    const double z1 = s[1] * sinPhi_ + s[2] * cosPhi_;
    px = static_cast<float>(s[0] * cosTheta_ - z1 * sinTheta_);
    py = static_cast<float>(y1);
  }

private:
  bool planar_;
  double cosTurn_, sinTurn_, cosPhi_, sinPhi_, cosTheta_, sinTheta_;
};

// Measures the orbit of `step` (called as step(double *state), advancing it in place).
template <class Step>
orbitMeasures measureOrbit(Step &&step, const orbitSetup &setup, const measureOptions &options) {
  orbitMeasures m;
  m.perUnitTime = setup.flow;
  const int n = setup.dimension;
  std::array<double, 3> s = setup.start;
  auto runsOff = [&](const double *v) {
    for (int i = 0; i < n; ++i)
      if (!(std::fabs(v[i]) <= options.bound)) return true;
    return false;
  };
  for (long i = 0; i < setup.transient; ++i) {
    step(s.data());
    if (runsOff(s.data())) {
      m.verdict = measureVerdict::unbounded;
      return m;
    }
  }
  // The second orbit starts a small distance away along x and is pulled back to that
  // distance after every step; the logarithms of the stretches add up to the exponent.
  double scale = 1;
  for (int i = 0; i < n; ++i) scale = std::max(scale, std::fabs(s[static_cast<std::size_t>(i)]));
  const double d0 = 1e-8 * scale;
  std::array<double, 3> t = s;
  t[0] += d0;
  // A short settling run turns the separation towards the stretching direction.
  const long settle = setup.flow ? 500 : 100;
  double sum = 0;
  std::vector<float> xy;
  xy.reserve(static_cast<std::size_t>(2 * options.steps));
  const long stride = std::max<long>(1, options.steps / std::max(1, options.dimensionPoints));
  std::vector<double> sample;
  if (options.dimension) sample.reserve(static_cast<std::size_t>(n * (options.steps / stride + 1)));
  double stretch = 1; // the product of the stretches not yet added to sum
  int stretches = 0;
  bool moved = false;
  const pointProjection project(setup);
  for (long i = -settle; i < options.steps; ++i) {
    const std::array<double, 3> before = s, otherBefore = t;
    step(s.data());
    step(t.data());
    moved = moved || s != before || t != otherBefore;
    if (runsOff(s.data()) || runsOff(t.data())) {
      m.verdict = measureVerdict::unbounded;
      m.steps = std::max<long>(0, i);
      return m;
    }
    double d2 = 0;
    for (int k = 0; k < n; ++k) {
      const double e = t[static_cast<std::size_t>(k)] - s[static_cast<std::size_t>(k)];
      d2 += e * e;
    }
    if (d2 == 0) {
      // Orbits that have merged (a superstable point): as contracting as double can tell.
      if (i >= 0) stretch *= 1e-8;
      t = s;
      t[0] += d0;
    } else {
      const double d = std::sqrt(d2);
      if (i >= 0) stretch *= d / d0;
      const double pull = d0 / d;
      for (int k = 0; k < n; ++k) {
        const std::size_t j = static_cast<std::size_t>(k);
        t[j] = s[j] + (t[j] - s[j]) * pull;
      }
    }
    if (i >= 0) {
      // The stretches' logarithms are added eight at a time, as the log of their product
      // (well inside the double range: each stretch is of a pulled-back separation).
      if (++stretches == 8 || !(stretch > 1e-200 && stretch < 1e200)) {
        sum += std::log(stretch);
        stretch = 1;
        stretches = 0;
      }
      float px, py;
      project(s.data(), px, py);
      xy.push_back(px);
      xy.push_back(py);
      if (options.dimension && i % stride == 0)
        for (int k = 0; k < n; ++k) sample.push_back(s[static_cast<std::size_t>(k)]);
      if (i + 1 == options.earlyLook && options.earlyLook < options.steps) {
        const double early =
            (sum + std::log(stretch)) / static_cast<double>(i + 1) / (setup.flow ? setup.dt : 1.0);
        // A flow that has not moved is left to the whole measure (its exponent is NaN).
        const bool outside = moved && (early < options.earlyLeast || early > options.earlyMost);
        const double fill = options.earlyFill > 0 ? gridFill(xy, options.gridSize) : 0;
        if (outside || (options.earlyFill > 0 && fill < options.earlyFill)) {
          m.verdict = measureVerdict::measured;
          m.steps = i + 1;
          m.lyapunov = early;
          m.fill = fill;
          m.stoppedEarly = true;
          return m;
        }
      }
    }
  }
  sum += std::log(stretch);
  m.verdict = measureVerdict::measured;
  m.steps = options.steps;
  const double count = static_cast<double>(std::max<long>(1, options.steps));
  m.lyapunov = setup.flow && !moved ? std::nan("") : sum / count / (setup.flow ? setup.dt : 1.0);
  m.fill = gridFill(xy, options.gridSize);
  if (options.dimension) m.dimension = correlationDimension(sample, n);
  return m;
}

// ---- Configurations -------------------------------------------------------------------------

// Measures procedure row `procedureIndex` with the frame's parameter texts through the
// row's model (engine/orbit_models.h), which follows the driver: its start, transient and
// view, its parameters converted as the driver converts them (a text that is no number
// gives `invalid`). `points` is the configuration's number of points (the KAM torus's
// iterations per orbit). The KAM torus, a family of orbits, is measured on its outermost
// orbit that stays inside the bailout for all its iterations. A row without a model gives
// `notMeasured`.
orbitMeasures measureConfiguration(int procedureIndex, const std::array<std::string, 9> &params,
                                   const std::string &points, const measureOptions &options = {});

// The lines kaleidra-render --info adds: "lyapunov=" and "dimension=", each with %.6g, or
// "none" where the orbit could not be measured or the measure is no finite number.
std::string measureInfoLines(const orbitMeasures &m);

} // namespace kaleidra
