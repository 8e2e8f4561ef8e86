// The length of a batch of iterations whose FP flags are tested once, and the cells of the
// value grid a driver creates and fills.
#pragma once

#include <atomic>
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

  // Keeps the larger of the cell and v, from any thread: with positive values only, every
  // thread that writes a cell leaves the largest value of all, as the last of serial
  // writes in increasing order would.
  void keepLatest(std::uint32_t i, float v) const {
    std::atomic_ref<float> ref(cells[i]);
    float seen = ref.load(std::memory_order_relaxed);
    while (v > seen && !ref.compare_exchange_weak(seen, v, std::memory_order_relaxed)) {
    }
  }

  std::uint32_t index(float px, float py) const {
    return static_cast<std::uint32_t>(py) * columns + static_cast<std::uint32_t>(px);
  }
};

} // namespace kaleidra
