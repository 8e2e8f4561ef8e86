// The attractor search judged from outside. For each searchable procedure and for all of
// them, batches of twelve as the renderer offers them (320 x 320), each picture drawn again
// by the exact engine and judged only by its lit pixels: good when it covers 2 ... 60 % of
// the frame and the box-counting dimension of its lit pixels is 1.1 ... 1.95 (dots and
// plain curves fall below, noise clouds and filled blobs above). Near-duplicate pairs of a
// batch are told by a 16 x 16 density thumbnail (cosine similarity above 0.95). It prints
// the time to a batch of twelve on every core (median of three) and checks that one seed
// gives the same batch on one thread and on all. Beside the time it prints the CPU seconds
// the batch took on all threads (median): on a machine that others load, that over the
// number of cores tells what the batch takes on free cores.
//
//   bench_discover [seeds per procedure, default 2] [procedure: only that one] [side]
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

#include "engine/attractor_search.h"
#include "engine/draw_request.h"
#include "engine/picture_judge.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"

using namespace kaleidra;

namespace {

int side = 320; // the renderer's default size of a found picture

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The CPU seconds of every thread of the process so far.
double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The lit pixels of the exact draw, row by row; empty when the draw fails.
std::vector<bool> litPixels(const searchConfiguration &c) {
  drawRequest r;
  r.procedureIndex = c.procedureIndex;
  r.params = c.params;
  r.points = c.points;
  r.rotation = procedureAt(c.procedureIndex).rotation;
  r.integrator = procedureAt(c.procedureIndex).integrator;
  // As offered: fitted, or at its zoomed view.
  bool autoFit = true;
  r.geometry = discoveryGeometry(c, side, side, autoFit);
  r.autoResize = r.autoCenter = autoFit;
  r.threads = 1;
  drawOutcome outcome;
  outcome.geometry = r.geometry;
  const std::atomic<bool> cancel{false};
  try {
    runDriver(r, outcome, drawContext{&cancel, nullptr});
  } catch (...) {
    return {};
  }
  std::vector<bool> lit(side * side, false);
  if (const auto &g = outcome.buffers.valueGrid)
    for (std::size_t i = 0; i < lit.size() && i < g->rows() * g->columns(); ++i)
      lit[i] = g->data()[i] > 0;
  if (const auto &g = outcome.buffers.depthGrid)
    for (std::size_t i = 0; i < lit.size() && i < g->rows() * g->columns(); ++i)
      lit[i] = g->data()[i].hits > 0;
  return lit;
}

// The slope of log N(s) against log 1/s, N(s) the boxes of side s = 2 ... 32 pixels that
// hold a lit pixel.
double boxDimension(const std::vector<bool> &lit) {
  std::vector<double> lx, ly;
  for (int s = 2; s <= 32; s *= 2) {
    const int n = side / s;
    std::size_t boxes = 0;
    for (int by = 0; by < n; ++by)
      for (int bx = 0; bx < n; ++bx) {
        bool any = false;
        for (int y = by * s; y < by * s + s && !any; ++y)
          for (int x = bx * s; x < bx * s + s && !any; ++x) any = lit[std::size_t(y * side + x)];
        boxes += any;
      }
    if (boxes == 0) return 0;
    lx.push_back(std::log(1.0 / s));
    ly.push_back(std::log(double(boxes)));
  }
  const double n = double(lx.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < lx.size(); ++i) {
    sx += lx[i];
    sy += ly[i];
    sxx += lx[i] * lx[i];
    sxy += lx[i] * ly[i];
  }
  return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

std::array<double, 256> densityThumbnail(const std::vector<bool> &lit) {
  std::array<double, 256> t{};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (lit[std::size_t(y * side + x)]) t[std::size_t((y * 16 / side) * 16 + x * 16 / side)] += 1;
  return t;
}

double similarity(const std::array<double, 256> &a, const std::array<double, 256> &b) {
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

struct verdict {
  int good = 0, offered = 0, duplicatePairs = 0;
};

verdict judgeBatch(const std::vector<discovery> &batch, std::vector<std::string> &poor) {
  verdict v;
  std::vector<std::array<double, 256>> thumbs;
  for (const discovery &d : batch) {
    const std::vector<bool> lit = litPixels(d.configuration);
    ++v.offered;
    double covered = 0, dimension = 0;
    if (!lit.empty()) {
      covered = double(std::count(lit.begin(), lit.end(), true)) / double(lit.size());
      dimension = boxDimension(lit);
      thumbs.push_back(densityThumbnail(lit));
    }
    if (covered >= 0.02 && covered <= 0.6 && dimension >= 1.1 && dimension <= 1.95) {
      ++v.good;
    } else {
      char line[256];
      std::snprintf(line, sizeof line, "  %s candidate %llu: coverage %.3f, box dimension %.2f",
                    procedureAt(d.configuration.procedureIndex).name,
                    static_cast<unsigned long long>(d.candidate), covered, dimension);
      poor.push_back(line);
    }
  }
  for (std::size_t i = 0; i < thumbs.size(); ++i)
    for (std::size_t j = i + 1; j < thumbs.size(); ++j)
      v.duplicatePairs += similarity(thumbs[i], thumbs[j]) > 0.95;
  return v;
}

searchRequest batchRequest(int row, std::uint64_t seed, int threads) {
  searchRequest request;
  request.seed = seed;
  request.wanted = 12;
  request.threads = threads;
  request.pictureWidth = request.pictureHeight = side;
  request.paletteCount = 13;
  if (row) request.procedures = {row};
  return request;
}

} // namespace

int main(int argc, char **argv) {
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
  if (argc > 3) side = std::max(16, std::atoi(argv[3]));
  std::printf("%u cores, pictures of %d x %d\n\n", drawThreads(0), side, side);
  std::printf("%-28s %8s %8s %6s %10s %8s %8s\n", "procedure", "good", "dup", "worst", "candidates",
              "12 in s", "cpu s");
  std::vector<int> rows = searchableProcedures();
  rows.push_back(0); // all procedures
  if (argc > 2 && std::string(argv[2]) != "all") rows = {procedureIndexNamed(argv[2])};
  int offered = 0, good = 0, under9 = 0, batchesOver3 = 0;
  double slowest = 0;
  std::vector<std::string> poor;
  std::vector<int> shares(std::size_t(procedureCount) + 1, 0);
  for (int row : rows) {
    int rowGood = 0, rowOffered = 0, rowDup = 0, worst = 12;
    std::uint64_t judged = 0;
    std::vector<double> times, cpu;
    for (int s = 0; s < seeds; ++s) {
      searchStatistics stats;
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = processSeconds();
      const std::vector<discovery> batch = discoverBatch(batchRequest(row, 100 + s, 0), stats);
      times.push_back(secondsSince(start));
      cpu.push_back(processSeconds() - cpuStart);
      judged += stats.judged;
      const verdict v = judgeBatch(batch, poor);
      rowGood += v.good;
      rowOffered += v.offered;
      rowDup = std::max(rowDup, v.duplicatePairs);
      worst = std::min(worst, v.good);
      batchesOver3 += v.duplicatePairs > 3;
      if (!row)
        for (const discovery &d : batch) ++shares[std::size_t(d.configuration.procedureIndex)];
    }
    while (times.size() < 3) {
      searchStatistics stats;
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = processSeconds();
      discoverBatch(batchRequest(row, 100, 0), stats);
      times.push_back(secondsSince(start));
      cpu.push_back(processSeconds() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    const double median = times[times.size() / 2];
    if (row) slowest = std::max(slowest, median);
    offered += rowOffered;
    good += rowGood;
    under9 += row && worst < 9;
    std::fflush(stdout);
    std::printf("%-28s %4d/%-3d %8d %6d %10llu %8.2f %8.2f\n",
                row ? procedureAt(row).name : "(all)", rowGood, rowOffered, rowDup, worst,
                static_cast<unsigned long long>(judged), median, cpu[cpu.size() / 2]);
  }
  std::printf("\ngood: %d of %d (%.1f %%); procedures with a batch under 9 good: %d; batches "
              "with more than 3 near-duplicate pairs: %d; slowest procedure's batch: %.2f s\n",
              good, offered, offered ? 100.0 * good / offered : 0.0, under9, batchesOver3, slowest);
  std::printf("all procedures, pictures per procedure over %d batches:", seeds);
  for (int r : searchableProcedures()) std::printf(" %d", shares[std::size_t(r)]);
  std::printf("\n");
  // One seed, one batch, at any thread count.
  int differing = 0;
  for (int row : {0, searchableProcedures().front(), searchableProcedures().back()}) {
    searchStatistics a, b;
    const std::vector<discovery> one = discoverBatch(batchRequest(row, 7, 1), a);
    const std::vector<discovery> all = discoverBatch(batchRequest(row, 7, 0), b);
    bool same = one.size() == all.size();
    for (std::size_t i = 0; same && i < one.size(); ++i)
      same = one[i].configuration.params == all[i].configuration.params;
    differing += !same;
  }
  std::printf("seed 7 on one thread and on all: %s\n", differing ? "DIFFERENT" : "the same");
  for (const std::string &p : poor) std::printf("%s\n", p.c_str());
  return 0;
}
