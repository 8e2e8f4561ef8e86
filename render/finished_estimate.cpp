// Estimating the finished draw's buffers from a short one: hit counts through squares of
// summed counts (a summed-area table), visits by the points still to come.
#include "render/finished_estimate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"

namespace kaleidra {

namespace {

// A cell's density is read from the smallest square holding this many hits: fewer leave
// the estimate too noisy to rank, more blur the picture.
constexpr std::uint32_t enoughHits = 6;
// An empty cell's sparsest quarter must hold this many.
constexpr std::uint32_t quarterHits = 2;
// A last-visit cell seen fewer times than this takes an age drawn from its rate.
constexpr std::uint32_t rareVisits = 4;
// Empty cells take one density for each block of this many by this many cells.
constexpr std::size_t emptyBlock = 2;
// Hits expected in an empty square beyond which it is taken for a hole (e^-3: 5 %).
constexpr double plausiblyEmpty = 3;
// Half sides of the squares tried, in cells (a cell alone first).
constexpr int halfSides[] = {1, 2, 4, 8, 16, 32};
// Counts expected below this are drawn (Poisson); above it the mean is near enough.
constexpr double drawnBelow = 24;

// body(t, first, last) over rows first ... last - 1, a stripe a thread (t = 0 the caller).
template <class Body> void onRowStripes(std::size_t rows, unsigned threads, Body body) {
  threads = std::clamp<unsigned>(threads, 1, unsigned(std::max<std::size_t>(rows / 16, 1)));
  threadGroup group;
  for (unsigned t = 1; t < threads; ++t)
    group.start(
        [&body, t, rows, threads] { body(t, rows * t / threads, rows * (t + 1) / threads); });
  body(0u, std::size_t(0), rows / threads);
  group.join();
  group.rethrowFirst();
}

// A uniform number in [0, 1) from a cell's index.
double uniformOf(std::uint64_t key) {
  std::uint64_t z = key * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  z ^= z >> 31;
  return double(z >> 11) * 0x1p-53;
}

// A count drawn from the Poisson distribution of this mean (below drawnBelow).
std::uint32_t poissonCount(double mean, double u) {
  double p = std::exp(-mean), below = p;
  std::uint32_t k = 0;
  while (u >= below && k < 4 * drawnBelow) {
    ++k;
    p *= mean / k;
    below += p;
  }
  return k;
}

// Sums of every cell above and to the left, (rows + 1) x (columns + 1); unsigned sums wrap,
// and a square's sum, smaller than the grid's, comes out exact all the same.
struct summedTable {
  std::size_t columns = 0;
  std::vector<std::uint32_t> sums;
  std::uint32_t at(std::size_t r, std::size_t c) const { return sums[r * (columns + 1) + c]; }
  std::uint32_t square(std::size_t r0, std::size_t c0, std::size_t r1, std::size_t c1) const {
    return at(r1, c1) - at(r0, c1) - at(r1, c0) + at(r0, c0);
  }
};

// The table of value(cell) over the grid: each row's running sums on the threads, then
// the rows added downwards in columns shared among them.
template <class Value>
summedTable summed(const Grid<depthCell> &cells, unsigned threads, Value value) {
  summedTable table;
  const std::size_t rows = cells.rows(), columns = cells.columns(), width = columns + 1;
  table.columns = columns;
  table.sums.assign((rows + 1) * width, 0);
  onRowStripes(rows, threads, [&](unsigned, std::size_t first, std::size_t last) {
    for (std::size_t r = first; r < last; ++r) {
      const depthCell *in = cells[r];
      std::uint32_t *out = table.sums.data() + (r + 1) * width;
      std::uint32_t run = 0;
      for (std::size_t c = 0; c < columns; ++c) out[c + 1] = run += value(in[c]);
    }
  });
  onRowStripes(width, threads, [&](unsigned, std::size_t first, std::size_t last) {
    for (std::size_t r = 1; r <= rows; ++r) {
      std::uint32_t *out = table.sums.data() + r * width;
      const std::uint32_t *above = out - width;
      for (std::size_t c = first; c < last; ++c) out[c] += above[c];
    }
  });
  return table;
}

} // namespace

namespace {

struct square {
  std::size_t r0, c0, r1, c1; // rows r0 ... r1 - 1, columns c0 ... c1 - 1
  double area() const { return double(r1 - r0) * double(c1 - c0); }
};

// The density (hits a cell) of the short draw about cell (r, c), and the square it was read
// from; a density of 0 leaves the cell empty.
struct densityReader {
  const summedTable &hits;
  std::size_t rows, columns;

  square around(std::size_t r, std::size_t c, int h) const {
    return {r >= std::size_t(h) ? r - h : 0, c >= std::size_t(h) ? c - h : 0,
            std::min(rows, r + h + 1), std::min(columns, c + h + 1)};
  }
  std::uint32_t in(const square &s) const { return hits.square(s.r0, s.c0, s.r1, s.c1); }

  // An empty cell beside a dense line is most likely empty in the finished picture too: it
  // reads the sparsest of the four quarters of its square (each holding the cell), so
  // that no glow spreads out of an edge; 0 while that quarter is nearly empty.
  double sparsestQuarter(const square &s, std::size_t r, std::size_t c) const {
    double least = HUGE_VAL;
    std::uint32_t fewest = 0;
    for (int q = 0; q < 4; ++q) {
      const square part{q < 2 ? s.r0 : r, q % 2 == 0 ? s.c0 : c, q < 2 ? r + 1 : s.r1,
                        q % 2 == 0 ? c + 1 : s.c1};
      const std::uint32_t count = in(part);
      const double density = count / part.area();
      if (density < least) least = density, fewest = count;
    }
    return fewest >= quarterHits ? least : 0;
  }

  double at(std::size_t r, std::size_t c, std::uint32_t own, square &read) const {
    read = {r, c, r + 1, c + 1};
    if (own >= enoughHits) return own;
    if (own == 0 && in(around(r, c, halfSides[std::size(halfSides) - 1])) < enoughHits)
      return 0; // nothing near (most of the background)
    // The widest square about an empty cell that held no hit either.
    int emptyAround = 0;
    for (int h : halfSides) {
      read = around(r, c, h);
      const std::uint32_t count = in(read);
      if (own == 0 && count == 0) emptyAround = h;
      if (count < enoughHits) continue;
      if (own > 0) return count / read.area();
      if (const double d = sparsestQuarter(read, r, c); d > 0) {
        // A hole in the figure (the sea between two arms) is not sparse but empty: at
        // this density so wide an empty square would hardly ever come about.
        const double side = 2.0 * emptyAround + 1;
        return side * side * d <= plausiblyEmpty ? d : 0;
      }
    }
    return own > 0 ? in(read) / read.area() : 0;
  }
};

} // namespace

std::shared_ptr<Grid<depthCell>> estimatedFinishedCounts(const Grid<depthCell> &cells, double scale,
                                                         unsigned threads, std::uint32_t &hitMax) {
  const std::size_t rows = cells.rows(), columns = cells.columns();
  auto out = std::make_shared<Grid<depthCell>>();
  out->create(rows, columns);
  hitMax = 0;
  if (rows == 0) return out;
  bool shaded = false;
  for (std::size_t i = 0; i < rows * columns && !shaded; ++i) shaded = cells.data()[i].shade != 0;
  const summedTable hits =
      summed(cells, threads, [](depthCell c) { return std::uint32_t{c.hits}; });
  summedTable shades;
  if (shaded)
    shades = summed(cells, threads, [](depthCell c) { return std::uint32_t{c.hits} * c.shade; });
  const densityReader reader{hits, rows, columns};
  std::vector<std::uint32_t> stripeMax(std::max(threads, 1u), 0);
  const std::size_t blockRows = (rows + emptyBlock - 1) / emptyBlock;
  onRowStripes(blockRows, threads, [&](unsigned t, std::size_t first, std::size_t last) {
    std::uint32_t most = 0;
    auto put = [&](std::size_t r, std::size_t c, depthCell own, double density,
                   const square &read) {
      const double mean = density * scale;
      if (!(mean > 0)) return;
      const std::uint32_t count =
          mean < drawnBelow ? poissonCount(mean, uniformOf(r * columns + c))
                            : std::uint32_t(std::min(std::nearbyint(mean), double(UINT32_MAX)));
      if (count == 0) return;
      depthCell &cell = (*out)[r][c];
      cell.hits = count;
      if (own.hits > 0) {
        cell.shade = own.shade;
      } else if (shaded) {
        const std::uint64_t n = reader.in(read);
        const std::uint64_t sum = shades.square(read.r0, read.c0, read.r1, read.c1);
        cell.shade = std::uint8_t(std::min<std::uint64_t>((2 * sum + n) / (2 * n), 255));
      }
      most = std::max(most, count);
    };
    for (std::size_t b = first; b < last; ++b) {
      const std::size_t r0 = b * emptyBlock, r1 = std::min(rows, r0 + emptyBlock);
      for (std::size_t c0 = 0; c0 < columns; c0 += emptyBlock) {
        const std::size_t c1 = std::min(columns, c0 + emptyBlock);
        // The empty cells of a block share the density read about its first cell.
        bool emptyRead = false;
        double emptyDensity = 0;
        square emptySquare;
        for (std::size_t r = r0; r < r1; ++r)
          for (std::size_t c = c0; c < c1; ++c) {
            const depthCell own = cells[r][c];
            if (own.hits > 0) {
              square read;
              const double density = reader.at(r, c, own.hits, read);
              put(r, c, own, density, read);
              continue;
            }
            if (!emptyRead) {
              emptyDensity = reader.at(r0, c0, 0, emptySquare);
              emptyRead = true;
            }
            put(r, c, own, emptyDensity, emptySquare);
          }
      }
    }
    stripeMax[t] = most;
  });
  hitMax = *std::max_element(stripeMax.begin(), stripeMax.end());
  return out;
}

void matchFinishedDraw(const drawRequest &draw, drawBuffers &buffers, std::uint64_t drawn,
                       unsigned threads, bool countsShown) {
  if (!isProcedureIndex(draw.procedureIndex) || drawn == 0) return;
  const procedureDefinition &row = procedureAt(draw.procedureIndex);
  const std::uint64_t total = progressTotal(draw);
  const paintKind kind = paintKindOf(row.family);
  if (kind == paintKind::hitGrid) {
    if (!buffers.depthGrid || total <= drawn) return;
    std::uint32_t hitMax = 0;
    buffers.depthGrid =
        estimatedFinishedCounts(*buffers.depthGrid, double(total) / double(drawn), threads, hitMax);
    buffers.hitMax = hitMax;
  } else if (kind == paintKind::depthGrid && buffers.depthGrid) {
    if (countsShown && buffers.hitCounts && total > drawn) {
      // The counts beside the visits, for density colouring: estimated as a hit grid's.
      const Grid<std::uint32_t> &source = *buffers.hitCounts;
      Grid<depthCell> asCells;
      asCells.create(source.rows(), source.columns());
      for (std::size_t i = 0, n = source.rows() * source.columns(); i < n; ++i)
        asCells.data()[i].hits = source.data()[i];
      std::uint32_t most = 0;
      const auto estimated =
          estimatedFinishedCounts(asCells, double(total) / double(drawn), threads, most);
      auto counts = std::make_shared<Grid<std::uint32_t>>();
      counts->create(source.rows(), source.columns());
      for (std::size_t i = 0, n = source.rows() * source.columns(); i < n; ++i)
        counts->data()[i] = estimated->data()[i].hits;
      buffers.hitCounts = counts;
    }
    std::uint32_t latest = 0;
    const Grid<depthCell> &source = *buffers.depthGrid;
    const std::size_t count = source.rows() * source.columns();
    for (std::size_t i = 0; i < count; ++i)
      latest = std::max(latest, std::uint32_t{source.data()[i].hits}); // a copy: packed
    if (latest == 0 || total <= latest || total > UINT32_MAX) {
      if (latest > 0) buffers.maxValue = static_cast<float>(latest);
      return;
    }
    auto moved = std::make_shared<Grid<depthCell>>();
    moved->create(source.rows(), source.columns());
    const std::uint32_t later = static_cast<std::uint32_t>(total - latest);
    const std::uint32_t *visits =
        buffers.hitCounts && buffers.hitCounts->rows() * buffers.hitCounts->columns() == count
            ? buffers.hitCounts->data()
            : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
      depthCell cell = source.data()[i];
      if (cell.hits > 0) {
        if (visits && visits[i] < rareVisits) {
          // Seen this rarely, the cell was last visited far longer ago in the finished
          // draw than the short one can tell: an age drawn from the rate it was seen at.
          const double age = -std::log1p(-uniformOf(i)) * double(latest) / visits[i];
          cell.hits = static_cast<std::uint32_t>(std::max(1.0, double(total) - age));
        } else {
          cell.hits += later;
        }
      }
      moved->data()[i] = cell;
    }
    buffers.depthGrid = moved;
    buffers.maxValue = static_cast<float>(total);
  } else if (kind == paintKind::valueGrid && buffers.valueGrid &&
             row.fieldWith(fieldRole::startX) != 0) {
    // A planar orbit is no attractor: it grows outwards as it runs, so its colours tell
    // its history, which a shorter orbit does not have; its newest visit stands for the
    // finished draw's last point. (The torus's values are radii, its top the largest.)
    const Grid<float> &source = *buffers.valueGrid;
    float latest = 0;
    for (std::size_t i = 0, n = source.rows() * source.columns(); i < n; ++i)
      latest = std::max(latest, source.data()[i]);
    if (latest > 0) buffers.maxValue = latest;
  }
}

} // namespace kaleidra
