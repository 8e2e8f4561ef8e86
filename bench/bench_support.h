// What the draw benchmarks share: a row made current with its default parameters at
// 800 x 800, and the full draw timed beside a bare loop, alternately, in one process.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/ProcUnit1.h"

namespace kaleidra::bench {

inline void prepareDraw(std::uint8_t index, std::uint32_t points, bool oversampled = false) {
  setDefaultParameters(0);
  selectProcedure(index);
  currentInputs = {};
  for (int k = 1; k <= 9; ++k) currentInputs.params[k - 1] = procedureTable[index].param(k);
  currentInputs.points = std::to_string(points);
  imageWidth = imageHeight = 800;
  autoResize = autoCenter = true;
  oversample = oversampled;
  autoRedrawInForce = false;
  drawState = drawStateKind::yes;
}

inline double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs bare() and currentDriver() once per iteration and reports both mean times and
// their ratio; returns the mean time of a draw in seconds.
template <class Bare> double timeDrawBesideBareLoop(benchmark::State &state, Bare bare) {
  double bareSeconds = 0, drawSeconds = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(bare());
    bareSeconds += secondsSince(start);
    start = std::chrono::steady_clock::now();
    currentDriver();
    drawSeconds += secondsSince(start);
  }
  const double n = double(state.iterations());
  state.counters["bare_s"] = bareSeconds / n;
  state.counters["draw_s"] = drawSeconds / n;
  state.counters["ratio"] = drawSeconds / bareSeconds;
  return drawSeconds / n;
}

} // namespace kaleidra::bench
