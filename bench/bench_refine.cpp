// Refining a density picture as the window's Refine toggle does: batches of independent
// orbits added to the hit counts of a drawn 800 x 800 picture on every core, while the
// window's thread would repaint each batch. Reports the points added per second (the goal:
// 10 million or more on 15 cores) beside the seconds one density repaint of the counts takes,
// which the window's thread spends per batch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench_support.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "palette/palette_model.h"
#include "render/draw_picture.h"
#include "render/refine.h"

namespace {

using namespace kaleidra;
using kaleidra::bench::prepareDraw;
using kaleidra::bench::secondsSince;

void refineOnEveryCore(benchmark::State &state, const char *menuItem) {
  pictureRequest request;
  request.draw = prepareDraw(procedureIndexOf(menuItem), 1'000'000);
  request.draw.threads = static_cast<int>(drawThreads(0));
  request.draw.keepsHitCounts = true;
  request.coloring.palette = std::make_shared<const appliedPalette>(defaultPalette());
  request.coloring.options.density = true;
  const pictureResult drawn = drawPicture(request, {});
  if (drawn.failure) {
    state.SkipWithError(drawn.failureText.c_str());
    return;
  }
  std::uint64_t added = 0, seed = 1;
  double refineSeconds = 0, paintSeconds = 0;
  for (auto _ : state) {
    drawOutcome outcome = drawn.outcome;
    auto start = std::chrono::steady_clock::now();
    added += refineCounts(request.draw, outcome, seed,
                          [](std::uint64_t points) { return points < 4 * refineBatchPoints; });
    refineSeconds += secondsSince(start);
    start = std::chrono::steady_clock::now();
    paintedPicture picture;
    paintBuffers(paintSetup(request, drawn.outcome.coloring, outcome.buffers), picture);
    paintSeconds += secondsSince(start);
    benchmark::DoNotOptimize(picture.image.bits());
  }
  state.counters["points_per_second"] = added / refineSeconds;
  state.counters["repaint_seconds"] = paintSeconds / state.iterations();
  state.counters["threads"] = drawThreads(0);
}

BENCHMARK_CAPTURE(refineOnEveryCore, lorenz_two_lobe, "twolobe1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(refineOnEveryCore, clifford, "Clifford1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(refineOnEveryCore, hopalong, "Hopalong1")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
