// The attractor search measured per searchable procedure and for all of them: the share of
// random candidates kept, candidates judged per second on one thread and on every core,
// and the time to the Discover window's first twelve thumbnails (searched and drawn at
// 160 x 160 on every core). Then the quality of what it offers, judged independently: each
// offered configuration drawn by the exact engine at 400 x 400 with at least 100,000
// points must cover at least 3 % of the pixels, and its exponent, measured again with the
// drivers' own extended-precision step routines, another start of the second orbit and a
// longer orbit, must be positive.
//
//   bench_discover [pictures per procedure for the quality check, default 10]
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/attractor_search.h"
#include "engine/draw_request.h"
#include "engine/field_values.h"
#include "engine/icon_draw.h"
#include "engine/plane_map_draw.h"
#include "engine/procedure_registry.h"
#include "engine/spatial_flow_draw.h"
#include "engine/spatial_procedures.h"
#include "engine/step_routines.h"
#include "engine/worker_threads.h"
#include "numbers/number_text.h"

using namespace kaleidra;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

drawRequest requestFor(const searchConfiguration &c, int side, std::uint32_t leastPoints) {
  drawRequest r;
  r.procedureIndex = c.procedureIndex;
  r.params = c.params;
  const long points = std::max<long>(leastPoints, std::atol(c.points.c_str()));
  r.points = std::to_string(points);
  r.rotation = procedureAt(c.procedureIndex).rotation;
  r.integrator = procedureAt(c.procedureIndex).integrator;
  r.geometry.imageWidth = r.geometry.imageHeight = static_cast<std::uint16_t>(side);
  r.threads = 1;
  return r;
}

// The share of the picture's pixels the exact draw fills; -1 when the draw fails.
double coverage(const searchConfiguration &c) {
  const drawRequest r = requestFor(c, 400, 100000);
  drawOutcome outcome;
  outcome.geometry = r.geometry;
  const std::atomic<bool> cancel{false};
  try {
    runDriver(r, outcome, drawContext{&cancel, nullptr});
  } catch (...) {
    return -1;
  }
  std::size_t filled = 0, cells = 0;
  if (outcome.buffers.valueGrid) {
    const auto &g = *outcome.buffers.valueGrid;
    cells = g.rows() * g.columns();
    for (std::size_t i = 0; i < cells; ++i) filled += g.data()[i] > 0;
  } else if (outcome.buffers.depthGrid) {
    const auto &g = *outcome.buffers.depthGrid;
    cells = g.rows() * g.columns();
    for (std::size_t i = 0; i < cells; ++i) filled += g.data()[i].hits > 0;
  }
  return cells ? double(filled) / double(cells) : -1;
}

// ---- The exponent again, with the drivers' step routines in extended precision ------------

using state3 = std::array<long double, 3>;

template <class Step>
double exponentOf(Step step, state3 s, long transient, long steps, double perStep) {
  for (long i = 0; i < transient; ++i) step(s);
  const long double d0 = 1e-7L;
  state3 t = s;
  t[1] += d0; // along y this time
  long double sum = 0;
  for (long i = -200; i < steps; ++i) {
    step(s);
    step(t);
    long double d2 = 0;
    for (int k = 0; k < 3; ++k) d2 += (t[k] - s[k]) * (t[k] - s[k]);
    if (!std::isfinite(d2)) return NAN;
    const long double d = std::sqrt(d2);
    if (d == 0) {
      t = s;
      t[1] += d0;
      if (i >= 0) sum += std::log(1e-10L);
      continue;
    }
    if (i >= 0) sum += std::log(d / d0);
    for (int k = 0; k < 3; ++k) t[k] = s[k] + (t[k] - s[k]) * (d0 / d);
  }
  return double(sum / steps) / perStep;
}

long double number(const searchConfiguration &c, int k) {
  return textToNumber(c.params[static_cast<std::size_t>(k - 1)]);
}

// The fields as the drivers read them, by their roles.
fieldValues fieldsOf(const searchConfiguration &c) { return readFields(requestFor(c, 400, 0)); }

const auto unchecked = [] {};

// A classic map from the start fields, after the spatial passes' transient.
template <class Map> double planeMapExponent(const searchConfiguration &c, long steps) {
  const fieldValues v = fieldsOf(c);
  const Map map{planeCoefficientsOf<Map>(v)};
  return exponentOf(
      [&](state3 &s) {
        map.step(s[0], s[1], unchecked);
        s[2] = 0;
      },
      {v.startX, v.startY, 0}, spatialTransientSteps, steps, 1);
}

// A flow from its own start (or (1, 1, 1)), per unit time.
template <class Flow> double flowExponent(const searchConfiguration &c, long steps) {
  const fieldValues v = fieldsOf(c);
  const Flow flow{flowCoefficientsOf(v)};
  state3 start{1, 1, 1};
  if constexpr (requires { Flow::start; }) start = {Flow::start[0], Flow::start[1], Flow::start[2]};
  return exponentOf([&](state3 &s) { flow.step(s[0], s[1], s[2], unchecked); }, start,
                    spatialTransientSteps, steps, double(v.step));
}

template <class Map> double iconExponent(const searchConfiguration &c, long steps) {
  const Map map{Map::coefficientsOf(fieldsOf(c))};
  return exponentOf(
      [&](state3 &s) {
        const complexNumber w = map.step(complexNumber{s[0], s[1]}, unchecked);
        s[0] = w.re;
        s[1] = w.im;
        s[2] = 0;
      },
      {0.01L, 0.003L, 0}, spatialTransientSteps, steps, 1);
}

struct exactFormula {
  drawDriver driver;
  double (*exponent)(const searchConfiguration &, long steps);
};

// Every formula of the families without step routines of their own, from their lists.
template <template <class> class... F>
void addPlaneMaps(formulaList<F...>, std::vector<exactFormula> &table) {
  (table.push_back({&planeMapDriverOf<F<extended>>, planeMapExponent<F<extended>>}), ...);
}
template <template <class> class... F>
void addFlows(formulaList<F...>, std::vector<exactFormula> &table) {
  (table.push_back({&spatialFlowDriverOf<F<extended>>, flowExponent<F<extended>>}), ...);
}
template <template <class> class... F>
void addIcons(formulaList<F...>, std::vector<exactFormula> &table) {
  (table.push_back({&iconDriverOf<F<extended>>, iconExponent<F<extended>>}), ...);
}

// The rows with a step routine of their own, by family; the others through their exact
// formula types, found by the row's driver entry.
double independentExponent(const searchConfiguration &c) {
  const procedureDefinition &row = procedureAt(c.procedureIndex);
  const long steps = 50000;
  if (row.step) {
    const long double a = number(c, 3), b = number(c, 4);
    const long double cc = row.fieldCount >= 5 ? number(c, 5) : 0;
    const long double d = row.fieldCount >= 6 ? number(c, 6) : 0;
    switch (row.family) {
    case procedureFamily::valueGrid: // the planar maps: (x, y), no transient
      return exponentOf(
          [&](state3 &s) {
            row.step(s[0], s[1], s[1], a, b, cc, d);
            s[2] = 0;
          },
          {number(c, 1), number(c, 2), 0}, 0, steps, 1);
    case procedureFamily::depthShading: { // the flows, from (1, 1, 1), dt held as single
      const long double dt = static_cast<float>(number(c, 6));
      return exponentOf([&](state3 &s) { row.step(s[0], s[1], s[2], a, b, cc, dt); }, {1, 1, 1},
                        spatialTransientSteps, steps, double(dt));
    }
    case procedureFamily::hitCounts: // the spatial maps
      return exponentOf([&](state3 &s) { row.step(s[0], s[1], s[2], a, b, cc, d); },
                        {0.1L, 0.1L, 0.1L}, spatialTransientSteps, steps, 1);
    }
  }
  static const std::vector<exactFormula> formulas = [] {
    std::vector<exactFormula> table;
    addPlaneMaps(planeMapFormulas{}, table);
    addFlows(spatialFlowFormulas{}, table);
    addIcons(iconFormulas{}, table);
    return table;
  }();
  for (const exactFormula &e : formulas)
    if (e.driver == row.formula.driver) return e.exponent(c, steps);
  return NAN;
}

struct rate {
  double share = 0, perSecond = 0;
};

// A fixed number of candidates, all judged whatever is kept: the throughput.
rate judgeRate(searchRequest request, int threads) {
  request.threads = threads;
  request.wanted = 1 << 30;
  request.maxCandidates = 150;
  const auto start = std::chrono::steady_clock::now();
  const searchStatistics stats = runSearch(request, [](const discovery &) {});
  const double seconds = secondsSince(start);
  return {double(stats.kept) / double(stats.judged), double(stats.judged) / seconds};
}

// The window's first batch: twelve kept and drawn at 160 x 160 on the search's workers.
double firstTwelve(searchRequest request) {
  request.wanted = 12;
  request.threads = 0;
  const auto start = std::chrono::steady_clock::now();
  runSearch(
      request, [](const discovery &) {}, nullptr,
      [](const discovery &d) {
        const drawRequest r = requestFor(d.configuration, 160, 0);
        drawOutcome outcome;
        outcome.geometry = r.geometry;
        const std::atomic<bool> cancel{false};
        try {
          runDriver(r, outcome, drawContext{&cancel, nullptr});
        } catch (...) {
        }
      });
  return secondsSince(start);
}

} // namespace

int main(int argc, char **argv) {
  const int perProcedure = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  std::printf("%u cores\n\n", drawThreads(0));
  std::printf("%-28s %7s %10s %10s %9s\n", "procedure", "kept", "judged/s", "judged/s", "first 12");
  std::printf("%-28s %7s %10s %10s %9s\n", "", "", "1 thread", "all cores", "seconds");
  std::vector<int> rows = searchableProcedures();
  rows.push_back(0); // all procedures
  int offered = 0, good = 0;
  std::vector<std::string> poor;
  for (int row : rows) {
    searchRequest request;
    request.seed = 2026;
    request.wanted = 24;
    if (row) request.procedures = {row};
    const rate one = judgeRate(request, 1);
    const rate all = judgeRate(request, 0);
    const double twelve = firstTwelve(request);
    std::printf("%-28s %6.1f%% %10.0f %10.0f %9.2f\n", row ? procedureAt(row).name : "(all)",
                100 * one.share, one.perSecond, all.perSecond, twelve);
    if (!row) continue;
    // The quality of what is offered.
    request.wanted = perProcedure;
    request.seed = 99;
    std::vector<discovery> found;
    runSearch(request, [&](const discovery &d) { found.push_back(d); });
    for (const discovery &d : found) {
      const double covered = coverage(d.configuration);
      const double exponent = independentExponent(d.configuration);
      ++offered;
      if (covered >= 0.03 && exponent > 0) {
        ++good;
      } else {
        char line[256];
        std::snprintf(line, sizeof line, "  %s candidate %llu: coverage %.3f, exponent %.4f",
                      procedureAt(row).name, static_cast<unsigned long long>(d.candidate), covered,
                      exponent);
        poor.push_back(line);
      }
    }
  }
  std::printf("\nquality: %d of %d offered pictures good (%.1f %%)\n", good, offered,
              offered ? 100.0 * good / offered : 0.0);
  for (const std::string &p : poor) std::printf("%s\n", p.c_str());
  return 0;
}
