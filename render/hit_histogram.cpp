// Building the hit histogram: one pass for the largest count, one to count the cells,
// one over the counts for the ranks.
#include "render/hit_histogram.h"

#include <algorithm>

namespace kaleidra {

void HitHistogram::build(const Grid<depthCell> &grid, std::uint32_t hitMaxValue, bool equalize) {
  bins_.clear();
  ranks_.clear();
  const std::size_t cellCount = grid.rows() * grid.columns();
  const depthCell *cells = grid.data();

  std::uint32_t gridMax = 0;
  for (std::size_t i = 0; i < cellCount; ++i) {
    const std::uint32_t hits = cells[i].hits; // a copy: the packed field is unaligned
    gridMax = std::max(gridMax, hits);
  }
  top = std::max(hitMaxValue, gridMax);

  if (top <= denseHistogramLimit) {
    // ranks_ first holds the number of cells of each count, later the ranks.
    ranks_.assign(static_cast<std::size_t>(top) + 1, 0);
    for (std::size_t i = 0; i < cellCount; ++i) ++ranks_[cells[i].hits];
    emptyCells = ranks_[0];
    ranks_[0] = 0;
    for (std::uint32_t j = 1; j <= top; ++j)
      if (ranks_[j] != 0) bins_.push_back({j, ranks_[j], 0, 0});
  } else {
    std::vector<std::uint32_t> filled;
    for (std::size_t i = 0; i < cellCount; ++i)
      if (const std::uint32_t hits = cells[i].hits; hits != 0) filled.push_back(hits);
    std::sort(filled.begin(), filled.end());
    emptyCells = static_cast<std::uint32_t>(cellCount - filled.size());
    for (std::size_t i = 0; i < filled.size();) {
      std::size_t j = i;
      while (j < filled.size() && filled[j] == filled[i]) ++j;
      bins_.push_back({filled[i], static_cast<std::uint32_t>(j - i), 0, 0});
      i = j;
    }
  }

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

std::uint32_t HitHistogram::rankOf(std::uint32_t hits) const {
  if (!ranks_.empty()) return ranks_[hits];
  auto it = std::lower_bound(bins_.begin(), bins_.end(), hits,
                             [](const hitBin &bin, std::uint32_t h) { return bin.hits < h; });
  return it != bins_.end() && it->hits == hits ? it->rank : 0;
}

} // namespace kaleidra
