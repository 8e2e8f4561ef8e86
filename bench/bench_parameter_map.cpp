// The parameter map: Clifford's a and b over -2 ... 2 each, 256 x 256 cells (the goal is
// 2 s on 15 cores), on one thread and on every core side by side, with the share of its
// cells in each region; and the first pass alone, the coarse picture the window shows
// first. The argument is the thread count (0: every core).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/parameter_map.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"

namespace {

using namespace kaleidra;

parameterMapRequest cliffordMap(int side, int threads) {
  parameterMapRequest r;
  r.procedureIndex = procedureIndexOf("Clifford1");
  const procedureDefinition &row = procedureAt(r.procedureIndex);
  for (int k = 1; k <= row.fieldCount; ++k)
    r.params[static_cast<std::size_t>(k - 1)] = row.field(k).defaultText;
  r.points = row.points;
  r.fieldA = 3;
  r.fieldB = 4;
  r.lowA = r.lowB = -2;
  r.highA = r.highB = 2;
  r.width = r.height = side;
  r.threads = threads;
  return r;
}

void ParameterMapCliffordAB256(benchmark::State &state) {
  const parameterMapRequest request = cliffordMap(256, static_cast<int>(state.range(0)));
  parameterMap map;
  double firstPass = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bool first = true;
    map = computeParameterMap(request, nullptr, [&](const parameterMap &) {
      if (std::exchange(first, false))
        firstPass +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    benchmark::DoNotOptimize(map.exponent.data());
  }
  std::size_t counts[5] = {};
  for (mapRegion region : map.region) ++counts[static_cast<int>(region)];
  const double cells = double(map.region.size());
  state.counters["threads"] = double(drawThreads(request.threads));
  state.counters["first_pass_s"] = firstPass / double(state.iterations());
  state.counters["chaotic"] = double(counts[int(mapRegion::chaotic)]) / cells;
  state.counters["periodic"] = double(counts[int(mapRegion::periodic)]) / cells;
  state.counters["unbounded"] = double(counts[int(mapRegion::unbounded)]) / cells;
}

} // namespace

BENCHMARK(ParameterMapCliffordAB256)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
