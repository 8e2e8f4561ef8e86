// How a plotted point of a spatial draw lands in its depth grid: its depth shade, and the two
// ways a cell keeps its points (the last visit for the flows, hit counts with a rounded
// running mean of the shades for the maps and icons).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/draw_request.h"

namespace kaleidra {

// (zMax - pz) / (zMax - zMin) x 255, rounded half to even: 0 nearest, 255 farthest. A point
// outside the measured depth range is clamped to 0 ... 255. A zero range divides by zero
// (0/0 when the point itself lies at zMax), which the caller's check() reports.
template <class Check>
inline std::uint8_t depthShade(float pz, long double zMax, long double depthRange, Check check) {
  long double v = (zMax - pz) / depthRange;
  check();
  v = v * 255;
  if (!(v >= 0)) v = 0; // also whatever an unchecked fault left
  if (v > 255) v = 255;
  return static_cast<std::uint8_t>(std::llrint(v));
}

// Round((shade (h - 1) + s) / h), halves to even, in integers: the quotient of two integers
// below 2^41 is never close enough to a half for extended rounding to move it.
inline std::uint8_t runningMeanShade(std::uint8_t shade, std::uint32_t h, std::uint8_t s) {
  // The mean of equal shades is that shade (every point of a map of the plane is 0): the
  // division is the dearest part of a point.
  if (shade == s) return s;
  const std::uint64_t a = std::uint64_t(shade) * (h - 1) + s;
  std::uint64_t q = a / h;
  const std::uint64_t twice = 2 * (a % h);
  if (twice > h || (twice == h && (q & 1))) ++q;
  return static_cast<std::uint8_t>(q);
}

// One more point in a hit-count cell; hitMax follows at once, so it holds the count reached
// so far whenever the draw stops.
inline void countHit(depthCell &cell, std::uint8_t s, std::uint32_t &hitMax) {
  const std::uint32_t h = cell.hits + 1;
  if (h > hitMax) hitMax = h;
  cell.hits = h;
  cell.shade = runningMeanShade(cell.shade, h, s);
}

// A driver's own depth grid, published in the outcome as soon as it exists, so a draw
// that stops early leaves what it wrote.
class spatialCells {
public:
  // A new zeroed grid of k times the outcome's image size, in place of the one the outcome
  // held (also when the memory is not there: the old cells are gone either way).
  explicit spatialCells(drawOutcome &outcome, unsigned k = 1) {
    auto grid = std::make_shared<Grid<depthCell>>();
    outcome.buffers.depthGrid = grid;
    outcome.buffers.hitCounts.reset(); // the hit-count rows count in the grid itself
    grid->create(std::size_t(k) * outcome.geometry.imageHeight,
                 std::size_t(k) * outcome.geometry.imageWidth);
    cells_ = grid->data();
  }

  // A hint only.
  void prefetch(std::size_t index) const { __builtin_prefetch(cells_ + index, 1); }

  depthCell &at(std::size_t index) const { return cells_[index]; }

private:
  depthCell *cells_;
};

// Flows: the number of the last iteration that landed in the cell and its shade, and how
// many landed there when the request keeps hit counts.
struct lastVisitCells : spatialCells {
  lastVisitCells(drawOutcome &outcome, bool keepsHitCounts) : spatialCells(outcome) {
    if (keepsHitCounts) {
      auto counts = std::make_shared<Grid<std::uint32_t>>();
      outcome.buffers.hitCounts = counts;
      counts->create(outcome.buffers.depthGrid->rows(), outcome.buffers.depthGrid->columns());
      hits_ = counts->data();
    }
  }
  void put(std::size_t index, std::uint32_t i, std::uint8_t s) const {
    depthCell &cell = at(index);
    cell.hits = i;
    cell.shade = s;
    if (hits_) ++hits_[index];
  }

private:
  std::uint32_t *hits_ = nullptr;
};

// Maps and icons: how many points landed in the cell and the mean of their shades, with
// the outcome's hitMax counted along.
struct hitCountCells : spatialCells {
  hitCountCells(drawOutcome &outcome, unsigned k)
      : spatialCells(outcome, k), hitMax_(&outcome.buffers.hitMax) {}
  void put(std::size_t index, std::uint32_t, std::uint8_t s) const {
    countHit(at(index), s, *hitMax_);
  }

private:
  std::uint32_t *hitMax_;
};

} // namespace kaleidra
