// A two-dimensional buffer of trivially copyable cells, indexed [row][column] with row 0
// at the top. Zeroed storage comes from calloc, so a large fresh grid costs no writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace kaleidra {

template <class T> class Grid {
  static_assert(std::is_trivially_copyable_v<T>);

public:
  Grid() = default;

  // Releases the old cells and creates rows x columns zero cells; std::bad_alloc when the
  // memory is not there (the old cells are gone either way).
  void create(std::size_t rows, std::size_t columns) {
    release();
    if (rows == 0 || columns == 0) return;
    if (columns > SIZE_MAX / sizeof(T) / rows) throw std::bad_alloc();
    void *p = std::calloc(rows * columns, sizeof(T));
    if (!p) throw std::bad_alloc();
    cells_.reset(static_cast<T *>(p));
    rows_ = rows;
    columns_ = columns;
  }

  void release() {
    cells_.reset();
    rows_ = columns_ = 0;
  }

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }

  T *operator[](std::size_t row) { return cells_.get() + row * columns_; }
  const T *operator[](std::size_t row) const { return cells_.get() + row * columns_; }
  T *data() { return cells_.get(); }
  const T *data() const { return cells_.get(); }

private:
  struct Free {
    void operator()(T *p) const { std::free(p); }
  };
  std::unique_ptr<T, Free> cells_;
  std::size_t rows_ = 0, columns_ = 0;
};

} // namespace kaleidra
