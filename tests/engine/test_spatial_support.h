// A small fixture for the spatial driver tests: a 64 x 64 image, a request for one row with
// the given parameters, the outcome it fills, and a few views of its depth grid.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/draw_request.h"
#include "engine/procedure_registry.h"

namespace kaleidra::testing {

class SpatialDrawTest : public ::testing::Test {
protected:
  void SetUp() override {
    request = {};
    request.geometry.imageWidth = request.geometry.imageHeight = 64;
    request.geometry.imageScale = request.geometry.xOffset = request.geometry.yOffset = 0;
    outcome = {};
    cancel = false;
  }

  // A request for row `index` with these parameters and points.
  void useRow(int index, std::initializer_list<std::string> params, const std::string &points) {
    request.procedureIndex = index;
    request.params = {};
    std::size_t k = 0;
    for (const std::string &p : params) request.params[k++] = p;
    request.points = points;
  }

  // The outcome a caller starts a draw with: the last buffers, the request's geometry.
  void startOutcome() { outcome = {outcome.buffers, request.geometry, {}}; }

  // Runs the request's driver into an outcome that starts from the last buffers.
  void draw(progressSink *sink = nullptr) {
    startOutcome();
    runDriver(request, outcome, drawContext{&cancel, sink});
  }

  const Grid<depthCell> &depthGrid() const { return *outcome.buffers.depthGrid; }

  std::vector<depthCell> cells() const {
    const depthCell *p = depthGrid().data();
    return std::vector<depthCell>(p, p + depthGrid().rows() * depthGrid().columns());
  }

  std::uint64_t totalHits() const {
    std::uint64_t sum = 0;
    for (const depthCell &c : cells()) sum += c.hits;
    return sum;
  }

  std::size_t filledCells() const {
    std::size_t n = 0;
    for (const depthCell &c : cells()) n += c.hits != 0;
    return n;
  }

  drawRequest request;
  drawOutcome outcome;
  std::atomic<bool> cancel{false};
};

// Cancels the draw at the first report it receives.
struct cancellingSink : progressSink {
  std::atomic<bool> *cancel;
  explicit cancellingSink(std::atomic<bool> &flag) : cancel(&flag) {}
  void progress(std::uint32_t) override { *cancel = true; }
};

} // namespace kaleidra::testing

namespace kaleidra {
inline bool operator==(const depthCell &a, const depthCell &b) {
  return a.hits == b.hits && a.shade == b.shade;
}
} // namespace kaleidra
