// The three passes that every spatial draw makes over its orbit (transient, extent, plot)
// and the orbits they run: the point and complex states, each step one of the formulas.
//
// Floating-point faults: the loops run unchecked and test the flags once per pass
// (transient, extent) or once per plotted iteration, before that iteration writes; a
// faulting stretch is run again from its saved state with the flags checked after every
// operation, so the first fault names the failure and no trace of later ones remains.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/draw_request.h"
#include "engine/geometry.h"
#include "engine/rotate_point.h"
#include "engine/spatial_cells.h"
#include "numbers/complex_math.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/real_math.h"

namespace kaleidra {

inline constexpr int spatialTransientSteps = 1000;
inline constexpr int spatialExtentSteps = 10000;
inline constexpr std::uint32_t spatialProgressInterval = 100000;

// The viewing rotation of one draw: t = -theta and p = -phi, held as single.
struct viewAngles {
  float t = 0, p = 0;
};

struct projectedPoint {
  float x, y, z;
};

// The running box of the projected orbit; it starts at 0, so it always holds the origin.
struct spatialExtents {
  float xMax = 0, xMin = 0, yMax = 0, yMin = 0, zMax = 0, zMin = 0;

  void include(const projectedPoint &q) {
    widen(q.x, xMax, xMin);
    widen(q.y, yMax, yMin);
    widen(q.z, zMax, zMin);
  }

private:
  static void widen(float v, float &max, float &min) {
    if (v > max)
      max = v;
    else if (v < min)
      min = v;
  }
};

// ---- Orbits ---------------------------------------------------------------------------

// An orbit's point in the number type of its formula.
template <class Real> struct basicPointState { Real x, y, z; };
using pointState = basicPointState<extended>;

// An orbit is viewed (turned by the view angles, shaded by its depth) unless it says
// otherwise: a map of the plane is seen flat, every point at full brightness.
template <class Orbit> inline constexpr bool isViewed = !requires { Orbit::flat; };

// An orbit that hands out its points already turned to the view (and only shaded after).
template <class Orbit> inline constexpr bool turnsItsPoints = requires { Orbit::turned; };

// The viewing rotation as a matrix in double: by p about the x axis, then by t about the
// image's vertical axis, the same turn as the polar form of the original procedures.
struct viewMatrix {
  double cosT, sinT, cosP, sinP;

  static viewMatrix of(const viewAngles &v) {
    return {std::cos(double(v.t)), std::sin(double(v.t)), std::cos(double(v.p)),
            std::sin(double(v.p))};
  }

  // Only a point near double's limit can overflow here, or then in single.
  template <class Check> projectedPoint turn(double x, double y, double z, Check check) const {
    double u = y * cosP;
    check();
    double v = z * sinP;
    check();
    const double y1 = u - v;
    check();
    u = y * sinP;
    check();
    v = z * cosP;
    check();
    const double z1 = u + v;
    check();
    u = x * cosT;
    check();
    v = z1 * sinT;
    check();
    const double x2 = u - v;
    check();
    u = x * sinT;
    check();
    v = z1 * cosT;
    check();
    const double z2 = u + v;
    check();
    projectedPoint q;
    q.x = static_cast<float>(x2);
    check();
    q.y = static_cast<float>(y1);
    check();
    q.z = static_cast<float>(z2);
    check();
    return q;
  }
};

// A formula of (x, y, z); the point after each step is copied to single.
template <class Formula> struct pointOrbit {
  using state = basicPointState<typename Formula::real>;
  Formula formula;

  template <class Check> void step(state &s, Check check) const {
    formula.step(s.x, s.y, s.z, check);
  }
  template <class Check> projectedPoint next(state &s, Check check) const {
    formula.step(s.x, s.y, s.z, check);
    projectedPoint q;
    q.x = static_cast<float>(s.x);
    check();
    q.y = static_cast<float>(s.y);
    check();
    q.z = static_cast<float>(s.z);
    check();
    return q;
  }
};

// A formula of (x, y, z) in double whose point after each step is turned to the view
// before it is rounded to single.
template <class Formula> struct turnedPointOrbit {
  using state = basicPointState<typename Formula::real>;
  static constexpr bool turned = true;
  Formula formula;
  viewMatrix view;

  template <class Check> void step(state &s, Check check) const {
    formula.step(s.x, s.y, s.z, check);
  }
  template <class Check> projectedPoint next(state &s, Check check) const {
    formula.step(s.x, s.y, s.z, check);
    return view.turn(s.x, s.y, s.z, check);
  }
};

// A map of the complex plane: the new point gives x and y, the modulus of the point
// before the step the depth.
template <class Map> struct complexOrbit {
  using state = typename Map::complex;
  Map map;

  template <class Check> void step(state &z, Check check) const { z = map.step(z, check); }
  template <class Check> projectedPoint next(state &z, Check check) const {
    const state w = map.step(z, check);
    projectedPoint q;
    q.x = static_cast<float>(w.re);
    check();
    q.y = static_cast<float>(w.im);
    check();
    const long double m = std::sqrt(z.re * z.re + z.im * z.im);
    check();
    q.z = static_cast<float>(m);
    check();
    z = w;
    return q;
  }
};

// ---- Passes ---------------------------------------------------------------------------

template <class Orbit, class Check>
inline projectedPoint viewedPoint(const Orbit &orbit, typename Orbit::state &s,
                                  const viewAngles &view, Check check) {
  projectedPoint q = orbit.next(s, check);
  if constexpr (isViewed<Orbit> && !turnsItsPoints<Orbit>)
    rotatePointWith(q.x, q.y, q.z, view.t, view.p, check);
  return q;
}

// The transient and extent passes look at the cancel flag every few steps: a step can be
// slow (a large power), and the passes are never long otherwise, so this costs nothing.
inline constexpr int spatialCancelStride = 64;

template <class Body>
void inCancellableStretches(std::uint64_t steps, const drawContext &context, Body body) {
  for (std::uint64_t i = 0; i < steps; i += spatialCancelStride) {
    if (context.cancelled()) [[unlikely]]
      throw AbortSignal();
    const std::uint64_t end = steps - i < spatialCancelStride ? steps : i + spatialCancelStride;
    for (std::uint64_t j = i; j < end; ++j) body();
  }
}

// Steps that are neither measured nor plotted.
template <class Orbit>
void runTransient(const Orbit &orbit, typename Orbit::state &s, int steps,
                  const drawContext &context) {
  const typename Orbit::state start = s;
  inCancellableStretches(steps, context, [&] { orbit.step(s, uncheckedOps{}); });
  if (pendingFpFaults()) [[unlikely]] {
    s = start;
    clearFpFlags();
    inCancellableStretches(steps, context, [&] { orbit.step(s, checkedOps{}); });
    checkFpFlags();
  }
}

// Steps whose viewed points widen the extents, each kept in `kept` where it is given.
template <class Orbit>
void runExtentPass(const Orbit &orbit, typename Orbit::state &s, const viewAngles &view,
                   spatialExtents &extents, std::uint64_t steps, const drawContext &context,
                   projectedPoint *kept = nullptr) {
  const typename Orbit::state start = s;
  const spatialExtents startExtents = extents;
  projectedPoint *next = kept;
  inCancellableStretches(steps, context, [&] {
    const projectedPoint q = viewedPoint(orbit, s, view, uncheckedOps{});
    extents.include(q);
    if (next) *next++ = q;
  });
  if (pendingFpFaults()) [[unlikely]] {
    s = start;
    extents = startExtents;
    next = kept;
    clearFpFlags();
    inCancellableStretches(steps, context, [&] {
      const projectedPoint q = viewedPoint(orbit, s, view, checkedOps{});
      extents.include(q);
      if (next) *next++ = q;
    });
    checkFpFlags();
  }
}

// The points an extent pass kept, played back as an orbit: the plot pass then places them
// without running the orbit again. They are turned already, and raise nothing.
struct replayedOrbit {
  using state = std::size_t; // the next point's place
  static constexpr bool turned = true;
  const projectedPoint *points;

  template <class Check> void step(state &s, Check) const { ++s; }
  template <class Check> projectedPoint next(state &s, Check) const { return points[s++]; }
};

// Where the points of one plot pass go: the fitted geometry and the depth range, and the
// grid's factor k.
struct plotPlacement {
  imageMapping image;
  float k;
  std::size_t columns;
  long double zMax, depthRange;

  static plotPlacement of(const imageGeometry &g, const spatialExtents &e, unsigned k) {
    return {imageMapping::of(g), float(k), std::size_t(k) * g.imageWidth, e.zMax,
            (long double)e.zMax - e.zMin};
  }
};

struct plotTarget {
  bool inside;
  std::uint8_t shade;
  std::size_t cell;
};

// A point of the orbit, before the viewing rotation unless it is `turned` already, up to
// the cell it lands in and its shade: this depends on the point alone.
template <bool viewed = true, bool turned = false, class Check>
inline plotTarget place(projectedPoint q, const viewAngles &view, const plotPlacement &at,
                        Check check) {
  if constexpr (viewed && !turned) rotatePointWith(q.x, q.y, q.z, view.t, view.p, check);
  const float sx = at.image.x(q.x);
  check();
  const float sy = at.image.y(q.y);
  check();
  if (!at.image.inside(sx, sy)) return {false, 0, 0};
  // k sx and k sy are exact in single (k is 1 or 4), and truncation is Floor for them.
  const std::size_t column = static_cast<std::size_t>(at.k * sx);
  const std::size_t row = static_cast<std::size_t>(at.k * sy);
  if constexpr (!viewed) return {true, 0, row * at.columns + column};
  return {true, depthShade(q.z, at.zMax, at.depthRange, check), row * at.columns + column};
}

// One plot iteration up to the cell it lands in and its shade.
template <class Orbit, class Check>
inline plotTarget locate(const Orbit &orbit, typename Orbit::state &s, const viewAngles &view,
                         const plotPlacement &at, Check check) {
  return place<isViewed<Orbit>, turnsItsPoints<Orbit>>(orbit.next(s, check), view, at, check);
}

// Iterations 1 ... count: step, view, place, write the cell, report progress. Each point
// is computed one turn ahead, while the cell of the one before is fetched from memory;
// the point ahead raises nothing until its own turn: its flags are taken off before the
// write and report of the one before, and it is replayed checked when its turn comes.
template <class Orbit, class Cells>
void runPlotPass(const Orbit &orbit, typename Orbit::state &s, const viewAngles &view,
                 const plotPlacement &at, std::uint32_t count, const Cells &cells,
                 const drawContext &context) {
  using state = typename Orbit::state;
  state before = s;
  bool faulted = false;
  auto ahead = [&] {
    before = s;
    const plotTarget target = locate(orbit, s, view, at, uncheckedOps{});
    faulted = pendingFpFaults() != 0;
    if (faulted) [[unlikely]]
      clearFpFlags();
    return target;
  };
  auto replay = [&] {
    s = before;
    const plotTarget target = locate(orbit, s, view, at, checkedOps{});
    checkFpFlags();
    return target;
  };

  if (count == 0) return;
  plotTarget current = ahead();
  if (faulted) [[unlikely]]
    current = replay();
  for (std::uint32_t i = 1;; ++i) {
    if (current.inside) cells.prefetch(current.cell);
    plotTarget next{};
    if (i != count) next = ahead();
    if (current.inside) cells.put(current.cell, i, current.shade);
    reportProgress(context, i, count, spatialProgressInterval);
    if (i == count) return;
    if (faulted) [[unlikely]]
      next = replay();
    current = next;
  }
}

} // namespace kaleidra
