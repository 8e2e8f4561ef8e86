// The length of a batch of iterations whose FP flags are tested once, and the cells of the
// value grid a driver creates and fills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/draw_request.h"

namespace kaleidra {

// Iterations per batch: long enough that testing the flags costs nothing, short enough
// that a replay after a fault is quick.
inline constexpr std::uint32_t batchLength = 256;

// A driver's own value grid, addressed by row * columns + column. It is published in the
// outcome as soon as it exists, so a draw that stops early leaves what it wrote.
struct valueCells {
  float *cells;
  std::uint32_t columns;
  std::size_t size; // rows * columns

  // A new zeroed grid of the outcome's image size, in place of the one the outcome held.
  static valueCells createIn(drawOutcome &outcome) {
    auto grid = std::make_shared<Grid<float>>();
    outcome.buffers.valueGrid = grid;
    grid->create(outcome.geometry.imageHeight, outcome.geometry.imageWidth);
    return {grid->data(), outcome.geometry.imageWidth,
            std::size_t(outcome.geometry.imageHeight) * outcome.geometry.imageWidth};
  }

  std::uint32_t index(float px, float py) const {
    return static_cast<std::uint32_t>(py) * columns + static_cast<std::uint32_t>(px);
  }
};

} // namespace kaleidra
