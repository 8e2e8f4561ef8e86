// The length of a batch of iterations whose FP flags are tested once, and the cells of
// valueGrid as a driver created them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "engine/geometry.h"

namespace kaleidra {

// Iterations per batch: long enough that testing the flags costs nothing, short enough
// that a replay after a fault is quick.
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

  // A plot pass places points by `m`. An image resized while events ran would put them
  // outside these cells, so the drawing stops silently, as it does for a re-created buffer
  // (a mapping without cells writes nothing).
  void checkMapping(const imageMapping &m) const {
    if (m.width == 0 || m.height == 0) return;
    if (m.width != float(columns_) || m.height != float(rows_)) [[unlikely]]
      throw AbortSignal();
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

} // namespace kaleidra
