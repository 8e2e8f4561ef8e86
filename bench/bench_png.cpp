// PNG encoding of a drawn picture on one thread and on every core: the 4000 x 4000
// Hopalong (2M points) and a 1000 x 1000 one, each drawn once. Reports the pixel data's
// megabytes a second and the file's size, which is the same for every thread count.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_support.h"
#include "engine/worker_threads.h"
#include "files/image_file.h"
#include "render/draw_picture.h"

namespace {

using namespace kaleidra;
using kaleidra::bench::prepareDraw;

const int hopalongRow = procedureIndexOf("Hopalong1");

RgbImage drawnHopalong(int size) {
  pictureRequest request;
  request.draw = prepareDraw(hopalongRow, 2'000'000);
  request.draw.geometry.imageWidth = request.draw.geometry.imageHeight =
      static_cast<std::uint16_t>(size);
  request.draw.threads = 0;
  request.coloring.palette = std::make_shared<const appliedPalette>(defaultPalette());
  return drawPicture(request, {}).picture.image;
}

void encodeDrawnPicture(benchmark::State &state, int size) {
  const RgbImage image = drawnHopalong(size);
  if (image.width() == 0) {
    state.SkipWithError("the draw failed");
    return;
  }
  const unsigned threads = drawThreads(static_cast<int>(state.range(0)));
  std::size_t fileBytes = 0;
  for (auto _ : state) {
    const std::string file = encodePng(image, "[Name]\r\n", nullptr, threads);
    fileBytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  const double pixelBytes = double(image.height()) * (3.0 * image.width() + 1);
  state.SetBytesProcessed(static_cast<std::int64_t>(pixelBytes) * state.iterations());
  state.counters["file_bytes"] = static_cast<double>(fileBytes);
  std::printf("%d x %d on %u threads: %zu bytes\n", size, size, threads, fileBytes);
}

void EncodePng4000(benchmark::State &state) { encodeDrawnPicture(state, 4000); }
BENCHMARK(EncodePng4000)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void EncodePng1000(benchmark::State &state) { encodeDrawnPicture(state, 1000); }
BENCHMARK(EncodePng1000)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

} // namespace
BENCHMARK_MAIN();
