// What the draw benchmarks share: a request for a row with its default parameters at
// 800 x 800, and the full draw timed beside a bare loop, alternately, in one process.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/draw_request.h"
#include "engine/procedure_registry.h"

namespace kaleidra::bench {

inline drawRequest prepareDraw(int index, std::uint32_t points, bool oversampled = false) {
  procedureTable table;
  setDefaultParameters(table, 0);
  const procedureRow &row = table[static_cast<std::size_t>(index)];
  drawRequest request;
  request.procedureIndex = index;
  request.params = row.params;
  request.points = std::to_string(points);
  request.rotation = row.rotation;
  request.integrator = row.integrator;
  request.geometry.imageWidth = request.geometry.imageHeight = 800;
  request.autoResize = request.autoCenter = true;
  request.oversample = oversampled;
  return request;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs bare() and the request's driver once per iteration and reports both mean times and
// their ratio; returns the mean time of a draw in seconds.
template <class Bare>
double timeDrawBesideBareLoop(benchmark::State &state, const drawRequest &request, Bare bare) {
  double bareSeconds = 0, drawSeconds = 0;
  drawOutcome outcome;
  const std::atomic<bool> cancel{false};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare());
    bareSeconds += secondsSince(start);
    start = std::chrono::steady_clock::now();
    outcome = {outcome.buffers, request.geometry, {}};
    runDriver(request, outcome, drawContext{&cancel, nullptr});
    drawSeconds += secondsSince(start);
  }
  const double n = double(state.iterations());
  state.counters["bare_s"] = bareSeconds / n;
  state.counters["draw_s"] = drawSeconds / n;
  state.counters["ratio"] = drawSeconds / bareSeconds;
  return drawSeconds / n;
}

} // namespace kaleidra::bench
