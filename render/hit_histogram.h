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

  std::uint32_t top = 0, emptyCells = 0, filledCells = 0, rankMax = 0, tallestBin = 0, median = 0;

  // The bins of counts 1 ... top that some cell holds, in increasing order of count.
  const std::vector<hitBin> &bins() const { return bins_; }

  // The rank of a count that some cell holds (1 ... top).
  std::uint32_t rankOf(std::uint32_t hits) const;

  // Ranks indexed by count 0 ... top, or nullptr when top is too large for a table and
  // rankOf searches the bins instead.
  const std::uint32_t *rankTable() const { return ranks_.empty() ? nullptr : ranks_.data(); }

private:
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
