// The draft drivers: every family's orbits in double precision, several independent
// orbits per thread (lanes the processor steps side by side) on every core, each thread
// counting its points in cells of its own that are merged once (engine/draft_bins.h),
// into the buffers the exact drivers fill.
//
// One orbit of N points becomes K orbits of about N / K points from starts a hair apart;
// point t of orbit j counts as iteration t K + j + 1, so "how late a cell was last
// visited" keeps its meaning. K is as small as the planned time allows (a single orbit
// when it fits, for it is the picture the exact draw shows). A draft that draws every
// point chooses K from the request alone, so its bytes are the same at any thread count.
#include "engine/draft_driver.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "engine/draft_bins.h"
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

// Orbits per group, stepped side by side by one thread: enough independent chains to
// keep the vector units busy through a square root's or a division's latency.
constexpr unsigned lanes = 8;
// Steps between two looks at the clock and the cancel flag.
constexpr std::uint64_t chunkSteps = 1024;
// A draft of every point gives each orbit about this many steps at least, and has at
// most maxGroups groups: enough groups to share among many cores evenly.
constexpr std::uint64_t orbitStepsFloor = std::uint64_t(1) << 16;
constexpr std::uint64_t maxGroups = 4096;
// Orbit starts differ by this much (relative): far below what a picture shows, while the
// chaotic orbits part within a few dozen steps.
constexpr double startSpread = 1e-9;

// How orbit j of a run starts: seed 0 spreads the orbits evenly (the drafts); any other
// seed draws a spread in [0, 4096) from (seed, j), so that runs of other seeds count
// other orbits, still within a few millionths of the start.
struct orbitSpread {
  std::uint64_t seed = 0;
  double of(unsigned orbit) const {
    if (seed == 0) return orbit;
    std::uint64_t z = seed * 0x9e3779b97f4a7c15ull + orbit * 0xbf58476d1ce4e5b9ull + 1;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return double(z >> 11) * 0x1p-53 * 4096;
  }
  double start(double v, unsigned orbit) const {
    return v + of(orbit) * startSpread * (1 + std::fabs(v));
  }
  // Orbits from starts a hair apart run one track together for a while (a flow's for
  // hundreds of steps), which counting would draw once for every orbit: a dotted track in
  // a picture of many such runs. Where `partedAt` is set, the lanes of a group step
  // unplotted until every two of them lie that far apart in the picture, then as many
  // steps again (pairs that started closer part in that time too, their distance growing
  // exponentially), at most `mostUnplotted` steps (orbits that never part: a cycle).
  double partedAt = 0;
  std::uint64_t mostUnplotted = 0;
};

// K = groups x orbits per group; group g holds orbits g L ... g L + L - 1. Every orbit
// makes `steps` steps, and the first `extra` orbits one more, so that all N are drawn.
struct orbitPlan {
  unsigned threads = 1, groups = 1, groupLanes = 1;
  std::uint64_t steps = 0;
  std::uint64_t extra = 0;
  unsigned orbits() const { return groups * groupLanes; }
  // Orbits of group g that make the extra step.
  unsigned extraIn(unsigned g) const {
    const std::uint64_t first = std::uint64_t(g) * groupLanes;
    return extra > first ? unsigned(std::min<std::uint64_t>(extra - first, groupLanes)) : 0;
  }
};

// The fewest orbits whose share of the work fits the planned time (`passes` passes over
// the orbit). A timed draft runs all its groups at once, so it takes no more groups than
// threads; a draft of every point takes enough to share among cores, whatever their number.
orbitPlan planOrbits(std::uint64_t n, double nsPerPoint, int passes, const draftLimits &limits,
                     unsigned threads) {
  orbitPlan plan;
  const double planned = std::max<double>(1000.0 * limits.planned.count(), 1e5);
  const double wanted = std::ceil(double(n) * nsPerPoint * passes / planned);
  const bool timed = limits.budget.count() > 0;
  if (wanted > 1 && n >= 2 * chunkSteps * lanes) {
    std::uint64_t groups = std::uint64_t(std::ceil(wanted / lanes));
    if (timed)
      groups = std::clamp<std::uint64_t>(groups, 1, threads);
    else
      groups =
          std::clamp<std::uint64_t>(std::max(groups, n / (lanes * orbitStepsFloor)), 1, maxGroups);
    plan.groups = unsigned(groups);
    plan.groupLanes = lanes;
  }
  plan.threads = std::clamp<unsigned>(threads, 1, plan.groups);
  plan.steps = n / plan.orbits();
  plan.extra = timed ? 0 : n % plan.orbits();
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

// body(thread, group) for every group of the plan, the groups handed out in turn.
template <class Body> void onGroups(const orbitPlan &plan, Body body) {
  std::atomic<unsigned> next{0};
  onThreads(plan.threads, [&](unsigned thread) {
    for (unsigned g; (g = next.fetch_add(1, std::memory_order_relaxed)) < plan.groups;)
      body(thread, g);
  });
}

// body(thread, begin, end) over stripes of `cells` cells, one a thread.
template <class Body>
void onStripes(std::size_t rows, std::size_t columns, unsigned threads, Body body) {
  threads = std::clamp<unsigned>(threads, 1, unsigned(std::max<std::size_t>(rows, 1)));
  onThreads(threads, [&](unsigned t) {
    body(t, rows * t / threads * columns, rows * (t + 1) / threads * columns);
  });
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

// The extents of a group's lanes, each lane its own, so that the compiler keeps them in
// vector registers; a point that is not finite is left out, as floatBox leaves it.
struct laneBoxes {
  alignas(64) float maxX[lanes] = {}, minX[lanes] = {}, maxY[lanes] = {}, minY[lanes] = {};

  void one(unsigned l, float x, float y) {
    const bool ok = std::fabs(x) <= std::numeric_limits<float>::max() &&
                    std::fabs(y) <= std::numeric_limits<float>::max();
    maxX[l] = ok && x > maxX[l] ? x : maxX[l];
    minX[l] = ok && x < minX[l] ? x : minX[l];
    maxY[l] = ok && y > maxY[l] ? y : maxY[l];
    minY[l] = ok && y < minY[l] ? y : minY[l];
  }
  void include(const float *x, const float *y) {
    for (unsigned l = 0; l < lanes; ++l) one(l, x[l], y[l]);
  }
  void joinInto(floatBox &box) const {
    for (unsigned l = 0; l < lanes; ++l) {
      box.maxX = std::max(box.maxX, maxX[l]);
      box.minX = std::min(box.minX, minX[l]);
      box.maxY = std::max(box.maxY, maxY[l]);
      box.minY = std::min(box.minY, minY[l]);
    }
  }
};

// The geometry of a plot pass in double precision.
struct draftMapping {
  double offsetX, offsetY, scale, halfWidth, halfHeight;
  static draftMapping of(const imageGeometry &g) {
    return {g.xOffset, g.yOffset, g.imageScale, g.imageWidth / 2.0, g.imageHeight / 2.0};
  }
  float x(double u) const { return static_cast<float>((u - offsetX) * scale + halfWidth); }
  float y(double v) const { return static_cast<float>(halfHeight - (v - offsetY) * scale); }
};

// The cells a draft counts its points in: a window of the grid (in the grid's own cells,
// oversampled ones where it oversamples), the whole grid unless independentOrbitHits asks
// for less. A point is counted where the whole grid would count it, so a window's cells
// are the whole grid's, bit for bit. For the whole grid the test is the image's own
// (0 <= x < width, 0 <= y < height), and a cell's place the grid's.
struct binWindow {
  float left = 0, top = 0, right = 0, bottom = 0;
  std::uint32_t column = 0, row = 0;
  std::size_t columns = 0, rows = 0;

  static binWindow of(std::size_t gridRows, std::size_t gridColumns,
                      const std::optional<cellWindow> &asked) {
    binWindow w;
    w.rows = gridRows;
    w.columns = gridColumns;
    if (asked) {
      w.column = std::uint32_t(std::min<std::size_t>(asked->left, gridColumns));
      w.row = std::uint32_t(std::min<std::size_t>(asked->top, gridRows));
      w.columns = std::min<std::size_t>(asked->columns, gridColumns - w.column);
      w.rows = std::min<std::size_t>(asked->rows, gridRows - w.row);
    }
    w.left = float(w.column);
    w.top = float(w.row);
    w.right = float(w.column + w.columns);
    w.bottom = float(w.row + w.rows);
    return w;
  }
  bool empty() const { return rows == 0 || columns == 0; }
  // Whether the point at cell coordinates (x, y) lands in the window: Floor(x) and Floor(y)
  // within it, the bounds being whole numbers.
  bool holds(float x, float y) const { return x >= left && x < right && y >= top && y < bottom; }
  // Its cell; 32 bits suffice where the grid is not oversampled (65535 x 65535 at most).
  std::uint32_t cell32(float x, float y) const {
    return (static_cast<std::uint32_t>(y) - row) * std::uint32_t(columns) +
           (static_cast<std::uint32_t>(x) - column);
  }
  std::size_t cell(float x, float y) const {
    return (std::size_t(y) - row) * columns + (std::size_t(x) - column);
  }
};

// The hit counts of merged cells, published beside the picture's own buffer.
template <class Cell>
void publishHitCounts(const Cell *cells, std::size_t begin, std::size_t end, std::uint32_t *out) {
  for (std::size_t i = begin; i < end; ++i) out[i] = cells[i].hits;
}

std::shared_ptr<Grid<std::uint32_t>> newHitCounts(std::size_t rows, std::size_t columns) {
  auto grid = std::make_shared<Grid<std::uint32_t>>();
  grid->create(rows, columns);
  return grid;
}

// ---- Planar maps ------------------------------------------------------------------------

struct planarSetup {
  double x0, y0, cosTheta, sinTheta;
  orbitSpread spread;
};

// Steps orbits first ... first + L - 1 `steps` times (the first `extra` of them once
// more), handing each step's rotated points to points(t, xr, yr, count), where the first
// `count` lanes are meant; returns the steps made before the stop.
template <unsigned L, class Map, class Points>
[[gnu::flatten]] std::uint64_t runPlanarLanes(const Map &shared, const planarSetup &s,
                                              unsigned first, std::uint64_t steps, unsigned extra,
                                              passStop &stop, Points &&points) {
  // A copy of its own, whose choices (the form of a power) the compiler then knows do not
  // change within the loop, and takes out of it.
  const Map map = shared;
  alignas(64) double x[L], y[L];
  alignas(64) float xr[L], yr[L];
  for (unsigned l = 0; l < L; ++l) {
    x[l] = s.spread.start(s.x0, first + l);
    y[l] = s.y0;
  }
  // The step and the rotation lane by lane: loops the compiler turns into vector code.
  auto advance = [&] {
    for (unsigned l = 0; l < L; ++l) map.step(x[l], y[l], draftOps{});
    for (unsigned l = 0; l < L; ++l) {
      xr[l] = static_cast<float>(x[l] * s.cosTheta + y[l] * s.sinTheta);
      yr[l] = static_cast<float>(-x[l] * s.sinTheta + y[l] * s.cosTheta);
    }
  };
  std::uint64_t t = 0;
  // Every orbit makes one stretch at least, however late its thread started.
  while (t < steps && !(t > 0 && stop.now())) {
    const std::uint64_t end = std::min(steps, t + chunkSteps);
    for (; t < end; ++t) {
      advance();
      points(t, xr, yr, L);
    }
  }
  if (extra > 0 && t == steps) {
    advance();
    points(t, xr, yr, extra);
  }
  return t;
}

// A map whose step takes one of a few forms, chosen once a draw (Hopalong's power), gets a
// loop for each form, where the compiler sees the form fixed in every step: the lanes'
// steps then have no branch left and become vector code.
template <class Map, auto form> struct fixedFormMap : Map {
  template <class Check> void step(double &x, double &y, Check check) const {
    Map m = *this;
    m.map.exponent.form = form;
    m.step(x, y, check);
  }
};

template <class Map, class Run> std::uint64_t withFixedForm(const Map &map, Run &&run) {
  if constexpr (requires { map.map.exponent.form; }) {
    using E = decltype(map.map.exponent);
    auto fixed = [&]<auto form>() { return run(fixedFormMap<Map, form>{map}); };
    switch (map.map.exponent.form) {
    case E::zero: return fixed.template operator()<E::zero>();
    case E::squareRoot: return fixed.template operator()<E::squareRoot>();
    case E::product: return fixed.template operator()<E::product>();
    case E::integral: return fixed.template operator()<E::integral>();
    default: return fixed.template operator()<E::general>();
    }
  } else {
    return run(map);
  }
}

template <class Map, class Points>
std::uint64_t runPlanarGroup(const Map &map, const planarSetup &s, const orbitPlan &plan,
                             unsigned group, std::uint64_t steps, std::uint64_t extra,
                             passStop &stop, Points &&points) {
  const unsigned more = extra ? plan.extraIn(group) : 0;
  if (plan.groupLanes == 1) return runPlanarLanes<1>(map, s, 0, steps, more, stop, points);
  return withFixedForm(map, [&](const auto &m) {
    return runPlanarLanes<lanes>(m, s, group * lanes, steps, more, stop, points);
  });
}

// Plots step t of orbit j as iteration t K + j + 1, each cell keeping its largest and
// counting its points.
template <class Map>
void plotPlanar(const Map &map, const planarSetup &s, const orbitPlan &plan, std::uint64_t steps,
                std::uint64_t extra, const draftMapping &at, const binWindow &window,
                draft::binGrids<draft::lastAndHits> &bins, passStop &stop,
                std::vector<std::uint64_t> &done) {
  const std::uint64_t k = plan.orbits();
  const bool shared = bins.shared();
  onGroups(plan, [&](unsigned thread, unsigned group) {
    draft::lastAndHits *cells = bins.of(thread);
    const std::uint64_t first = std::uint64_t(group) * plan.groupLanes + 1;
    auto put = [&](std::uint64_t t, const float *xr, const float *yr, unsigned count) {
      constexpr unsigned most = lanes;
      std::uint32_t cell[most];
      bool in[most];
      for (unsigned l = 0; l < count; ++l) {
        const float px = at.x(xr[l]), py = at.y(yr[l]);
        in[l] = window.holds(px, py);
        cell[l] = in[l] ? window.cell32(px, py) : 0;
      }
      const std::uint32_t base = static_cast<std::uint32_t>(t * k + first);
      for (unsigned l = 0; l < count; ++l) {
        if (!in[l]) continue;
        if (shared)
          cells[cell[l]].putShared(base + l);
        else
          cells[cell[l]].put(base + l);
      }
    };
    done[group] = runPlanarGroup(map, s, plan, group, steps, extra, stop, put);
  });
}

// The value grid and the hit counts from the merged cells.
void publishPlanar(draft::binGrids<draft::lastAndHits> &bins, drawOutcome &outcome,
                   unsigned threads) {
  auto grid = std::make_shared<Grid<float>>();
  grid->create(bins.rows(), bins.columns());
  auto hits = newHitCounts(bins.rows(), bins.columns());
  onStripes(bins.rows(), bins.columns(), threads, [&](unsigned, std::size_t b, std::size_t e) {
    const draft::lastAndHits *cells = bins.joined(b, e);
    float *out = grid->data();
    for (std::size_t i = b; i < e; ++i) out[i] = static_cast<float>(cells[i].last);
    publishHitCounts(cells, b, e, hits->data());
  });
  outcome.buffers.valueGrid = grid;
  outcome.buffers.hitCounts = hits;
}

template <class Map>
draftReport planarDraftOf(const Map &map, const planarSetup &s, std::uint64_t n, double nsPerPoint,
                          const drawRequest &request, drawOutcome &outcome,
                          const drawContext &context, const draftLimits &limits,
                          const std::optional<cellWindow> &asked) {
  const bool fits = request.autoResize || request.autoCenter;
  const orbitPlan plan =
      planOrbits(n, nsPerPoint, fits ? 2 : 1, limits, drawThreads(request.threads));
  const bool timed = limits.budget.count() > 0;
  const auto start = draftClock::now();
  std::vector<std::uint64_t> done(plan.groups, 0);
  std::uint64_t steps = plan.steps;
  const imageGeometry &g = outcome.geometry;
  const binWindow window = binWindow::of(g.imageHeight, g.imageWidth, asked);
  draft::binGrids<draft::lastAndHits> bins(window.rows, window.columns, plan.threads);
  if (fits) {
    // The extents in half the time, then the same points again onto the grid.
    passStop stop(context, start + limits.budget / 2, timed);
    std::vector<floatBox> boxes(plan.threads);
    onGroups(plan, [&](unsigned thread, unsigned group) {
      laneBoxes box;
      done[group] =
          runPlanarGroup(map, s, plan, group, steps, plan.extra, stop,
                         [&box](std::uint64_t, const float *xr, const float *yr, unsigned count) {
                           if (count == lanes)
                             box.include(xr, yr);
                           else
                             for (unsigned l = 0; l < count; ++l) box.one(l, xr[l], yr[l]);
                         });
      box.joinInto(boxes[thread]);
    });
    if (context.cancelled()) throw AbortSignal();
    steps = *std::min_element(done.begin(), done.end());
    for (unsigned t = 1; t < plan.threads; ++t) boxes[0].join(boxes[t]);
    const floatBox &e = boxes[0];
    fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, e.maxX, e.minX, e.maxY,
                e.minY, 0.9L);
    // A window of no cells wants the view alone: the replay would count nothing.
    passStop replay(context, draftClock::time_point::max(), false);
    if (!window.empty())
      plotPlanar(map, s, plan, steps, steps == plan.steps ? plan.extra : 0,
                 draftMapping::of(outcome.geometry), window, bins, replay, done);
  } else {
    passStop stop(context, start + limits.budget, timed);
    plotPlanar(map, s, plan, steps, plan.extra, draftMapping::of(outcome.geometry), window, bins,
               stop, done);
    steps = *std::max_element(done.begin(), done.end());
  }
  if (context.cancelled()) throw AbortSignal();
  publishPlanar(bins, outcome, drawThreads(request.threads));
  const std::uint64_t points = steps * plan.orbits() + (steps == plan.steps ? plan.extra : 0);
  outcome.buffers.maxValue = static_cast<float>(points);
  return {points, plan.orbits()};
}

template <class Map>
draftReport planarDraft(const drawRequest &request, drawOutcome &outcome,
                        const drawContext &context, const draftRun &run) {
  const std::int32_t points = beginDrawing(request, outcome);
  valueCells::createIn(outcome);
  const fieldValues v = readFields(request);
  planarSetup s;
  s.x0 = static_cast<double>(v.startX);
  s.y0 = static_cast<double>(v.startY);
  const auto k = planarCoefficientsOf<double>(v);
  const float theta = request.doNotRotate ? 0.0f : request.rotation;
  s.cosTheta = std::cos(double(theta));
  s.sinTheta = std::sin(double(theta));
  s.spread.seed = run.seed;
  return planarDraftOf(boundPlanarMap<Map>::of(k), s, static_cast<std::uint32_t>(points),
                       run.nsPerPoint, request, outcome, context, run.limits, run.window);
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
                     const draftRun &run) {
  const draftLimits &limits = run.limits;
  const double nsPerPoint = run.nsPerPoint;
  const std::int32_t points = beginDrawing(request, outcome);
  valueCells::createIn(outcome);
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
  // A cell keeps its largest r as bits, which order as the non-negative floats they are.
  const imageGeometry &g = outcome.geometry;
  const binWindow window = binWindow::of(g.imageHeight, g.imageWidth, run.window);
  draft::binGrids<draft::lastAndHits> bins(window.rows, window.columns, threads);
  const bool shared = bins.shared();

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
    if (!window.holds(px, py)) return;
    draft::lastAndHits &cell = bins.of(thread)[window.cell(px, py)];
    if (shared)
      cell.putShared(std::bit_cast<std::uint32_t>(r));
    else
      cell.put(std::bit_cast<std::uint32_t>(r));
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
  auto grid = std::make_shared<Grid<float>>();
  grid->create(bins.rows(), bins.columns());
  auto hits = newHitCounts(bins.rows(), bins.columns());
  onStripes(bins.rows(), bins.columns(), drawThreads(request.threads),
            [&](unsigned, std::size_t b, std::size_t e) {
              const draft::lastAndHits *cells = bins.joined(b, e);
              for (std::size_t i = b; i < e; ++i)
                grid->data()[i] = std::bit_cast<float>(cells[i].last);
              publishHitCounts(cells, b, e, hits->data());
            });
  outcome.buffers.valueGrid = grid;
  outcome.buffers.hitCounts = hits;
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
  static state spread(state s, const orbitSpread &spread, unsigned orbit) {
    return {spread.start(s.x, orbit), spread.start(s.y, orbit), s.z};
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
  static state spread(state s, const orbitSpread &spread, unsigned orbit) {
    return {spread.start(s.x, orbit), spread.start(s.y, orbit)};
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
  static state spread(state z, const orbitSpread &spread, unsigned orbit) {
    return {spread.start(z.re, orbit), spread.start(z.im, orbit)};
  }
};

struct spatialPlacement {
  draftMapping image;
  float k;
  // In the grid's cells, k x k a pixel: k sx is exact (k is 1 or 4), so for the whole grid
  // the window's test is the image's.
  binWindow window;
  double zMax, depthRange;
  bool flat; // every point at full brightness

  bool place(const viewedPoint &q, std::size_t &cell, std::uint8_t &shade) const {
    const float sx = image.x(q.x), sy = image.y(q.y);
    const float cx = k * sx, cy = k * sy;
    if (!window.holds(cx, cy)) return false;
    cell = window.cell(cx, cy);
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

// Steps the lanes unplotted until they have parted (orbitSpread::partedAt).
template <unsigned L, class Orbit>
void partLanes(const Orbit &orbit, typename Orbit::state (&s)[L], const draftView &view,
               const orbitSpread &spread, passStop &stop) {
  const double apart = spread.partedAt * spread.partedAt;
  const std::uint64_t most = spread.mostUnplotted;
  std::uint64_t t = 0;
  for (bool parted = false; !parted && t < most; ++t) {
    if (t % chunkSteps == chunkSteps - 1 && stop.now()) return;
    viewedPoint q[L];
    for (unsigned l = 0; l < L; ++l) q[l] = seen(orbit, s[l], view);
    parted = true;
    for (unsigned a = 0; a < L; ++a)
      for (unsigned b = a + 1; b < L; ++b) {
        const double dx = double(q[a].x) - q[b].x, dy = double(q[a].y) - q[b].y;
        // Not parted while any distance is no number either.
        if (!(dx * dx + dy * dy > apart)) parted = false;
      }
  }
  for (std::uint64_t u = std::min(t, most - t); u > 0; --u) {
    if (u % chunkSteps == 0 && stop.now()) return;
    for (unsigned l = 0; l < L; ++l) (void)seen(orbit, s[l], view);
  }
}

// Steps orbits first ... first + L - 1 of a spatial draft `steps` times (the first
// `extra` once more), point t of orbit j being iteration t K + j + 1; put(cell, i, shade)
// takes each placed point. Returns the steps made before the stop.
template <unsigned L, class Orbit, class Put>
std::uint64_t runSpatialLanes(const Orbit &orbit, typename Orbit::state s0,
                              const orbitSpread &spread, unsigned first, std::uint64_t orbits,
                              std::uint64_t steps, unsigned extra, const draftView &view,
                              const spatialPlacement &at, passStop &stop, Put &&put) {
  typename Orbit::state s[L];
  for (unsigned l = 0; l < L; ++l) s[l] = Orbit::spread(s0, spread, first + l);
  if (L > 1 && spread.partedAt > 0) partLanes(orbit, s, view, spread, stop);
  auto advance = [&](std::uint64_t t, unsigned count) {
    viewedPoint q[L];
    for (unsigned l = 0; l < L; ++l) q[l] = seen(orbit, s[l], view);
    for (unsigned l = 0; l < count; ++l) {
      std::size_t cell;
      std::uint8_t shade;
      if (at.place(q[l], cell, shade)) put(cell, t * orbits + first + l + 1, shade);
    }
  };
  std::uint64_t t = 0;
  // Every orbit makes one stretch at least, however late its thread started.
  while (t < steps && !(t > 0 && stop.now())) {
    const std::uint64_t end = std::min(steps, t + chunkSteps);
    for (; t < end; ++t) advance(t, L);
  }
  if (extra > 0 && t == steps) advance(t, extra);
  return t;
}

// The depth grid (and for the flows the hit counts) from the merged cells, its rows
// shared among the threads.
template <class Cell>
void publishDepthGrid(draft::binGrids<Cell> &bins, drawOutcome &outcome, unsigned threads) {
  constexpr bool counts = std::is_same_v<Cell, draft::hitsAndShades>;
  const std::size_t rows = bins.rows(), columns = bins.columns();
  auto grid = std::make_shared<Grid<depthCell>>();
  grid->create(rows, columns);
  std::shared_ptr<Grid<std::uint32_t>> hits;
  if (!counts) hits = newHitCounts(rows, columns);
  std::vector<std::uint32_t> hitMax(threads, 0);
  onStripes(rows, columns, threads, [&](unsigned thread, std::size_t begin, std::size_t end) {
    const Cell *cells = bins.joined(begin, end);
    depthCell *out = grid->data();
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint32_t h = cells[i].hits;
      if (h == 0) continue;
      if constexpr (counts) {
        const std::uint64_t sum = cells[i].shadeSum;
        out[i].hits = h;
        out[i].shade = static_cast<std::uint8_t>((2 * sum + h) / (2 * std::uint64_t(h)));
        hitMax[thread] = std::max(hitMax[thread], h);
      } else {
        const std::uint64_t v = cells[i].visit;
        out[i].hits = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(v >> 8, std::numeric_limits<std::uint32_t>::max()));
        out[i].shade = static_cast<std::uint8_t>(v & 0xff);
        hits->data()[i] = h;
      }
    }
  });
  outcome.buffers.depthGrid = grid;
  if (counts)
    outcome.buffers.hitMax = *std::max_element(hitMax.begin(), hitMax.end());
  else
    outcome.buffers.hitCounts = hits;
}

constexpr int transientSteps = 1000;
constexpr int extentSteps = 10000;

// The plot pass of a spatial draft on the orbits of the plan, into cells of the kind
// `Cell`; returns the steps each group made.
template <class Cell, class Orbit>
std::vector<std::uint64_t> plotSpatial(const Orbit &orbit, const typename Orbit::state &saved,
                                       const orbitSpread &spread, const orbitPlan &plan,
                                       const draftView &view, const spatialPlacement &at,
                                       draft::binGrids<Cell> &bins, passStop &stop) {
  std::vector<std::uint64_t> done(plan.groups, 0);
  const bool shared = bins.shared();
  const std::uint64_t k = plan.orbits();
  onGroups(plan, [&](unsigned thread, unsigned group) {
    Cell *cells = bins.of(thread);
    auto put = [cells, shared](std::size_t cell, std::uint64_t i, std::uint8_t shade) {
      if constexpr (std::is_same_v<Cell, draft::hitsAndShades>) {
        if (shared)
          cells[cell].putShared(shade);
        else
          cells[cell].put(shade);
      } else {
        if (shared)
          cells[cell].putShared((i << 8) | shade);
        else
          cells[cell].put((i << 8) | shade);
      }
    };
    const unsigned more = plan.extraIn(group);
    done[group] =
        plan.groupLanes == 1
            ? runSpatialLanes<1>(orbit, saved, spread, 0, 1, plan.steps, more, view, at, stop, put)
            : runSpatialLanes<lanes>(orbit, saved, spread, group * lanes, k, plan.steps, more, view,
                                     at, stop, put);
  });
  return done;
}

// The transient and the extent pass of the exact drivers on the calling thread, then the
// plot pass on the orbits of the plan, in one pass within the budget.
template <class Orbit>
draftReport spatialDraftOf(const Orbit &orbit, typename Orbit::state s, const viewAngles &angles,
                           std::uint64_t n, unsigned k, bool hitCounts, const draftRun &run,
                           const drawRequest &request, drawOutcome &outcome,
                           const drawContext &context) {
  const draftLimits &limits = run.limits;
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
  const binWindow window =
      binWindow::of(std::size_t(k) * g.imageHeight, std::size_t(k) * g.imageWidth, run.window);
  const std::size_t rows = window.rows, columns = window.columns;
  const spatialPlacement at{draftMapping::of(g),     float(k),       window, box[4],
                            double(box[4]) - box[5], seenFlat<Orbit>};
  const orbitPlan plan = planOrbits(n, run.nsPerPoint, 1, limits, drawThreads(request.threads));
  // An oversampled paint takes 16 cells a pixel, about as long as the orbits: they get
  // half the time, so that the whole draft stays within it.
  const auto budget = k > 1 ? limits.budget / 2 : limits.budget;
  passStop stop(context, start + budget, limits.budget.count() > 0);
  orbitSpread spread{run.seed};
  if (run.partedOrbits) {
    // A hundredth of the picture's larger side, and a quarter of an orbit's steps at most.
    spread.partedAt = 0.01 * std::max<double>(double(box[0]) - box[1], double(box[2]) - box[3]);
    spread.mostUnplotted = std::min<std::uint64_t>(std::uint64_t(1) << 14, plan.steps / 4);
  }
  std::vector<std::uint64_t> done;
  if (hitCounts) {
    draft::binGrids<draft::hitsAndShades> bins(rows, columns, plan.threads);
    done = plotSpatial(orbit, saved, spread, plan, view, at, bins, stop);
    if (context.cancelled()) throw AbortSignal();
    publishDepthGrid(bins, outcome, drawThreads(request.threads));
  } else {
    draft::binGrids<draft::visitAndHits> bins(rows, columns, plan.threads);
    done = plotSpatial(orbit, saved, spread, plan, view, at, bins, stop);
    if (context.cancelled()) throw AbortSignal();
    publishDepthGrid(bins, outcome, drawThreads(request.threads));
  }
  std::uint64_t points = 0;
  for (unsigned group = 0; group < plan.groups; ++group)
    points += done[group] * plan.groupLanes + (done[group] == plan.steps ? plan.extraIn(group) : 0);
  if (!hitCounts) outcome.buffers.maxValue = static_cast<float>(points);
  return {points, plan.orbits()};
}

// From the flow's own start where it has one.
template <class Flow>
draftReport flowDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                      const draftRun &run) {
  const std::uint64_t n = static_cast<std::uint32_t>(beginDrawing(request, outcome));
  outcome.buffers.depthGrid.reset();
  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto k = flowCoefficientsOf<double>(v);
  draft::point3 start{1, 1, 1};
  if constexpr (requires { Flow::start; })
    start = {static_cast<double>(Flow::start[0]), static_cast<double>(Flow::start[1]),
             static_cast<double>(Flow::start[2])};
  if constexpr (hasVelocity<Flow>) {
    if (request.integrator == flowIntegrator::rk4)
      return spatialDraftOf(pointDraftOrbit<rungeKuttaFlow<Flow>>{{Flow{k}}}, start, view, n, 1,
                            false, run, request, outcome, context);
  }
  return spatialDraftOf(pointDraftOrbit<Flow>{Flow{k}}, start, view, n, 1, false, run, request,
                        outcome, context);
}

template <class Map>
draftReport mapDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                     const draftRun &run) {
  const auto [n, factor] = beginHitCountDraw(request, outcome);
  outcome.buffers.depthGrid.reset();
  // Coefficients the row has no field for are 0.
  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto c = mapCoefficientsOf<double>(v);
  return spatialDraftOf(pointDraftOrbit<Map>{Map{c}}, draft::point3{0.1, 0.1, 0.1}, view, n, factor,
                        true, run, request, outcome, context);
}

// The coefficients read as the exact draw reads them (the Sprott code's letters among them).
template <class Map>
draftReport planeMapDraft(const drawRequest &request, drawOutcome &outcome,
                          const drawContext &context, const draftRun &run) {
  const auto [n, factor] = beginHitCountDraw(request, outcome);
  outcome.buffers.depthGrid.reset();
  const fieldValues v = readFields(request);
  const Map map{planeCoefficientsOf<Map>(v)};
  const draft::point2 start{static_cast<double>(v.startX), static_cast<double>(v.startY)};
  return spatialDraftOf(planeDraftOrbit<Map>{map}, start, viewAngles{}, n, factor, true, run,
                        request, outcome, context);
}

template <class Map>
draftReport iconDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                      const draftRun &run) {
  const auto [n, factor] = beginHitCountDraw(request, outcome);
  outcome.buffers.depthGrid.reset();
  const fieldValues v = readFields(request);
  const viewAngles view = viewAnglesOf(v);
  const auto c = Map::coefficientsOf(v);
  // A draft of a very high degree costs as much per point as a few dozen of the usual.
  draftRun costed = run;
  costed.nsPerPoint *= std::max(1.0, std::log2(std::fabs(double(c.np)) + 2) / 3);
  return spatialDraftOf(iconDraftOrbit<Map>{Map{c}}, draft::complex2{0.01, 0.003}, view, n, factor,
                        true, costed, request, outcome, context);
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
  const std::uint64_t k = row.hitCounts() && request.oversample ? 4 : 1;
  const std::uint64_t cells = k * k * request.geometry.imageWidth * request.geometry.imageHeight;
  const std::size_t cellBytes = row.family == procedureFamily::valueGrid ? 8 : 16;
  const std::uint64_t grids = draft::binGridCount(cells, cellBytes, drawThreads(request.threads));
  return grids * cells * cellBytes + (row.hitCounts() ? 0 : cells * 4);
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

namespace {

const draftStep &draftStepOf(const drawRequest &request) {
  if (!isProcedureIndex(request.procedureIndex))
    throw IterationError("The procedure has no driver.");
  const draftStep *entry = procedureAt(request.procedureIndex).formula.draft;
  if (!entry || !entry->run) throw IterationError("The procedure has no draft.");
  return *entry;
}

draftReport runDraft(const drawRequest &request, drawOutcome &outcome, const drawContext &context,
                     const draftLimits &limits, std::uint64_t seed, bool partedOrbits,
                     const std::optional<cellWindow> &window = std::nullopt) {
  const draftStep &entry = draftStepOf(request);
  clearFpFlags();
  const draftReport report =
      entry.run(request, outcome, context, {limits, entry.nsPerPoint, seed, partedOrbits, window});
  // The double arithmetic's faults only ended orbits; the paint must not see them.
  clearFpFlags();
  return report;
}

} // namespace

draftReport runDraftDriver(const drawRequest &request, drawOutcome &outcome,
                           const drawContext &context, const draftLimits &limits) {
  return runDraft(request, outcome, context, limits, 0, false);
}

orbitHitCounts independentOrbitHits(const drawRequest &request, std::uint32_t points,
                                    std::uint64_t seed, const drawContext &context,
                                    const std::optional<cellWindow> &window) {
  drawRequest counted = request;
  counted.points = std::to_string(points);
  drawOutcome outcome;
  outcome.geometry = request.geometry;
  // Counts are statistics, not one orbit's picture: as many orbits as keep every core busy.
  const draftLimits manyOrbits{std::chrono::microseconds(0), std::chrono::microseconds(1000)};
  const draftReport report = runDraft(counted, outcome, context, manyOrbits, seed, true, window);
  orbitHitCounts result;
  result.geometry = outcome.geometry;
  result.points = report.points;
  result.orbits = report.orbits;
  result.oversampleFactor = outcome.buffers.oversampleFactor;
  if (outcome.buffers.hitCounts) {
    result.hits = outcome.buffers.hitCounts;
  } else if (outcome.buffers.depthGrid) {
    // The hit-count rows count in their depth grid.
    const Grid<depthCell> &cells = *outcome.buffers.depthGrid;
    auto hits = std::make_shared<Grid<std::uint32_t>>();
    hits->create(cells.rows(), cells.columns());
    for (std::size_t i = 0; i < cells.rows() * cells.columns(); ++i)
      hits->data()[i] = cells.data()[i].hits;
    result.hits = hits;
  }
  return result;
}

} // namespace kaleidra
