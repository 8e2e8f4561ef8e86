// The colour table build: a 2^24-entry table from two rows 65,536 units apart (the largest
// table a palette may ask for), and one of the same size from 4,096 rows 16 units apart with
// every component swinging fully between neighbours (the most colour changes per entry).
#include <benchmark/benchmark.h>

#include <string>

#include "palette/palette_model.h"

namespace {

using namespace kaleidra;

void expandTimed(benchmark::State &state, const std::string &text) {
  const TGridArray rows = parsePaletteText(text).rows;
  for (auto _ : state) {
    TColorArray table = expandPalette(rows, false);
    benchmark::DoNotOptimize(table.data());
    state.counters["entries"] = static_cast<double>(table.size());
  }
}

void BM_ExpandTwoRowsSpanning2To24Entries(benchmark::State &state) {
  expandTimed(state, "FF8000, 0|0080FF, 65536|000000");
}

void BM_Expand4096RowsSwingingFully2To24Entries(benchmark::State &state) {
  std::string text;
  for (int i = 0; i <= 4096; ++i)
    text += std::string(i % 2 ? "00FF00" : "FF00FF") + ", " + std::to_string(16 * i) + "|";
  text += "000000";
  expandTimed(state, text);
}

} // namespace

BENCHMARK(BM_ExpandTwoRowsSpanning2To24Entries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Expand4096RowsSwingingFully2To24Entries)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
