// Shared set-up of the planar and torus driver tests: a small image, a fresh table, a
// progress sink that records what the draw shows, scripted maps, and helpers to read the
// outcome's buffer.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/draw_request.h"
#include "engine/planar_draw.h"
#include "engine/procedure_registry.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"

namespace kaleidra::test {

// What the progress sink saw, and how many steps the scripted maps had made then.
struct progressLog {
  std::vector<std::string> labels;
  std::vector<long> stepsAtLabel;
};
inline progressLog progress;
inline long stepCalls = 0;

// Called from the sink with the number of the report (1-based); may cancel the draw.
inline std::function<void(int report)> onReport;

struct recordingSink : progressSink {
  void progress(std::uint32_t count) override {
    test::progress.labels.push_back(formatNumber("0,", count));
    test::progress.stepsAtLabel.push_back(stepCalls);
    if (onReport) onReport(int(test::progress.labels.size()));
  }
};

// A map that walks a list of points: from script[k] it goes to script[k + 1] (and stays
// on the last one). Pure in (x, y), so both passes see the same orbit.
inline std::vector<std::pair<long double, long double>> script;
struct scriptedMap {
  static scriptedMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  void step(long double &x, long double &y, const planarCoefficients &, Check check) const {
    ++stepCalls;
    for (std::size_t k = 0; k + 1 < script.size(); ++k)
      if (script[k].first == x && script[k].second == y) {
        x = script[k + 1].first;
        y = script[k + 1].second;
        break;
      }
    check(x, y);
  }
};

// x counts the steps: (x, y) -> (x + 1, y).
struct countingMap {
  static countingMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  void step(long double &x, long double &, const planarCoefficients &, Check check) const {
    ++stepCalls;
    x += 1;
    check(x);
  }
};

// The kind of a draw's failure, by the core's error types.
enum class outcomeKind { none, conversion, overflow, zeroDivide, invalid, abort, iteration };

template <class F> outcomeKind runDraw(F draw) {
  try {
    draw();
  } catch (const ConversionError &) {
    return outcomeKind::conversion;
  } catch (const OverflowError &) {
    return outcomeKind::overflow;
  } catch (const ZeroDivideError &) {
    return outcomeKind::zeroDivide;
  } catch (const InvalidOpError &) {
    return outcomeKind::invalid;
  } catch (const AbortSignal &) {
    return outcomeKind::abort;
  } catch (const IterationError &) {
    return outcomeKind::iteration;
  }
  return outcomeKind::none;
}

// The kind a set of raised flags stands for, in the order overflow, zero division, invalid.
inline outcomeKind faultOf(int flags) {
  if (flags & FE_OVERFLOW) return outcomeKind::overflow;
  if (flags & FE_DIVBYZERO) return outcomeKind::zeroDivide;
  if (flags & FE_INVALID) return outcomeKind::invalid;
  return outcomeKind::none;
}

class DriverTest : public ::testing::Test {
protected:
  void SetUp() override {
    setDefaultParameters(table, 0);
    request = {};
    request.geometry.imageWidth = request.geometry.imageHeight = 40;
    outcome = {};
    cancel = false;
    progress = {};
    stepCalls = 0;
    onReport = nullptr;
    script.clear();
  }
  void TearDown() override { onReport = nullptr; }

  // Selects a row and fills the request from it, as the document would.
  void select(int index) {
    request.procedureIndex = index;
    request.params = table[std::size_t(index)].params;
    request.points = table[std::size_t(index)].points;
    request.rotation = table[std::size_t(index)].rotation;
    request.doNotRotate = false;
  }

  // The outcome a caller starts a draw with: the last buffers, the request's geometry.
  void startOutcome() { outcome = {outcome.buffers, request.geometry, {}}; }

  // A draw of the selected row, or of the planar driver with the formula of Map.
  outcomeKind draw() {
    startOutcome();
    return runDraw([&] { runDriver(request, outcome, context()); });
  }
  template <class Map> outcomeKind drawWith() {
    startOutcome();
    return runDraw([&] { planarDriverOf<Map>(request, outcome, context()); });
  }

  drawContext context() { return {&cancel, &sink}; }

  std::vector<float> gridCells() const {
    const Grid<float> *g = outcome.buffers.valueGrid.get();
    if (!g) return {};
    return std::vector<float>(g->data(), g->data() + g->rows() * g->columns());
  }
  const Grid<float> &grid() const { return *outcome.buffers.valueGrid; }

  procedureTable table;
  drawRequest request;
  drawOutcome outcome;
  std::atomic<bool> cancel{false};
  recordingSink sink;
};

} // namespace kaleidra::test
