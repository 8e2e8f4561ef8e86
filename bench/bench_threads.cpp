// The draws on several threads, each timed beside the same draw on one thread in the same
// process (alternately), so that the speed-up is a ratio measured side by side: Lorenz two
// lobe (10 million points), Pickover oversampled (1 million points, 16 million plotted),
// Icon oversampled (1 million points), Hopalong (10 million points) and the KAM torus (251
// orbits of up to 200,000 points), at 800 x 800, on 1, 2, 4 and 8 threads and on every
// core; and the Hopalong draw on every core beside the bare two-pass loop of its step
// formula.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "bench_support.h"
#include "engine/planar_formulas.h"
#include "engine/worker_threads.h"
#include "numbers/number_text.h"

namespace {

using namespace kaleidra;
using namespace kaleidra::bench;

double timeDraw(const drawRequest &request, drawOutcome &outcome) {
  const std::atomic<bool> cancel{false};
  const auto start = std::chrono::steady_clock::now();
  outcome = {outcome.buffers, request.geometry, {}};
  runDriver(request, outcome, drawContext{&cancel, nullptr});
  return secondsSince(start);
}

// state.range(0) threads (0: every core) against one thread.
void ThreadsVersusOneThread(benchmark::State &state, int row, std::uint32_t points,
                            bool oversampled) {
  drawRequest serial = prepareDraw(row, points, oversampled);
  drawRequest threaded = serial;
  threaded.threads = int(state.range(0));
  serial.threads = 1;
  drawOutcome outcome;
  double one = 0, many = 0;
  for (auto _ : state) {
    one += timeDraw(serial, outcome);
    many += timeDraw(threaded, outcome);
  }
  const double n = double(state.iterations());
  state.counters["threads"] = double(drawThreads(threaded.threads));
  state.counters["one_thread_s"] = one / n;
  state.counters["threads_s"] = many / n;
  state.counters["ratio"] = many / one;
}

void LorenzTwoLobe10M(benchmark::State &state) {
  ThreadsVersusOneThread(state, 7, 10'000'000, false);
}
void PickoverOversampled1M(benchmark::State &state) {
  ThreadsVersusOneThread(state, 16, 1'000'000, true);
}
void IconOversampled1M(benchmark::State &state) {
  ThreadsVersusOneThread(state, 17, 1'000'000, true);
}
void Hopalong10M(benchmark::State &state) { ThreadsVersusOneThread(state, 2, 10'000'000, false); }
void KamTorus200K(benchmark::State &state) { ThreadsVersusOneThread(state, 6, 200'000, false); }

#define SCALING(name)                                                                              \
  BENCHMARK(name)                                                                                  \
      ->Arg(1)                                                                                     \
      ->Arg(2)                                                                                     \
      ->Arg(4)                                                                                     \
      ->Arg(8)                                                                                     \
      ->Arg(0)                                                                                     \
      ->Iterations(2)                                                                              \
      ->Unit(benchmark::kSecond)                                                                   \
      ->UseRealTime()
SCALING(LorenzTwoLobe10M);
SCALING(PickoverOversampled1M);
SCALING(IconOversampled1M);
SCALING(Hopalong10M);
SCALING(KamTorus200K);

// The orbit twice from its start, the formula inlined: the least a serial draw can cost.
long double hopalongBareLoop(const planarCoefficients &k, long double x0, long double y0) {
  const hopalongMap<extended> map = hopalongMap<extended>::prepared(k);
  long double sum = 0;
  for (int pass = 0; pass < 2; ++pass) {
    long double x = x0, y = y0;
    for (std::uint32_t i = 0; i < 10'000'000; ++i) map.step(x, y, k, uncheckedOps{});
    sum += x + y;
  }
  return sum;
}

void Hopalong10MEveryCoreVersusBareTwoPassLoop(benchmark::State &state) {
  drawRequest request = prepareDraw(procedureIndexOf("Hopalong1"), 10'000'000);
  request.threads = 0;
  const auto &p = request.params;
  const planarCoefficients k{textToNumber(p[2]), textToNumber(p[3]), textToNumber(p[4]),
                             textToNumber(p[5])};
  const long double x0 = textToNumber(p[0]), y0 = textToNumber(p[1]);
  timeDrawBesideBareLoop(state, request, [&] { return hopalongBareLoop(k, x0, y0); });
  state.counters["threads"] = double(drawThreads(0));
}
BENCHMARK(Hopalong10MEveryCoreVersusBareTwoPassLoop)
    ->Iterations(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
