// A full planar draw (both passes, buffer, progress) of 10 million points at
// 800 x 800, timed beside the bare loop of its step formula run 2N times in the same
// process, so that the ratio of the two stays stable on a noisy machine.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "engine/planar_formulas.h"
#include "engine/procedure_registry.h"
#include "numbers/number_text.h"

namespace {

using namespace kaleidra;
using namespace kaleidra::bench;

constexpr std::uint32_t drawPoints = 10'000'000;

// The orbit twice from its start, the formula inlined: the least a draw can cost.
template <class Map>
long double bareLoop(const planarCoefficients &k, long double x0, long double y0) {
  const Map map = Map::prepared(k);
  long double sum = 0;
  for (int pass = 0; pass < 2; ++pass) {
    long double x = x0, y = y0;
    for (std::uint32_t i = 0; i < drawPoints; ++i) map.step(x, y, k, uncheckedOps{});
    sum += x + y;
  }
  return sum;
}

template <class Map> void DrawVersusBareLoop(benchmark::State &state, int index) {
  const drawRequest request = prepareDraw(index, drawPoints);
  const auto &p = request.params;
  const bool hasExponent = procedureAt(index).fieldCount > 5;
  planarCoefficients k{textToNumber(p[2]), textToNumber(p[3]), textToNumber(p[4]),
                       hasExponent ? textToNumber(p[5]) : 0};
  const long double x0 = textToNumber(p[0]), y0 = textToNumber(p[1]);
  timeDrawBesideBareLoop(state, request, [&] { return bareLoop<Map>(k, x0, y0); });
}

// 10 million points at 800 x 800 with the row's default parameters.
void Hopalong10MDrawVersusBareLoop(benchmark::State &state) {
  DrawVersusBareLoop<hopalongMap<extended>>(state, 2);
}
void Martin10MDrawVersusBareLoop(benchmark::State &state) {
  DrawVersusBareLoop<martinMap<extended>>(state, 3);
}
BENCHMARK(Hopalong10MDrawVersusBareLoop)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
BENCHMARK(Martin10MDrawVersusBareLoop)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
