// Where the attractor search looks, per procedure: which fields vary, between which
// bounds, and the number of points a found picture is drawn with.
#pragma once

#include <array>
#include <span>
#include <string>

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
  const char *name; // the registry row's `name`
  std::array<searchField, 7> fields;
  int fieldCount;
  const char *points; // the found configuration's number of points
  // Steps judged in full: a planar map's picture is its orbit from the start, so it is
  // judged over all its points; the others over a fixed stretch after their transient.
  long judgedSteps;
};

// The ranges of the procedure named so, or nullptr: it is not searched (the KAM torus, a
// family of orbits rather than one attractor, is not).
const searchRanges *searchRangesFor(const std::string &procedureName);

std::span<const searchRanges> allSearchRanges();

} // namespace kaleidra
