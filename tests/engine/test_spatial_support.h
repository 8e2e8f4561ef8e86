// A small fixture for the spatial driver tests: a 64 x 64 image, a running draw, one table
// row made current with the given name and step, and a few views of depthGrid.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/ProcUnit1.h"

namespace kaleidra::testing {

class SpatialDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    imageWidth = imageHeight = 64;
    imageScale = xOffset = yOffset = 0;
    autoResize = autoCenter = true;
    oversample = false;
    autoRedrawInForce = false;
    setProgressHooks(nullptr, nullptr);
    drawState = drawStateKind::yes;
    currentInputs = drawInputs{};
  }
  void TearDown() override {
    drawState = drawStateKind::no;
    setProgressHooks(nullptr, nullptr);
  }

  // Makes `index` the current row with this name, driver and step, and sets the inputs.
  void useRow(std::uint8_t index, const std::string &name, driverRoutine driver, stepRoutine step,
              std::initializer_list<std::string> params, const std::string &points) {
    procedureID &row = procedureTable[index];
    row.name = name;
    row.driver = driver;
    row.step = step;
    selectProcedure(index);
    currentInputs.params = {};
    int k = 0;
    for (const std::string &p : params) currentInputs.params[k++] = p;
    currentInputs.points = points;
  }

  static std::vector<depthCell> cells() {
    const depthCell *p = depthGrid.data();
    return std::vector<depthCell>(p, p + depthGrid.rows() * depthGrid.columns());
  }

  static std::uint64_t totalHits() {
    std::uint64_t sum = 0;
    for (const depthCell &c : cells()) sum += c.hits;
    return sum;
  }

  static std::size_t filledCells() {
    std::size_t n = 0;
    for (const depthCell &c : cells()) n += c.hits != 0;
    return n;
  }
};

} // namespace kaleidra::testing

namespace kaleidra {
inline bool operator==(const depthCell &a, const depthCell &b) {
  return a.hits == b.hits && a.shade == b.shade;
}
} // namespace kaleidra
