// A Pickover draw of 10 million points at 800 x 800, plain and oversampled, timed beside
// the bare loop of its step formula with the viewing rotation in the same process; the
// parts of that loop on their own; the hit-count paint of an oversampled full-screen grid
// and what that grid costs in memory.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include <memory>

#include "bench_support.h"
#include "engine/rotate_point.h"
#include "engine/spatial_maps.h"
#include "numbers/number_text.h"
#include "numbers/real_math.h"
#include "palette/palette_model.h"
#include "render/paint.h"

namespace {

using namespace kaleidra;
using namespace kaleidra::bench;

constexpr std::uint32_t drawPoints = 10'000'000;
const int pickoverRow = procedureIndexOf("Pickover1");

// Pickover with its default parameters; with oversampling the points text is N / 16, so
// that both draws plot 10 million points.
drawRequest preparePickover(bool oversampled) {
  return prepareDraw(pickoverRow, oversampled ? drawPoints / 16 : drawPoints, oversampled);
}

mapCoefficients pickoverCoefficients(const drawRequest &request) {
  const auto &p = request.params;
  return {textToNumber(p[2]), textToNumber(p[3]), textToNumber(p[4]), textToNumber(p[5])};
}

// The orbit's 11000 + N steps, each point copied to single and turned like a drawn one:
// the least a draw can cost.
long double bareLoop(const mapCoefficients &k, float t, float p) {
  const pickoverMap<extended> map{k};
  long double x = 0.1L, y = 0.1L, z = 0.1L;
  float sum = 0;
  for (std::uint32_t i = 0; i < drawPoints + 11000; ++i) {
    map.step(x, y, z, uncheckedOps{});
    float px = float(x), py = float(y), pz = float(z);
    rotatePointWith(px, py, pz, t, p, uncheckedOps{});
    sum += px + py + pz;
  }
  return sum;
}

void PickoverDrawVersusBareLoop(benchmark::State &state, bool oversampled) {
  const drawRequest request = preparePickover(oversampled);
  const mapCoefficients k = pickoverCoefficients(request);
  const double draw =
      timeDrawBesideBareLoop(state, request, [&] { return bareLoop(k, -0.0f, -0.0f); });
  state.counters["ns_per_point"] = draw / drawPoints * 1e9;
}

void Pickover10MDraw800VersusBareLoop(benchmark::State &state) {
  PickoverDrawVersusBareLoop(state, false);
}
void Pickover10MDraw800OversampledVersusBareLoop(benchmark::State &state) {
  PickoverDrawVersusBareLoop(state, true);
}
BENCHMARK(Pickover10MDraw800VersusBareLoop)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();
BENCHMARK(Pickover10MDraw800OversampledVersusBareLoop)
    ->Unit(benchmark::kSecond)
    ->Iterations(2)
    ->UseRealTime();

// The two halves of the bare loop on their own, per point.
void PickoverStepAlone(benchmark::State &state) {
  const pickoverMap<extended> map{pickoverCoefficients(preparePickover(false))};
  long double x = 0.1L, y = 0.1L, z = 0.1L;
  for (auto _ : state) {
    map.step(x, y, z, uncheckedOps{});
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(PickoverStepAlone);

void RotatePointAlone(benchmark::State &state) {
  float x = 0.3f, y = -1.1f, z = 0.7f;
  for (auto _ : state) {
    float px = x, py = y, pz = z;
    rotatePointWith(px, py, pz, -0.4f, -1.2f, uncheckedOps{});
    benchmark::DoNotOptimize(px);
    benchmark::DoNotOptimize(py);
    benchmark::DoNotOptimize(pz);
    x = std::clamp(px, -2.0f, 2.0f) + 0.001f;
  }
}
BENCHMARK(RotatePointAlone);

// The hit-count paint of a 1920 x 1080 image oversampled 4 x 4 (7680 x 4320 cells), half
// of them filled with counts up to 60, and the memory of that grid per cell.
void PaintHitGrid1920x1080Oversampled(benchmark::State &state) {
  const std::size_t width = 1920, height = 1080;
  const std::size_t rows = 4u * height, columns = 4u * width;
  auto grid = std::make_shared<Grid<depthCell>>();
  const std::size_t before = mallinfo2().hblkhd + mallinfo2().uordblks;
  grid->create(rows, columns);
  const std::size_t after = mallinfo2().hblkhd + mallinfo2().uordblks;
  std::uint32_t seed = 12345, largest = 0;
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c) {
      seed = seed * 1664525u + 1013904223u;
      const std::uint32_t h = (seed >> 16) % 121;
      if (h > 60) continue;
      (*grid)[r][c] = {h, static_cast<std::uint8_t>(seed >> 8)};
      largest = std::max(largest, h);
    }
  drawBuffers buffers;
  buffers.depthGrid = grid;
  buffers.hitMax = largest;
  buffers.oversampleFactor = 4;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);

  paintInputs inputs;
  inputs.buffers = &buffers;
  inputs.kind = paintKindOf(procedureAt(pickoverRow).family);
  inputs.palette = &defaultPalette();
  for (auto _ : state) {
    paintedPicture picture;
    paintBuffers(inputs, picture);
    benchmark::DoNotOptimize(picture);
  }

  const double cells = double(rows) * columns;
  state.counters["cells"] = cells;
  state.counters["grid_bytes_per_cell"] = double(after - before) / cells;
  state.counters["peak_rss_bytes_per_cell"] = double(usage.ru_maxrss) * 1024 / cells;
}
BENCHMARK(PaintHitGrid1920x1080Oversampled)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
BENCHMARK_MAIN();
