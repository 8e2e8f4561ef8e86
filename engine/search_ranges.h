// Where the attractor search looks for a procedure: which fields vary, between which
// bounds, and the number of points a found picture is drawn with. Each registry row
// declares its own (procedureDefinition::search) with the helpers below.
#pragma once

#include <array>

namespace kaleidra {

enum class searchFieldKind {
  real,    // uniform between low and high, written with `decimals` decimals
  integer, // a whole number from low to high
  code     // `codeLength` letters of `alphabet`
};

struct searchField {
  int field = 0; // 1 ... 9: x, y, a, ... g
  searchFieldKind kind = searchFieldKind::real;
  double low = 0, high = 0;
  int decimals = 3;
  const char *alphabet = nullptr;
  int codeLength = 0;
};

struct searchRanges {
  std::array<searchField, 7> fields{};
  int fieldCount = 0;           // 0: the procedure is not searched
  const char *points = nullptr; // the found configuration's number of points
  // Steps judged in full: a planar map's picture is its orbit from the start, so it is
  // judged over all its points; the others over a fixed stretch after their transient.
  long judgedSteps = 0;
  // The share of the 64 x 64 grid a kept orbit must fill, for a row whose attractors are
  // thin by nature (the Hénon map's curves); 0: the search criteria's share.
  double leastFill = 0;
  // A 3-D procedure's found pictures are seen from anywhere (0), or tilted by at most this
  // many radians from the row's own view (the icons, whose symmetry faces the viewer).
  double viewTilt = 0;
  // Found pictures zoomed by zoomLow ... zoomHigh times onto a part of the fitted
  // attractor (0: fitted whole): a thin attractor's leaves.
  double zoomLow = 0, zoomHigh = 0;
  // The share of the drawn picture's pixels a kept one must light, for a row whose
  // pictures are fine curves by nature; 0: the search criteria's share.
  double leastCoverage = 0;

  constexpr searchRanges filling(double share) const {
    searchRanges r = *this;
    r.leastFill = share;
    return r;
  }
  constexpr searchRanges covering(double share) const {
    searchRanges r = *this;
    r.leastCoverage = share;
    return r;
  }
  constexpr searchRanges tilted(double radians) const {
    searchRanges r = *this;
    r.viewTilt = radians;
    return r;
  }
  constexpr searchRanges zoomed(double low, double high, const char *pointsDrawn) const {
    searchRanges r = *this;
    r.zoomLow = low;
    r.zoomHigh = high;
    r.points = pointsDrawn;
    return r;
  }
  constexpr searchRanges drawnWith(const char *pointsDrawn) const {
    searchRanges r = *this;
    r.points = pointsDrawn;
    return r;
  }
};

// Field `field` uniform in [low, high], written with `decimals` decimals.
constexpr searchField vary(int field, double low, double high, int decimals = 3) {
  return {field, searchFieldKind::real, low, high, decimals, nullptr, 0};
}
// Field `field` a whole number from low to high.
constexpr searchField varyWhole(int field, int low, int high) {
  return {field, searchFieldKind::integer, double(low), double(high), 0, nullptr, 0};
}
// Field `field` a code of `length` letters of `alphabet`.
constexpr searchField varyCode(int field, const char *alphabet, int length) {
  return {field, searchFieldKind::code, 0, 0, 0, alphabet, length};
}

// The ranges of a row: the fields that vary, judged over `judgedSteps` steps, a found
// picture drawn with 100,000 points.
template <class... Fields> constexpr searchRanges searchOver(long judgedSteps, Fields... fields) {
  static_assert(sizeof...(Fields) >= 1 && sizeof...(Fields) <= 7, "1 ... 7 varying fields");
  return {{fields...}, static_cast<int>(sizeof...(Fields)), "100000", judgedSteps};
}

// Most rows are judged over 20,000 steps after their transient.
inline constexpr long judgedAfterTransient = 20000;

} // namespace kaleidra
