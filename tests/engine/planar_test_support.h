// Shared set-up of the planar and torus driver tests: a small image, a fresh table, hooks
// that record what the draw shows, scripted step routines, and helpers to read the buffer.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra::test {

// What the progress hooks saw, and how many steps the scripted routines had made then.
struct progressLog {
  std::vector<std::string> labels;
  std::vector<long> stepsAtLabel;
  int events = 0;
};
inline progressLog progress;
inline long stepCalls = 0;

// Called from the events hook with the number of the event (1-based); may set drawState.
inline void (*onEvent)(int event) = nullptr;

inline void recordLabel(const std::string &text) {
  progress.labels.push_back(text);
  progress.stepsAtLabel.push_back(stepCalls);
}
inline void recordEvent() {
  ++progress.events;
  if (onEvent) onEvent(progress.events);
}

// A step that walks a list of points: from script[k] it goes to script[k + 1] (and stays
// on the last one). Pure in (x, y), so both passes see the same orbit.
inline std::vector<std::pair<long double, long double>> script;
inline void scriptedStep(long double &x, long double &y, long double &, long double, long double,
                         long double, long double) {
  ++stepCalls;
  for (std::size_t k = 0; k + 1 < script.size(); ++k)
    if (script[k].first == x && script[k].second == y) {
      x = script[k + 1].first;
      y = script[k + 1].second;
      return;
    }
}

// x counts the steps: (x, y) -> (x + 1, y).
inline void countingStep(long double &x, long double &, long double &, long double, long double,
                         long double, long double) {
  ++stepCalls;
  x += 1;
}

// The kind of a draw's failure, by the core's error types.
enum class outcome { none, conversion, overflow, zeroDivide, invalid, abort, iteration };

template <class F> outcome runDraw(F draw) {
  try {
    draw();
  } catch (const ConversionError &) {
    return outcome::conversion;
  } catch (const OverflowError &) {
    return outcome::overflow;
  } catch (const ZeroDivideError &) {
    return outcome::zeroDivide;
  } catch (const InvalidOpError &) {
    return outcome::invalid;
  } catch (const AbortSignal &) {
    return outcome::abort;
  } catch (const IterationError &) {
    return outcome::iteration;
  }
  return outcome::none;
}

// The kind a set of raised flags stands for, in the order overflow, zero division, invalid.
inline outcome faultOf(int flags) {
  if (flags & FE_OVERFLOW) return outcome::overflow;
  if (flags & FE_DIVBYZERO) return outcome::zeroDivide;
  if (flags & FE_INVALID) return outcome::invalid;
  return outcome::none;
}

inline std::vector<float> gridCells() {
  return std::vector<float>(valueGrid.data(),
                            valueGrid.data() + valueGrid.rows() * valueGrid.columns());
}

class DriverTest : public ::testing::Test {
protected:
  void SetUp() override {
    setDefaultParameters(0);
    imageWidth = imageHeight = 40;
    imageScale = 0;
    xOffset = yOffset = 0;
    autoResize = autoCenter = true;
    maxValue = 0;
    drawState = drawStateKind::yes;
    autoRedrawInForce = false;
    progress = {};
    stepCalls = 0;
    onEvent = nullptr;
    script.clear();
    setProgressHooks(recordLabel, recordEvent);
  }
  void TearDown() override {
    setProgressHooks(nullptr, nullptr);
    drawState = drawStateKind::no;
    currentInputs = {};
    onEvent = nullptr;
  }

  // Selects a row and fills the draw inputs from it, as the window would.
  void select(std::uint8_t index) {
    selectProcedure(index);
    currentInputs = {};
    for (int k = 1; k <= 9; ++k) currentInputs.params[k - 1] = procedureTable[index].param(k);
    currentInputs.points = procedureTable[index].points;
  }

  // A planar row whose step is replaced by a test routine.
  void selectWithStep(stepRoutine step) {
    select(3);
    currentStep = step;
  }
};

} // namespace kaleidra::test
