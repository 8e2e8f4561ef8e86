// Building the hit histogram: one pass for the largest count, one to count the cells,
// one over the counts for the ranks. On threads, each of the first two runs over
// contiguous runs of cells and the runs' results are joined: the largest of the maxima,
// the sums of the tables of counts.
#include "render/hit_histogram.h"

#include <algorithm>

#include "engine/worker_threads.h"
#include "numbers/errors.h"

namespace kaleidra {

namespace {

// Each thread takes at least this many cells: fewer take less time than starting it.
constexpr std::size_t cellsPerThread = std::size_t(1) << 18;

unsigned threadsFor(std::size_t cells, unsigned threads) {
  return static_cast<unsigned>(std::clamp<std::size_t>(cells / cellsPerThread, 1, threads));
}

// Cells between looks at the cancel flag.
constexpr std::size_t cancelStride = std::size_t(1) << 16;

// Calls visit(t, first, last) for blocks of at most cancelStride items in turn: items
// 0 ... count - 1 are cut into `threads` contiguous runs, run t on thread t (0 being the
// calling thread). The cancel flag is looked at before every block.
template <class Visit>
void visitRuns(std::size_t count, unsigned threads, const std::atomic<bool> *cancel, Visit visit) {
  auto visitRun = [&](unsigned t) {
    const std::size_t first = count * t / threads, last = count * (t + 1) / threads;
    for (std::size_t b = first; b < last; b += cancelStride) {
      if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
      visit(t, b, std::min(last, b + cancelStride));
    }
  };
  if (threads <= 1) {
    visitRun(0);
    return;
  }
  threadGroup group;
  for (unsigned t = 1; t < threads; ++t) group.start([&visitRun, t] { visitRun(t); });
  visitRun(0);
  group.join();
  group.rethrowFirst();
}

// The threads that may each hold a table of `entries` counts within the budget.
unsigned tableThreads(unsigned threads, std::size_t entries) {
  const std::size_t fit = histogramTablesBudget / (entries * sizeof(std::uint32_t));
  return static_cast<unsigned>(std::clamp<std::size_t>(fit, 1, threads));
}

// Cells of each count 0 ... entries - 1 into tables[0], counted on tables.size() threads;
// a larger count goes to the list of its thread (over, one for each table).
void countCells(const depthCell *cells, std::size_t cellCount,
                std::vector<std::vector<std::uint32_t>> &tables,
                std::vector<std::vector<std::uint32_t>> &over, const std::atomic<bool> *cancel) {
  const unsigned threads = static_cast<unsigned>(tables.size());
  const std::size_t entries = tables[0].size();
  visitRuns(cellCount, threads, cancel, [&](unsigned t, std::size_t first, std::size_t last) {
    if (tables[t].empty()) tables[t].resize(entries); // zeroed by the thread that counts
    std::uint32_t *counts = tables[t].data();
    if (over.empty()) {
      for (std::size_t i = first; i < last; ++i) ++counts[cells[i].hits];
    } else {
      for (std::size_t i = first; i < last; ++i)
        if (const std::uint32_t hits = cells[i].hits; hits < entries)
          ++counts[hits];
        else
          over[t].push_back(hits);
    }
  });
  // Sums wrap as the serial counts do, so the order of the sums does not matter.
  const unsigned summing = threadsFor(entries * threads, threads);
  visitRuns(entries, summing, cancel, [&](unsigned, std::size_t first, std::size_t last) {
    std::uint32_t *sum = tables[0].data();
    for (unsigned t = 1; t < threads; ++t) {
      if (tables[t].empty()) continue; // a thread without cells
      const std::uint32_t *counts = tables[t].data();
      for (std::size_t j = first; j < last; ++j) sum[j] += counts[j];
    }
  });
}

// Bins of counts 1 ... table.size() - 1 that some cell holds.
void appendTableBins(const std::vector<std::uint32_t> &table, std::vector<hitBin> &bins) {
  for (std::size_t j = 1; j < table.size(); ++j)
    if (table[j] != 0) bins.push_back({static_cast<std::uint32_t>(j), table[j], 0, 0});
}

// Bins of the counts of a sorted list.
void appendListBins(const std::vector<std::uint32_t> &sorted, std::vector<hitBin> &bins) {
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    bins.push_back({sorted[i], static_cast<std::uint32_t>(j - i), 0, 0});
    i = j;
  }
}

} // namespace

void HitHistogram::build(const Grid<depthCell> &grid, std::uint32_t hitMaxValue, bool equalize,
                         unsigned threads, const std::atomic<bool> *cancel) {
  bins_.clear();
  ranks_.clear();
  const std::size_t cellCount = grid.rows() * grid.columns();
  const depthCell *cells = grid.data();
  threads = threadsFor(cellCount, threads);

  std::vector<std::uint32_t> runMax(threads, 0);
  visitRuns(cellCount, threads, cancel, [&](unsigned t, std::size_t first, std::size_t last) {
    std::uint32_t gridMax = runMax[t];
    for (std::size_t i = first; i < last; ++i) {
      const std::uint32_t hits = cells[i].hits; // a copy: the packed field is unaligned
      gridMax = std::max(gridMax, hits);
    }
    runMax[t] = gridMax;
  });
  top = std::max(hitMaxValue, *std::max_element(runMax.begin(), runMax.end()));

  if (top <= denseHistogramLimit) {
    // ranks_ first holds the number of cells of each count, later the ranks.
    const std::size_t entries = static_cast<std::size_t>(top) + 1;
    std::vector<std::vector<std::uint32_t>> tables(tableThreads(threads, entries)), none;
    tables[0].assign(entries, 0);
    countCells(cells, cellCount, tables, none, cancel);
    ranks_ = std::move(tables[0]);
    emptyCells = ranks_[0];
    ranks_[0] = 0;
    appendTableBins(ranks_, bins_);
  } else if (threads == 1) {
    std::vector<std::uint32_t> filled;
    visitRuns(cellCount, 1, cancel, [&](unsigned, std::size_t first, std::size_t last) {
      for (std::size_t i = first; i < last; ++i)
        if (const std::uint32_t hits = cells[i].hits; hits != 0) filled.push_back(hits);
    });
    std::sort(filled.begin(), filled.end());
    emptyCells = static_cast<std::uint32_t>(cellCount - filled.size());
    appendListBins(filled, bins_);
  } else {
    // Small counts in tables, as above, that stay in each core's cache, and only the cells
    // above them sorted: few, as each holds that many hits (all filled cells at worst, which
    // one thread sorts anyway).
    const std::size_t entries = std::size_t(1) << 16;
    std::vector<std::vector<std::uint32_t>> tables(tableThreads(threads, entries));
    std::vector<std::vector<std::uint32_t>> over(tables.size());
    tables[0].assign(entries, 0);
    countCells(cells, cellCount, tables, over, cancel);
    std::vector<std::uint32_t> &large = over[0];
    for (std::size_t t = 1; t < over.size(); ++t)
      large.insert(large.end(), over[t].begin(), over[t].end());
    std::sort(large.begin(), large.end());
    emptyCells = tables[0][0];
    appendTableBins(tables[0], bins_);
    appendListBins(large, bins_);
  }

  rankBins(equalize);
}

void HitHistogram::build(const hitCensus &census, std::uint32_t hitMaxValue, bool equalize) {
  bins_.clear();
  ranks_.clear();
  emptyCells = 0;
  for (const hitCensus::count &c : census.counts)
    if (c.hits == 0)
      emptyCells = static_cast<std::uint32_t>(c.cells);
    else
      bins_.push_back({c.hits, static_cast<std::uint32_t>(c.cells), 0, 0});
  top = std::max(hitMaxValue, census.largest());
  if (top <= denseHistogramLimit) ranks_.assign(static_cast<std::size_t>(top) + 1, 0);
  rankBins(equalize);
}

void HitHistogram::rankBins(bool equalize) {
  // With equalization, rank[j] = cellsBelow[j] - Floor(cells[1] / 2) + Floor(cells[j] / 2):
  // the middle of count j's run of cells among all filled cells ordered by count, measured
  // from the middle of the run of single hits. Without it, rank[j] = j - 1.
  const std::uint32_t singles = !bins_.empty() && bins_[0].hits == 1 ? bins_[0].cells : 0;
  std::uint32_t below = 0;
  tallestBin = 0;
  for (hitBin &bin : bins_) {
    bin.cellsBelow = below;
    bin.rank = equalize ? below - singles / 2 + bin.cells / 2 : bin.hits - 1;
    tallestBin = std::max(tallestBin, bin.cells);
    below += bin.cells;
  }
  filledCells = below;

  if (top == 0)
    rankMax = 0;
  else if (!bins_.empty() && bins_.back().hits == top)
    rankMax = bins_.back().rank;
  else
    rankMax = equalize ? filledCells - singles / 2 : top - 1; // no cell holds top

  median = top;
  if (rankMax > 0 && filledCells > 0)
    for (const hitBin &bin : bins_)
      if (2ull * (bin.cellsBelow + static_cast<std::uint64_t>(bin.cells)) > filledCells) {
        median = bin.hits;
        break;
      }

  if (!ranks_.empty())
    for (const hitBin &bin : bins_) ranks_[bin.hits] = bin.rank;
}

hitCensus hitCensus::of(const std::uint32_t *hits, std::size_t cellCount) {
  hitCensus census;
  std::uint32_t top = 0;
  for (std::size_t i = 0; i < cellCount; ++i) top = std::max(top, hits[i]);
  if (top <= denseHistogramLimit) {
    std::vector<std::uint64_t> table(static_cast<std::size_t>(top) + 1, 0);
    for (std::size_t i = 0; i < cellCount; ++i) ++table[hits[i]];
    for (std::size_t j = 0; j < table.size(); ++j)
      if (table[j] != 0) census.counts.push_back({static_cast<std::uint32_t>(j), table[j]});
    return census;
  }
  std::vector<std::uint32_t> sorted(hits, hits + cellCount);
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    census.counts.push_back({sorted[i], j - i});
    i = j;
  }
  return census;
}

hitCensus hitCensus::of(const Grid<depthCell> &grid) {
  std::vector<std::uint32_t> hits(grid.rows() * grid.columns());
  for (std::size_t i = 0; i < hits.size(); ++i) hits[i] = grid.data()[i].hits;
  return of(hits.data(), hits.size());
}

std::uint64_t hitCensus::cells() const {
  std::uint64_t n = 0;
  for (const count &c : counts) n += c.cells;
  return n;
}

std::uint64_t hitCensus::totalHits() const {
  std::uint64_t n = 0;
  for (const count &c : counts) n += c.hits * c.cells;
  return n;
}

std::uint32_t HitHistogram::rankOf(std::uint32_t hits) const {
  if (!ranks_.empty()) return ranks_[hits];
  auto it = std::lower_bound(bins_.begin(), bins_.end(), hits,
                             [](const hitBin &bin, std::uint32_t h) { return bin.hits < h; });
  return it != bins_.end() && it->hits == hits ? it->rank : 0;
}

} // namespace kaleidra
