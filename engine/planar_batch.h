// The length of a batch of iterations whose FP flags are tested once, and the cells of the
// value grid a driver creates and fills.
#pragma once

#include <algorithm>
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
  std::size_t size;              // rows * columns
  std::uint32_t *hits = nullptr; // the hit counts, when the request keeps them

  // A new zeroed grid of the outcome's image size, in place of the one the outcome held,
  // with its hit counts when the request keeps them (the outcome's old ones go either way).
  static valueCells createIn(drawOutcome &outcome, bool keepsHitCounts = false) {
    auto grid = std::make_shared<Grid<float>>();
    outcome.buffers.valueGrid = grid;
    outcome.buffers.hitCounts.reset();
    grid->create(outcome.geometry.imageHeight, outcome.geometry.imageWidth);
    valueCells made{grid->data(), outcome.geometry.imageWidth,
                    std::size_t(outcome.geometry.imageHeight) * outcome.geometry.imageWidth};
    if (keepsHitCounts) {
      auto counts = std::make_shared<Grid<std::uint32_t>>();
      outcome.buffers.hitCounts = counts;
      counts->create(outcome.geometry.imageHeight, outcome.geometry.imageWidth);
      made.hits = counts->data();
    }
    return made;
  }

  // The serial write: the value, and one more hit.
  void put(std::uint32_t i, float v) const {
    cells[i] = v;
    if (hits) ++hits[i];
  }

  // Keeps the larger of the cell and v, from any thread: with positive values only, every
  // thread that writes a cell leaves the largest value of all, as the last of serial
  // writes in increasing order would.
  void keepLatest(std::uint32_t i, float v) const {
    std::atomic_ref<float> ref(cells[i]);
    float seen = ref.load(std::memory_order_relaxed);
    while (v > seen && !ref.compare_exchange_weak(seen, v, std::memory_order_relaxed)) {
    }
    if (hits) std::atomic_ref<std::uint32_t>(hits[i]).fetch_add(1, std::memory_order_relaxed);
  }

  // Back to empty (a parallel pass that must be run again serially).
  void clear() const {
    std::fill_n(cells, size, 0.0f);
    if (hits) std::fill_n(hits, size, 0u);
  }

  std::uint32_t index(float px, float py) const {
    return static_cast<std::uint32_t>(py) * columns + static_cast<std::uint32_t>(px);
  }
};

} // namespace kaleidra
