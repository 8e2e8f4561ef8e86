// The cells a draft counts its points in before they become the picture's buffers: a grid
// of its own for each thread while all of them fit a memory cap, merged once at the end;
// past the cap (poster sizes) threads share grids and write them atomically. Every cell
// kind combines by maximum and sum, so the merged cells are the same at any thread count.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/grid.h"

namespace kaleidra::draft {

// The bytes all private grids of one draft may take together.
inline constexpr std::uint64_t privateBinBytes = std::uint64_t(1) << 30;

// Planar maps and the torus: the largest iteration (or orbit parameter's bits, which order
// as the non-negative floats they are) and the count.
struct lastAndHits {
  std::uint32_t last, hits;

  void put(std::uint32_t i) {
    last = std::max(last, i);
    ++hits;
  }
  void putShared(std::uint32_t i) {
    std::atomic_ref<std::uint32_t> ref(last);
    std::uint32_t seen = ref.load(std::memory_order_relaxed);
    while (i > seen && !ref.compare_exchange_weak(seen, i, std::memory_order_relaxed)) {
    }
    std::atomic_ref<std::uint32_t>(hits).fetch_add(1, std::memory_order_relaxed);
  }
  void join(const lastAndHits &o) {
    last = std::max(last, o.last);
    hits += o.hits;
  }
};

// Flows: the last visit with its shade in one word (iteration << 8 | shade, so that the
// largest is kept whole) and the count.
struct visitAndHits {
  std::uint64_t visit;
  std::uint32_t hits, unused;

  void put(std::uint64_t v) {
    visit = std::max(visit, v);
    ++hits;
  }
  void putShared(std::uint64_t v) {
    std::atomic_ref<std::uint64_t> ref(visit);
    std::uint64_t seen = ref.load(std::memory_order_relaxed);
    while (v > seen && !ref.compare_exchange_weak(seen, v, std::memory_order_relaxed)) {
    }
    std::atomic_ref<std::uint32_t>(hits).fetch_add(1, std::memory_order_relaxed);
  }
  void join(const visitAndHits &o) {
    visit = std::max(visit, o.visit);
    hits += o.hits;
  }
};

// Hit-count rows: the count and the sum of the shades (wide: a cell of a long draw may
// take billions of shades).
struct hitsAndShades {
  std::uint32_t hits, unused;
  std::uint64_t shadeSum;

  void put(std::uint8_t shade) {
    ++hits;
    shadeSum += shade;
  }
  void putShared(std::uint8_t shade) {
    std::atomic_ref<std::uint32_t>(hits).fetch_add(1, std::memory_order_relaxed);
    std::atomic_ref<std::uint64_t>(shadeSum).fetch_add(shade, std::memory_order_relaxed);
  }
  void join(const hitsAndShades &o) {
    hits += o.hits;
    shadeSum += o.shadeSum;
  }
};

// How many grids `threads` threads get for `cells` cells of `cellBytes` each.
inline unsigned binGridCount(std::uint64_t cells, std::size_t cellBytes, unsigned threads) {
  const std::uint64_t one = std::max<std::uint64_t>(cells * cellBytes, 1);
  return unsigned(std::clamp<std::uint64_t>(privateBinBytes / one, 1, std::max(threads, 1u)));
}

template <class Cell> class binGrids {
public:
  binGrids(std::size_t rows, std::size_t columns, unsigned threads)
      : rows_(rows), columns_(columns), threads_(std::max(threads, 1u)),
        grids_(binGridCount(std::uint64_t(rows) * columns, sizeof(Cell), threads_)) {
    // calloc'd pages are zeroed on first touch, by the thread that bins into them.
    for (Grid<Cell> &g : grids_) g.create(rows, columns);
  }

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  // Whether the threads share grids, and so must write atomically.
  bool shared() const { return threads_ > grids_.size(); }
  Cell *of(unsigned thread) { return grids_[thread % grids_.size()].data(); }

  // Joins every grid into the first, cells [begin, end) (one stripe of rows per thread).
  const Cell *joined(std::size_t begin, std::size_t end) {
    Cell *into = grids_[0].data();
    for (std::size_t g = 1; g < grids_.size(); ++g) {
      const Cell *from = grids_[g].data();
      for (std::size_t i = begin; i < end; ++i) into[i].join(from[i]);
    }
    return into;
  }

private:
  std::size_t rows_, columns_;
  unsigned threads_;
  std::vector<Grid<Cell>> grids_;
};

} // namespace kaleidra::draft
