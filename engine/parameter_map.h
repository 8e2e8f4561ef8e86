// The parameter map (the Lyapunov diagrams of the literature): the largest Lyapunov
// exponent of one configuration over a rectangle of two of its coefficients, each point
// measured as the attractor search measures a configuration, on every core, coarse points
// first and finer ones after, so that a picture can be shown while the map fills.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/orbit_measures.h"
#include "engine/procedure_registry.h"

namespace kaleidra {

// The fields of a row a map can vary: its real coefficients. None when the row has no
// model to measure it.
std::vector<int> mappableFields(const procedureDefinition &row);
// The mappable field a user names: its label without " =" ("a", "alpha"), or its key in
// configuration files ("a" ... "g"), ignoring case; 0 for none.
int mapFieldNamed(const procedureDefinition &row, std::string_view name);
// The range a map of `field` starts with: the search's range where the row's search
// varies the field, else around the value `text` (0 when it is no number).
struct mapRange {
  double low = 0, high = 0;
};
mapRange defaultMapRange(const procedureDefinition &row, int field, const std::string &text);

// What a point of the map says of its orbit.
enum class mapRegion : std::uint8_t {
  notMeasured, // not reached yet (or the procedure has no model)
  periodic,    // the exponent is not positive: a fixed point, a cycle or a torus
  chaotic,     // a positive exponent
  unbounded,   // the orbit runs off
  invalid      // the coefficients are ones the draw refuses
};

struct parameterMapRequest {
  int procedureIndex = 0;
  // The configuration mapped: fields fieldA and fieldB take each point's values.
  std::array<std::string, 9> params;
  std::string points;
  // 1 ... 9. A runs across, lowA at the left edge to highA at the right; B up, lowB at the
  // bottom edge to highB at the top.
  int fieldA = 0, fieldB = 0;
  double lowA = 0, highA = 0, lowB = 0, highB = 0;
  int width = 256, height = 256;
  int threads = 0;   // 0: every core
  long steps = 1000; // steps measured at each point after the model's transient
};

// The coefficients' texts at a cell's centre, with one decimal more than the cells'
// spacing needs: what the cell is measured with, and what a click on it adopts.
struct mapPoint {
  std::string a, b;
};
mapPoint mapPointAt(const parameterMapRequest &request, int column, int row);
// The parameters of the configuration at a cell.
std::array<std::string, 9> mapParamsAt(const parameterMapRequest &request, int column, int row);

struct parameterMap {
  int width = 0, height = 0;
  std::vector<float> exponent;        // per cell, rows top to bottom
  std::vector<mapRegion> region;      // per cell
  std::vector<std::uint8_t> measured; // per cell: measured itself (not filled from a neighbour)
  int passesDone = 0, passCount = 0;  // passes of the coarse-to-fine order
  bool complete() const { return passCount > 0 && passesDone == passCount; }
  std::size_t at(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(column);
  }
};

// The region of a measurement.
mapRegion regionOf(const orbitMeasures &m);

// The cells' spacing of the coarsest pass: every 16th cell in both directions, then every
// 8th, ... down to every cell; each pass fills the cells it leaves from the nearest cell
// measured above and to the left, so that every pass gives a whole picture.
inline constexpr int coarsestSpacing = 16;

// Measures the map. After each pass `passDone` (when given) sees the map so far, on the
// calling thread. Stops early, returning what it has, when `cancel` is set. Throws
// std::invalid_argument for a request that is no map (a field out of 1 ... 9, the same
// field twice, an empty or non-finite range, a size below 1).
parameterMap computeParameterMap(const parameterMapRequest &request,
                                 const std::atomic<bool> *cancel = nullptr,
                                 const std::function<void(const parameterMap &)> &passDone = {});

} // namespace kaleidra
