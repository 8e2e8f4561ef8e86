// The histogram of hit counts of a depthGrid: the colour rank of every count (plainly or
// with histogram equalization) and the summary values the readouts and the graph use.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/draw_request.h"
#include "engine/grid.h"

namespace kaleidra {

// One hit count that some cell holds: how many cells hold it, how many filled cells hold
// fewer, and its colour rank.
struct hitBin {
  std::uint32_t hits;
  std::uint32_t cells;
  std::uint32_t cellsBelow;
  std::uint32_t rank;
};

// How many cells of a picture hold each hit count, 0 among them: all that the colouring of
// hit counts (the histogram's ranks, a density curve) needs to know of the whole picture.
// A picture too large to hold is counted window by window and the censuses summed; each
// window, coloured with the whole picture's census (paintInputs::census), then takes the
// whole picture's pixels.
struct hitCensus {
  struct count {
    std::uint32_t hits;
    std::uint64_t cells;
  };
  std::vector<count> counts; // in increasing order of hits, each with at least one cell

  static hitCensus of(const std::uint32_t *hits, std::size_t cellCount);
  static hitCensus of(const Grid<depthCell> &grid);
  std::uint64_t cells() const;     // every cell, empty ones included
  std::uint64_t totalHits() const; // the sum of all counts
  std::uint32_t largest() const { return counts.empty() ? 0 : counts.back().hits; }
};

class HitHistogram {
public:
  // Counts the hits of every cell of grid. The counts run up to `top`, the larger of
  // hitMaxValue and the largest count in the grid (a grid left by a draw of another kind
  // can hold more than hitMax). Counts no cell holds get no bin: they colour nothing and
  // draw no bar, and their ranks follow from their neighbours'.
  //
  // A large grid is counted on up to `threads` threads, each over its own run of cells,
  // with the same result as one. A set cancel flag (looked at every 65,536 cells of each
  // thread) ends the build with AbortSignal, the histogram then unusable.
  void build(const Grid<depthCell> &grid, std::uint32_t hitMaxValue, bool equalize,
             unsigned threads = 1, const std::atomic<bool> *cancel = nullptr);
  // The same from the census of a picture's cells: a grid counted in windows ranks as the
  // whole grid does. The cells of a count are 32-bit, as the grid's own build counts them.
  void build(const hitCensus &census, std::uint32_t hitMaxValue, bool equalize);

  std::uint32_t top = 0, emptyCells = 0, filledCells = 0, rankMax = 0, tallestBin = 0, median = 0;

  // The bins of counts 1 ... top that some cell holds, in increasing order of count.
  const std::vector<hitBin> &bins() const { return bins_; }

  // The rank of a count that some cell holds (1 ... top).
  std::uint32_t rankOf(std::uint32_t hits) const;

  // Ranks indexed by count 0 ... top, or nullptr when top is too large for a table and
  // rankOf searches the bins instead.
  const std::uint32_t *rankTable() const { return ranks_.empty() ? nullptr : ranks_.data(); }

private:
  // The ranks of bins_ and the summary values, from the bins and emptyCells.
  void rankBins(bool equalize);

  std::vector<hitBin> bins_;
  std::vector<std::uint32_t> ranks_;
};

// Counts up to this get a table indexed by count; a larger top (an orbit that piles its
// points into a few cells) is handled through the list of occupied counts.
inline constexpr std::uint32_t denseHistogramLimit = 1u << 22;

// The tables of counts of a threaded build (one per thread, the rank table among them) stay
// within this many bytes: a large top counts on fewer threads.
inline constexpr std::size_t histogramTablesBudget = std::size_t(64) << 20;

} // namespace kaleidra
