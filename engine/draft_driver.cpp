// The draft drivers: every family's orbits in double precision, several independent
// orbits per thread (lanes the processor runs side by side) on as many threads as the
// planned time asks for, into the buffers the exact drivers fill.
//
// One orbit of N points becomes K orbits of N / K points from starts a hair apart; point
// t of orbit j counts as iteration t K + j + 1, so "how late a cell was last visited"
// keeps its meaning. K is as small as the planned time allows: a single orbit when it
// fits, for it is the picture the exact draw shows.
#include "engine/draft_driver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/drivers.h"
#include "engine/field_values.h"
#include "engine/geometry.h"
#include "engine/grid.h"
#include "engine/icon_draw.h"
#include "engine/planar_batch.h"
#include "engine/planar_formulas.h"
#include "engine/plane_map_draw.h"
#include "engine/procedure_registry.h"
#include "engine/spatial_flow_draw.h"
#include "engine/spatial_inputs.h"
#include "engine/spatial_map_draw.h"
#include "engine/torus_map.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"

namespace kaleidra {

// The states the draft orbits carry; the formulas are the exact draw's, run in double
// without checks (draftOps).
namespace draft {
struct point2 {
  double x, y;
};
struct point3 {
  double x, y, z;
};
using complex2 = basicComplex<double>;
} // namespace draft

namespace {

using draftClock = std::chrono::steady_clock;

// Orbits per thread, stepped side by side.
constexpr unsigned lanes = 4;
// Steps between two looks at the clock and the cancel flag.
constexpr std::uint64_t chunkSteps = 1024;
// Orbit starts differ by this much (relative): far below what a picture shows, while the
// chaotic orbits part within a few dozen steps.
constexpr double startSpread = 1e-9;

inline double spreadStart(double v, unsigned orbit) {
  return v + orbit * startSpread * (1 + std::fabs(v));
}

struct orbitPlan {
  unsigned threads = 1, orbits = 1;
  std::uint64_t steps = 0; // per orbit
};

// The fewest orbits whose share of the work fits the planned time, `passes` passes over
// the orbit, lanes orbits per thread once there are several.
orbitPlan planOrbits(std::uint64_t n, double nsPerPoint, int passes, const draftLimits &limits,
                     unsigned threads) {
  orbitPlan plan;
  const double planned = std::max<double>(1000.0 * limits.planned.count(), 1e5);
  const double wanted = std::ceil(double(n) * nsPerPoint * passes / planned);
  if (wanted > 1 && n >= 2 * chunkSteps * lanes) {
    plan.threads = std::clamp<unsigned>(unsigned(std::ceil(wanted / lanes)), 1, threads);
    plan.orbits = plan.threads * lanes;
  }
  plan.steps = n / plan.orbits;
  return plan;
}

// Stops every thread of a pass once the time is up or the draw is cancelled.
struct passStop {
  const drawContext &context;
  draftClock::time_point deadline;
  bool timed;
  std::atomic<bool> stopped{false};

  passStop(const drawContext &c, draftClock::time_point d, bool t)
      : context(c), deadline(d), timed(t) {}

  bool now() {
    if (stopped.load(std::memory_order_relaxed)) return true;
    if (context.cancelled() || (timed && draftClock::now() >= deadline)) {
      stopped.store(true, std::memory_order_relaxed);
      return true;
    }
    return false;
  }
};

// body(t) on threads 0 ... count - 1, thread 0 being the calling one.
template <class Body> void onThreads(unsigned count, Body body) {
  threadGroup group;
  for (unsigned t = 1; t < count; ++t) group.start([&body, t] { body(t); });
  std::exception_ptr first;
  try {
    body(0);
  } catch (...) {
    first = std::current_exception();
  }
  group.join();
  if (first) std::rethrow_exception(first);
  group.rethrowFirst();
}

struct floatBox {
  float maxX = 0, minX = 0, maxY = 0, minY = 0;
  void include(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    maxX = std::max(maxX, x);
    minX = std::min(minX, x);
    maxY = std::max(maxY, y);
    minY = std::min(minY, y);
  }
  void join(const floatBox &b) {
    maxX = std::max(maxX, b.maxX);
    minX = std::min(minX, b.minX);
    maxY = std::max(maxY, b.maxY);
    minY = std::min(minY, b.minY);
  }
};

// The geometry of a plot pass in double precision.
struct draftMapping {
  double offsetX, offsetY, scale, halfWidth, halfHeight;
  float width, height;
  static draftMapping of(const imageGeometry &g) {
    return {g.xOffset,           g.yOffset,           g.imageScale,        g.imageWidth / 2.0,
            g.imageHeight / 2.0, float(g.imageWidth), float(g.imageHeight)};
  }
  float x(double u) const { return static_cast<float>((u - offsetX) * scale + halfWidth); }
  float y(double v) const { return static_cast<float>(halfHeight - (v - offsetY) * scale); }
  bool inside(float px, float py) const { return px >= 0 && px < width && py >= 0 && py < height; }
};

// ---- Planar maps ------------------------------------------------------------------------

struct planarSetup {
  double x0, y0, cosTheta, sinTheta;
};

// Steps `steps` points of orbits first ... first + L - 1, handing each rotated point to
// sink(step, orbit, xr, yr); returns the steps made before the stop.
template <unsigned L, class Map, class Sink>
std::uint64_t runPlanarLanes(const Map &map, const planarSetup &s, unsigned first,
                             std::uint64_t steps, passStop &stop, Sink &&sink) {
  double x[L], y[L];
  for (unsigned l = 0; l < L; ++l) {
    x[l] = spreadStart(s.x0, first + l);
    y[l] = s.y0;
  }
  std::uint64_t t = 0;
  // Every orbit makes one stretch at least, however late its thread started.
  while (t < steps && !(t > 0 && stop.now())) {
    const std::uint64_t end = std::min(steps, t + chunkSteps);
    for (; t < end; ++t) {
      for (unsigned l = 0; l < L; ++l) map.step(x[l], y[l], draftOps{});
      for (unsigned l = 0; l < L; ++l) {
        const float xr = static_cast<float>(x[l] * s.cosTheta + y[l] * s.sinTheta);
        const float yr = static_cast<float>(-x[l] * s.sinTheta + y[l] * s.cosTheta);
        sink(t, first + l, xr, yr);
      }
    }
  }
  return t;
}

template <class Map, class Sink>
std::uint64_t runPlanarThread(const Map &map, const planarSetup &s, const orbitPlan &plan,
                              unsigned thread, std::uint64_t steps, passStop &stop, Sink &&sink) {
  if (plan.orbits == 1) return runPlanarLanes<1>(map, s, 0, steps, stop, sink);
  return runPlanarLanes<lanes>(map, s, thread * lanes, steps, stop, sink);
}

// Plots step t of orbit j as iteration t K + j + 1, each cell keeping its largest.
template <class Map>
void plotPlanar(const Map &map, const planarSetup &s, const orbitPlan &plan, std::uint64_t steps,
                const draftMapping &at, const valueCells &grid, passStop &stop,
                std::vector<std::uint64_t> &done) {
  const std::uint64_t k = plan.orbits;
  onThreads(plan.threads, [&](unsigned thread) {
    auto put = [&](std::uint64_t t, unsigned j, float xr, float yr) {
      const float px = at.x(xr), py = at.y(yr);
      if (!at.inside(px, py)) return;
      const float v = static_cast<float>(t * k + j + 1);
      if (plan.threads == 1)
        grid.cells[grid.index(px, py)] = v; // one thread: each value is larger
      else
        grid.keepLatest(grid.index(px, py), v);
    };
    done[thread] = runPlanarThread(map, s, plan, thread, steps, stop, put);
  });
}

template <class Map>
draftReport planarDraftOf(const Map &map, const planarSetup &s, std::uint64_t n, double nsPerPoint,
                          const drawRequest &request, drawOutcome &outcome, const valueCells &grid,
                          const drawContext &context, const draftLimits &limits) {
  const bool fits = request.autoResize || request.autoCenter;
  const orbitPlan plan =
      planOrbits(n, nsPerPoint, fits ? 2 : 1, limits, drawThreads(request.threads));
  const bool timed = limits.budget.count() > 0;
  const auto start = draftClock::now();
  std::vector<std::uint64_t> done(plan.threads, 0);
  std::uint64_t steps = plan.steps;
  if (fits) {
    // The extents in half the time, then the same points again onto the grid.
    passStop stop(context, start + limits.budget / 2, timed);
    std::vector<floatBox> boxes(plan.threads);
    onThreads(plan.threads, [&](unsigned thread) {
      floatBox &box = boxes[thread];
      done[thread] = runPlanarThread(
          map, s, plan, thread, steps, stop,
          [&box](std::uint64_t, unsigned, float xr, float yr) { box.include(xr, yr); });
    });
    if (context.cancelled()) throw AbortSignal();
    steps = *std::min_element(done.begin(), done.end());
    for (unsigned t = 1; t < plan.threads; ++t) boxes[0].join(boxes[t]);
    const floatBox &e = boxes[0];
    fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, e.maxX, e.minX, e.maxY,
                e.minY, 0.9L);
    passStop replay(context, draftClock::time_point::max(), false);
    plotPlanar(map, s, plan, steps, draftMapping::of(outcome.geometry), grid, replay, done);
  } else {
    passStop stop(context, start + limits.budget, timed);
    plotPlanar(map, s, plan, steps, draftMapping::of(outcome.geometry), grid, stop, done);
    steps = *std::max_element(done.begin(), done.end());
  }
  if (context.cancelled()) throw AbortSignal();
  outcome.buffers.maxValue = static_cast<float>(steps * plan.orbits);
  return {steps * plan.orbits, plan.orbits};
}

template <class Map>
draftReport planarDraft(const drawRequest &request, drawOutcome &outcome,
                        const drawContext &context, const draftLimits &limits, double nsPerPoint) {
  const std::int32_t points = beginDrawing(request, outcome);
  const valueCells grid = valueCells::createIn(outcome);
  const fieldValues v = readFields(request);
  planarSetup s;
  s.x0 = static_cast<double>(v.startX);
  s.y0 = static_cast<double>(v.startY);
  const auto k = planarCoefficientsOf<double>(v);
  const float theta = request.doNotRotate ? 0.0f : request.rotation;
  s.cosTheta = std::cos(double(theta));
  s.sinTheta = std::sin(double(theta));
  return planarDraftOf(boundPlanarMap<Map>::of(k), s, static_cast<std::uint32_t>(points),
                       nsPerPoint, request, outcome, grid, context, limits);
}

// ---- KAM torus ----------------------------------------------------------------------------

// Orbit order for a draft cut short by its time: every orbit's turn comes in bit-reversed
// order, so the orbits done are spread evenly over the radii.
std::vector<std::uint32_t> spreadOrder(std::uint32_t count) {
  unsigned bits = 0;
  while ((std::uint64_t(1) << bits) < count) ++bits;
  std::vector<std::uint32_t> order;
  order.reserve(count);
  for (std::uint64_t i = 0; i < (std::uint64_t(1) << bits); ++i) {
    std::uint64_t r = 0;
    for (unsigned b = 0; b < bits; ++b)
      if (i & (std::uint64_t(1) << b)) r |= std::uint64_t(1) << (bits - 1 - b);
    if (r < count) order.push_back(static_cast<std::uint32_t>(r));
  }
  return order;
}

constexpr std::uint32_t kamOrbitCap = 1u << 20;

draftReport kamDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                     const draftLimits &limits, double nsPerPoint) {
  const std::int32_t points = beginDrawing(request, outcome);
  const valueCells grid = valueCells::createIn(outcome);
  const long double theta = textToNumber(request.params[0]);
  const float maxOrbit = std::fabs(static_cast<float>(textToNumber(request.params[1])));
  const float step = std::fabs(static_cast<float>(textToNumber(request.params[2])));
  const float bailout = static_cast<float>(textToNumber(request.params[3]));
  clearFpFlags();
  const torusMap<double> map{std::cos(double(theta)), std::sin(double(theta)), bailout};
  const std::uint64_t n = static_cast<std::uint32_t>(points);

  std::vector<float> radii;
  for (float r = 0; r <= maxOrbit && step > 0 && radii.size() < kamOrbitCap;
       r = static_cast<float>(r + step))
    radii.push_back(r);
  const std::vector<std::uint32_t> order = spreadOrder(std::uint32_t(radii.size()));

  const bool fits = request.autoResize || request.autoCenter;
  const unsigned threads = std::clamp<unsigned>(
      unsigned(std::ceil(double(radii.size()) * n * nsPerPoint * (fits ? 2 : 1) /
                         std::max<double>(1000.0 * limits.planned.count(), 1e5))),
      1, drawThreads(request.threads));
  const bool timed = limits.budget.count() > 0;
  const auto start = draftClock::now();
  std::vector<std::uint8_t> done(radii.size(), 0);
  std::vector<float> rMax(threads, 0);

  // Runs the orbits in `order` on the threads, `use(thread, r, x, y)` for each point used;
  // an orbit the stop cuts short is not done.
  auto pass = [&](passStop &stop, bool onlyDone, auto use) {
    std::atomic<std::size_t> next{0};
    onThreads(threads, [&](unsigned thread) {
      for (bool first = true;; first = false) {
        if (!first && stop.now()) return;
        const std::size_t at = next.fetch_add(1, std::memory_order_relaxed);
        if (at >= order.size()) return;
        const std::uint32_t m = order[at];
        if (onlyDone && !done[m]) continue;
        const float r = radii[m];
        double x = r / 3.0, y = r / 3.0;
        bool complete = true;
        for (std::uint64_t j = 0; j < n; ++j) {
          if (!map.next(x, y)) break;
          use(thread, r, x, y);
          if ((j & 0xffff) == 0xffff && stop.now()) {
            complete = false;
            break;
          }
        }
        if (complete && !onlyDone) done[m] = 1;
      }
    });
  };
  auto plotPoint = [&](unsigned thread, float r, double x, double y, const draftMapping &at) {
    if (r > rMax[thread]) rMax[thread] = r;
    const float px = at.x(x), py = at.y(y);
    if (at.inside(px, py)) grid.keepLatest(grid.index(px, py), r);
  };

  if (fits) {
    std::vector<floatBox> boxes(threads);
    passStop stop(context, start + limits.budget / 2, timed);
    pass(stop, false, [&](unsigned thread, float r, double x, double y) {
      if (r > rMax[thread]) rMax[thread] = r;
      boxes[thread].include(static_cast<float>(x), static_cast<float>(y));
    });
    if (context.cancelled()) throw AbortSignal();
    for (unsigned t = 1; t < threads; ++t) boxes[0].join(boxes[t]);
    const floatBox &e = boxes[0];
    fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, e.maxX, e.minX, e.maxY,
                e.minY, 1.0L);
    const draftMapping at = draftMapping::of(outcome.geometry);
    passStop replay(context, draftClock::time_point::max(), false);
    pass(replay, true,
         [&](unsigned thread, float r, double x, double y) { plotPoint(thread, r, x, y, at); });
  } else {
    const draftMapping at = draftMapping::of(outcome.geometry);
    passStop stop(context, start + limits.budget, timed);
    pass(stop, false,
         [&](unsigned thread, float r, double x, double y) { plotPoint(thread, r, x, y, at); });
  }
  if (context.cancelled()) throw AbortSignal();
  outcome.buffers.maxValue = *std::max_element(rMax.begin(), rMax.end());
  const std::uint64_t orbitsDone = std::uint64_t(std::count(done.begin(), done.end(), 1));
  return {orbitsDone * n, unsigned(orbitsDone)};
}

// ---- Spatial flows, maps and icons -------------------------------------------------------

struct viewedPoint {
  float x, y, z;
};

// The viewing rotation as a matrix: by p about the x axis, then by t about the image's
// vertical axis (the exact drivers turn the same way in polar form).
struct draftView {
  double cosT, sinT, cosP, sinP;
  static draftView of(const viewAngles &v) {
    return {std::cos(double(v.t)), std::sin(double(v.t)), std::cos(double(v.p)),
            std::sin(double(v.p))};
  }
  viewedPoint turn(viewedPoint q) const {
    const double y1 = q.y * cosP - q.z * sinP;
    const double z1 = q.y * sinP + q.z * cosP;
    return {static_cast<float>(q.x * cosT - z1 * sinT), static_cast<float>(y1),
            static_cast<float>(q.x * sinT + z1 * cosT)};
  }
};

template <class Formula> struct pointDraftOrbit {
  using state = draft::point3;
  Formula formula;
  viewedPoint next(state &s) const {
    formula.step(s.x, s.y, s.z, draftOps{});
    return {static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z)};
  }
  static state spread(state s, unsigned orbit) {
    return {spreadStart(s.x, orbit), spreadStart(s.y, orbit), s.z};
  }
};

// A classic map of the plane, seen flat as the exact draw sees it: no view turn, every
// point at depth 0 and full brightness.
template <class Map> struct planeDraftOrbit {
  using state = draft::point2;
  static constexpr bool flat = true;
  Map map;
  viewedPoint next(state &s) const {
    map.step(s.x, s.y, draftOps{});
    return {static_cast<float>(s.x), static_cast<float>(s.y), 0};
  }
  static state spread(state s, unsigned orbit) {
    return {spreadStart(s.x, orbit), spreadStart(s.y, orbit)};
  }
};

template <class Orbit> inline constexpr bool seenFlat = requires { Orbit::flat; };

// The next point of the orbit as the view shows it.
template <class Orbit>
viewedPoint seen(const Orbit &orbit, typename Orbit::state &s, const draftView &view) {
  if constexpr (seenFlat<Orbit>)
    return orbit.next(s);
  else
    return view.turn(orbit.next(s));
}

template <class Map> struct iconDraftOrbit {
  using state = draft::complex2;
  Map map;
  viewedPoint next(state &z) const {
    const draft::complex2 w = map.step(z, draftOps{});
    const viewedPoint q{static_cast<float>(w.re), static_cast<float>(w.im),
                        static_cast<float>(std::sqrt(z.re * z.re + z.im * z.im))};
    z = w;
    return q;
  }
  static state spread(state z, unsigned orbit) {
    return {spreadStart(z.re, orbit), spreadStart(z.im, orbit)};
  }
};

struct spatialPlacement {
  draftMapping image;
  float k;
  std::size_t columns;
  double zMax, depthRange;
  bool flat; // every point at full brightness

  bool place(const viewedPoint &q, std::size_t &cell, std::uint8_t &shade) const {
    const float sx = image.x(q.x), sy = image.y(q.y);
    if (!image.inside(sx, sy)) return false;
    cell = std::size_t(k * sy) * columns + std::size_t(k * sx);
    if (flat) {
      shade = 0;
      return true;
    }
    double v = (zMax - q.z) / depthRange * 255;
    if (!(v >= 0)) v = 0;
    if (v > 255) v = 255;
    shade = static_cast<std::uint8_t>(std::lrint(v));
    return true;
  }
};

// The cells of a spatial draft before they become a depth grid: for the flows the last
// visit with its shade in one word (so that the largest is kept whole), for the hit
// counts the count and the sum of the shades.
struct spatialDraftCells {
  bool hitCounts;
  bool shared; // several threads write
  Grid<std::uint64_t> lastVisit;
  Grid<std::uint32_t> hits, shadeSums;

  void put(std::size_t cell, std::uint64_t i, std::uint8_t shade) {
    if (hitCounts) {
      if (shared) {
        std::atomic_ref<std::uint32_t>(hits.data()[cell]).fetch_add(1, std::memory_order_relaxed);
        std::atomic_ref<std::uint32_t>(shadeSums.data()[cell])
            .fetch_add(shade, std::memory_order_relaxed);
      } else {
        ++hits.data()[cell];
        shadeSums.data()[cell] += shade;
      }
      return;
    }
    const std::uint64_t v = (i << 8) | shade;
    if (!shared) {
      lastVisit.data()[cell] = v; // one thread: each visit is later
      return;
    }
    std::atomic_ref<std::uint64_t> ref(lastVisit.data()[cell]);
    std::uint64_t seen = ref.load(std::memory_order_relaxed);
    while (v > seen && !ref.compare_exchange_weak(seen, v, std::memory_order_relaxed)) {
    }
  }
};

template <unsigned L, class Orbit>
std::uint64_t runSpatialLanes(const Orbit &orbit, typename Orbit::state s0, unsigned first,
                              unsigned orbits, std::uint64_t steps, const draftView &view,
                              const spatialPlacement &at, spatialDraftCells &cells,
                              passStop &stop) {
  typename Orbit::state s[L];
  for (unsigned l = 0; l < L; ++l) s[l] = Orbit::spread(s0, first + l);
  std::uint64_t t = 0;
  // Every orbit makes one stretch at least, however late its thread started.
  while (t < steps && !(t > 0 && stop.now())) {
    const std::uint64_t end = std::min(steps, t + chunkSteps);
    for (; t < end; ++t) {
      viewedPoint q[L];
      for (unsigned l = 0; l < L; ++l) q[l] = seen(orbit, s[l], view);
      for (unsigned l = 0; l < L; ++l) {
        std::size_t cell;
        std::uint8_t shade;
        if (at.place(q[l], cell, shade)) cells.put(cell, t * orbits + first + l + 1, shade);
      }
    }
  }
  return t;
}

// The depth grid from the draft cells, its rows shared among the threads.
void publishDepthGrid(spatialDraftCells &cells, std::size_t rows, std::size_t columns,
                      drawOutcome &outcome, unsigned threads) {
  auto grid = std::make_shared<Grid<depthCell>>();
  grid->create(rows, columns);
  std::vector<std::uint32_t> hitMax(threads, 0);
  onThreads(threads, [&](unsigned thread) {
    const std::size_t begin = rows * thread / threads * columns;
    const std::size_t end = rows * (thread + 1) / threads * columns;
    depthCell *out = grid->data();
    for (std::size_t i = begin; i < end; ++i) {
      if (cells.hitCounts) {
        const std::uint32_t h = cells.hits.data()[i];
        if (h == 0) continue;
        const std::uint64_t sum = cells.shadeSums.data()[i];
        out[i].hits = h;
        out[i].shade = static_cast<std::uint8_t>((2 * sum + h) / (2 * std::uint64_t(h)));
        hitMax[thread] = std::max(hitMax[thread], h);
      } else {
        const std::uint64_t v = cells.lastVisit.data()[i];
        if (v == 0) continue;
        out[i].hits = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(v >> 8, std::numeric_limits<std::uint32_t>::max()));
        out[i].shade = static_cast<std::uint8_t>(v & 0xff);
      }
    }
  });
  outcome.buffers.depthGrid = grid;
  if (cells.hitCounts) outcome.buffers.hitMax = *std::max_element(hitMax.begin(), hitMax.end());
}

constexpr int transientSteps = 1000;
constexpr int extentSteps = 10000;

// The transient and the extent pass of the exact drivers on the calling thread, then the
// plot pass on the orbits of the plan, in one pass within the budget.
template <class Orbit>
draftReport spatialDraftOf(const Orbit &orbit, typename Orbit::state s, const viewAngles &angles,
                           std::uint64_t n, unsigned k, bool hitCounts, double nsPerPoint,
                           const drawRequest &request, drawOutcome &outcome,
                           const drawContext &context, const draftLimits &limits) {
  const auto start = draftClock::now();
  const draftView view = draftView::of(angles);
  for (int i = 0; i < transientSteps; ++i) orbit.next(s);
  const typename Orbit::state saved = s;
  float box[6] = {0, 0, 0, 0, 0, 0}; // x max, min, y max, min, z max, min
  for (int i = 0; i < extentSteps; ++i) {
    const viewedPoint q = seen(orbit, s, view);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) continue;
    const float v[3] = {q.x, q.y, q.z};
    for (int a = 0; a < 3; ++a) {
      box[2 * a] = std::max(box[2 * a], v[a]);
      box[2 * a + 1] = std::min(box[2 * a + 1], v[a]);
    }
  }
  if (context.cancelled()) throw AbortSignal();
  fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, box[0], box[1], box[2],
              box[3], 0.9L);

  const imageGeometry &g = outcome.geometry;
  const std::size_t rows = std::size_t(k) * g.imageHeight, columns = std::size_t(k) * g.imageWidth;
  const spatialPlacement at{draftMapping::of(g),     float(k),       columns, box[4],
                            double(box[4]) - box[5], seenFlat<Orbit>};
  const orbitPlan plan = planOrbits(n, nsPerPoint, 1, limits, drawThreads(request.threads));
  spatialDraftCells cells{hitCounts, plan.threads > 1, {}, {}, {}};
  if (hitCounts) {
    cells.hits.create(rows, columns);
    cells.shadeSums.create(rows, columns);
  } else {
    cells.lastVisit.create(rows, columns);
  }
  // An oversampled paint takes 16 cells a pixel, about as long as the orbits: they get
  // half the time, so that the whole draft stays within it.
  const auto budget = k > 1 ? limits.budget / 2 : limits.budget;
  passStop stop(context, start + budget, limits.budget.count() > 0);
  std::vector<std::uint64_t> done(plan.threads, 0);
  onThreads(plan.threads, [&](unsigned thread) {
    done[thread] = plan.orbits == 1
                       ? runSpatialLanes<1>(orbit, saved, 0, 1, plan.steps, view, at, cells, stop)
                       : runSpatialLanes<lanes>(orbit, saved, thread * lanes, plan.orbits,
                                                plan.steps, view, at, cells, stop);
  });
  if (context.cancelled()) throw AbortSignal();
  publishDepthGrid(cells, rows, columns, outcome, drawThreads(request.threads));
  const std::uint64_t steps = *std::max_element(done.begin(), done.end());
  if (!hitCounts) outcome.buffers.maxValue = static_cast<float>(steps * plan.orbits);
  std::uint64_t points = 0;
  for (std::uint64_t d : done) points += d * (plan.orbits == 1 ? 1 : lanes);
  return {points, plan.orbits};
}

// From the flow's own start where it has one.
template <class Flow>
draftReport flowDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                      const draftLimits &limits, double nsPerPoint) {
  const std::uint64_t n = static_cast<std::uint32_t>(beginDrawing(request, outcome));
  outcome.buffers.depthGrid.reset();
  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto k = flowCoefficientsOf<double>(v);
  draft::point3 start{1, 1, 1};
  if constexpr (requires { Flow::start; })
    start = {static_cast<double>(Flow::start[0]), static_cast<double>(Flow::start[1]),
             static_cast<double>(Flow::start[2])};
  return spatialDraftOf(pointDraftOrbit<Flow>{Flow{k}}, start, view, n, 1, false, nsPerPoint,
                        request, outcome, context, limits);
}

template <class Map>
draftReport mapDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                     const draftLimits &limits, double nsPerPoint) {
  const auto [n, factor] = beginHitCountDraw(request, outcome);
  outcome.buffers.depthGrid.reset();
  // Coefficients the row has no field for are 0.
  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto c = mapCoefficientsOf<double>(v);
  return spatialDraftOf(pointDraftOrbit<Map>{Map{c}}, draft::point3{0.1, 0.1, 0.1}, view, n, factor,
                        true, nsPerPoint, request, outcome, context, limits);
}

// The coefficients read as the exact draw reads them (the Sprott code's letters among them).
template <class Map>
draftReport planeMapDraft(const drawRequest &request, drawOutcome &outcome,
                          const drawContext &context, const draftLimits &limits,
                          double nsPerPoint) {
  const auto [n, factor] = beginHitCountDraw(request, outcome);
  outcome.buffers.depthGrid.reset();
  const fieldValues v = readFields(request);
  const Map map{planeCoefficientsOf<Map>(v)};
  const draft::point2 start{static_cast<double>(v.startX), static_cast<double>(v.startY)};
  return spatialDraftOf(planeDraftOrbit<Map>{map}, start, viewAngles{}, n, factor, true, nsPerPoint,
                        request, outcome, context, limits);
}

template <class Map>
draftReport iconDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                      const draftLimits &limits, double nsPerPoint) {
  const auto [n, factor] = beginHitCountDraw(request, outcome);
  outcome.buffers.depthGrid.reset();
  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto c = Map::coefficientsOf(v);
  // A draft of a very high degree costs as much per point as a few dozen of the usual.
  const double cost = nsPerPoint * std::max(1.0, std::log2(std::fabs(double(c.np)) + 2) / 3);
  return spatialDraftOf(iconDraftOrbit<Map>{Map{c}}, draft::complex2{0.01, 0.003}, view, n, factor,
                        true, cost, request, outcome, context, limits);
}

// Each family's draft for every formula its header lists.
template <template <class> class... F> constexpr auto planarDrafts(formulaList<F...>) {
  return draftsOf<formulaList<F...>>{draftStep{planarDraft<F<double>>, F<double>::draftCost}...};
}
template <template <class> class... F> constexpr auto flowDrafts(formulaList<F...>) {
  return draftsOf<formulaList<F...>>{draftStep{flowDraft<F<double>>, F<double>::draftCost}...};
}
template <template <class> class... F> constexpr auto mapDrafts(formulaList<F...>) {
  return draftsOf<formulaList<F...>>{draftStep{mapDraft<F<double>>, F<double>::draftCost}...};
}
template <template <class> class... F> constexpr auto iconDrafts(formulaList<F...>) {
  return draftsOf<formulaList<F...>>{draftStep{iconDraft<F<double>>, F<double>::draftCost}...};
}
template <template <class> class... F> constexpr auto planeMapDrafts(formulaList<F...>) {
  return draftsOf<formulaList<F...>>{draftStep{planeMapDraft<F<double>>, F<double>::draftCost}...};
}

} // namespace

std::uint64_t draftCellBytes(const drawRequest &request) {
  if (!isProcedureIndex(request.procedureIndex)) return 0;
  const procedureDefinition &row = procedureAt(request.procedureIndex);
  if (row.family == procedureFamily::valueGrid) return 0;
  const std::uint64_t k = row.hitCounts() && request.oversample ? 4 : 1;
  return k * k * request.geometry.imageWidth * request.geometry.imageHeight * 8;
}

namespace draftSteps {
const draftsOf<planarMapFormulas> planarMaps = planarDrafts(planarMapFormulas{});
const draftsOf<spatialFlowFormulas> spatialFlows = flowDrafts(spatialFlowFormulas{});
const draftsOf<spatialMapFormulas> spatialMaps = mapDrafts(spatialMapFormulas{});
const draftsOf<iconFormulas> icons = iconDrafts(iconFormulas{});
const draftsOf<planeMapFormulas> planeMaps = planeMapDrafts(planeMapFormulas{});
const draftStep kamTorus{kamDraft, 4};
} // namespace draftSteps

bool hasDraftStep(const procedureDefinition &row) {
  return row.formula.draft && row.formula.draft->run;
}

draftReport runDraftDriver(const drawRequest &request, drawOutcome &outcome,
                           const drawContext &context, const draftLimits &limits) {
  if (!isProcedureIndex(request.procedureIndex))
    throw IterationError("The procedure has no driver.");
  const draftStep *entry = procedureAt(request.procedureIndex).formula.draft;
  if (!entry || !entry->run) throw IterationError("The procedure has no draft.");
  clearFpFlags();
  const draftReport report = entry->run(request, outcome, context, limits, entry->nsPerPoint);
  // The double arithmetic's faults only ended orbits; the paint must not see them.
  clearFpFlags();
  return report;
}

} // namespace kaleidra
