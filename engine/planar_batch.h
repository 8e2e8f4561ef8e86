// Cell writes of one batch of iterations, held back until the batch's FP flags are found
// clean, so that a batch that faulted can be replayed from its start without traces.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ProcUnit1.h"
#include "engine/errors.h"

namespace kaleidra {

// Iterations per batch: long enough that testing the flags costs nothing, short enough
// that the held writes stay in the first-level cache.
inline constexpr std::uint32_t batchLength = 256;

// The cells of valueGrid a driver created, addressed by row * columns + column. Writes go
// through here so that a buffer re-created by some other draw is never written.
class valueCells {
public:
  valueCells() : rows_(valueGrid.rows()), columns_(valueGrid.columns()) {}

  std::uint32_t index(float px, float py) const {
    return static_cast<std::uint32_t>(py) * static_cast<std::uint32_t>(columns_) +
           static_cast<std::uint32_t>(px);
  }

  // The drawing stops silently when the buffer is no longer the one it started with.
  float *cells() const {
    if (valueGrid.rows() != rows_ || valueGrid.columns() != columns_) [[unlikely]]
      throw AbortSignal();
    return valueGrid.data();
  }

private:
  std::size_t rows_, columns_;
};

// Writes of the fast path: collected, then committed in order (a later write to a cell
// overwrites an earlier one, as it would have directly).
class heldWrites {
public:
  void clear() { count_ = 0; }
  void write(std::uint32_t cell, float value) { held_[count_++] = {cell, value}; }
  void commit(const valueCells &grid) {
    if (count_ == 0) return;
    float *cells = grid.cells();
    for (std::uint32_t k = 0; k < count_; ++k) cells[held_[k].cell] = held_[k].value;
    count_ = 0;
  }

private:
  struct entry {
    std::uint32_t cell;
    float value;
  };
  entry held_[batchLength];
  std::uint32_t count_ = 0;
};

// Writes of a replay: straight into the buffer, each after its iteration passed its checks.
class directWrites {
public:
  explicit directWrites(const valueCells &grid) : grid_(grid) {}
  void write(std::uint32_t cell, float value) { grid_.cells()[cell] = value; }

private:
  const valueCells &grid_;
};

} // namespace kaleidra
