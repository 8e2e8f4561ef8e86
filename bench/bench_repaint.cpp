// Repaint without recomputing, as palette cycling runs it on every 40 ms tick, beside the
// draw that filled the buffers: 800 x 800 value (Hopalong) and last-visit (Lorenz) results
// and a 1920 x 1080 hit-count result oversampled 4 x 4 (Pickover). Each benchmark draws once, then
// repaints with the start position moved one animation step per iteration, and reports draw_s,
// repaint_s and their ratio; the argument is the paint's thread count (0: every core). The
// palette strip is timed on its own, and so is the hit histogram of the 1920 x 1080
// oversampled grid, on one thread beside every core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench_support.h"
#include "engine/worker_threads.h"
#include "render/draw_picture.h"
#include "render/hit_histogram.h"
#include "render/palette_strip.h"

namespace {

using namespace kaleidra;
using kaleidra::bench::prepareDraw;
using kaleidra::bench::secondsSince;

const int hopalongRow = procedureIndexOf("Hopalong1"), lorenzRow = procedureIndexOf("twolobe1"),
          pickoverRow = procedureIndexOf("Pickover1");

void repaintBesideDraw(benchmark::State &state, pictureRequest request, const char *what) {
  request.coloring.palette = std::make_shared<const appliedPalette>(defaultPalette());
  auto start = std::chrono::steady_clock::now();
  const pictureResult drawn = drawPicture(request, {});
  const double drawSeconds = secondsSince(start);
  if (drawn.failure) {
    state.SkipWithError(drawn.failureText.c_str());
    return;
  }
  paintInputs inputs;
  inputs.buffers = &drawn.outcome.buffers;
  inputs.kind = paintKindOf(procedureAt(request.draw.procedureIndex).family);
  inputs.palette = request.coloring.palette.get();
  inputs.threads = drawThreads(static_cast<int>(state.range(0)));
  paintedPicture picture;
  int position = 0;
  double repaintSeconds = 0;
  for (auto _ : state) {
    position = (position + 12) % startPositionMax;
    inputs.coloring.startPosition = static_cast<float>(position / 600.0L);
    start = std::chrono::steady_clock::now();
    paintBuffers(inputs, picture);
    repaintSeconds += secondsSince(start);
    benchmark::DoNotOptimize(picture.image.bits());
  }
  const double repaint = repaintSeconds / double(state.iterations());
  state.counters["draw_s"] = drawSeconds;
  state.counters["repaint_s"] = repaint;
  state.counters["draw_over_repaint"] = drawSeconds / repaint;
  state.counters["ticks_40ms_per_repaint"] = repaint / 0.040;
  std::printf("%s, %u paint threads: draw %.3f s, repaint %.2f ms (%.0f x faster; %s the 40 ms "
              "tick)\n",
              what, inputs.threads, drawSeconds, repaint * 1e3, drawSeconds / repaint,
              repaint < 0.040 ? "within" : "beyond");
}

// The palette cycling case: rows 1 to 5 cycle the palette, and they paint value grids.
void Repaint800ValuesBesideItsDraw(benchmark::State &state) {
  pictureRequest request;
  request.draw = prepareDraw(hopalongRow, 5'000'000);
  repaintBesideDraw(state, request, "800 x 800 values (Hopalong, 5M points)");
}
BENCHMARK(Repaint800ValuesBesideItsDraw)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(25);

void Repaint800LastVisitBesideItsDraw(benchmark::State &state) {
  pictureRequest request;
  request.draw = prepareDraw(lorenzRow, 2'000'000);
  repaintBesideDraw(state, request, "800 x 800 last-visit (Lorenz, 2M points)");
}
BENCHMARK(Repaint800LastVisitBesideItsDraw)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(25);

void Repaint1920x1080OversampledHitsBesideItsDraw(benchmark::State &state) {
  pictureRequest request;
  request.draw = prepareDraw(pickoverRow, 250'000, true);
  request.draw.geometry.imageWidth = 1920;
  request.draw.geometry.imageHeight = 1080;
  repaintBesideDraw(state, request,
                    "1920 x 1080 oversampled hit counts (Pickover, 250k x 16 points)");
}
BENCHMARK(Repaint1920x1080OversampledHitsBesideItsDraw)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void PaletteStrip256(benchmark::State &state) {
  const appliedPalette &palette = defaultPalette();
  RgbImage strip(256, 12);
  colorSettings settings;
  for (auto _ : state) {
    settings.startPosition += 0.02f;
    paintPaletteStripInto(palette, settings, strip);
    benchmark::DoNotOptimize(strip.bits());
  }
}
BENCHMARK(PaletteStrip256)->Unit(benchmark::kMicrosecond);

// The grid of a 1920 x 1080 Pickover draw oversampled 4 x 4 (33 million cells, 1 million
// points plotted 16 times), drawn once.
const drawBuffers &oversampledHitBuffers() {
  static const drawBuffers buffers = [] {
    drawRequest request = prepareDraw(pickoverRow, 1'000'000, true);
    request.geometry.imageWidth = 1920;
    request.geometry.imageHeight = 1080;
    request.threads = 0;
    drawOutcome outcome{{}, request.geometry, {}};
    const std::atomic<bool> cancel{false};
    runDriver(request, outcome, drawContext{&cancel, nullptr});
    return outcome.buffers;
  }();
  return buffers;
}

// Builds on one thread and on every core, alternately; with beyondTheTable, one cell holds
// more hits than the table of counts covers.
void histogramOnThreads(benchmark::State &state, bool beyondTheTable) {
  const drawBuffers &buffers = oversampledHitBuffers();
  const Grid<depthCell> *grid = buffers.depthGrid.get();
  Grid<depthCell> changed;
  if (beyondTheTable) {
    changed.create(grid->rows(), grid->columns());
    std::memcpy(changed.data(), grid->data(), grid->rows() * grid->columns() * sizeof(depthCell));
    changed[0][0].hits = denseHistogramLimit + 1;
    grid = &changed;
  }
  const unsigned threads = drawThreads(0);
  HitHistogram h;
  double one = 0, many = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    h.build(*grid, buffers.hitMax, true, 1);
    one += secondsSince(start);
    benchmark::DoNotOptimize(h.median);
    start = std::chrono::steady_clock::now();
    h.build(*grid, buffers.hitMax, true, threads);
    many += secondsSince(start);
    benchmark::DoNotOptimize(h.median);
  }
  const double n = double(state.iterations());
  state.counters["threads"] = double(threads);
  state.counters["one_thread_ms"] = one / n * 1e3;
  state.counters["threads_ms"] = many / n * 1e3;
  state.counters["ratio"] = many / one;
  state.counters["top"] = double(h.top);
  state.counters["filled_cells"] = double(h.filledCells);
}

void HitHistogram1920x1080Oversampled(benchmark::State &state) { histogramOnThreads(state, false); }
BENCHMARK(HitHistogram1920x1080Oversampled)->Unit(benchmark::kMillisecond)->Iterations(15);

void HitHistogram1920x1080OversampledBeyondTheTable(benchmark::State &state) {
  histogramOnThreads(state, true);
}
BENCHMARK(HitHistogram1920x1080OversampledBeyondTheTable)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace
BENCHMARK_MAIN();
