// Definitions of the engine's program-wide state, the draw state and progress reporting.
#include <cfenv>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

// Holds the engine's state as plain globals: the procedure table, the chosen row, and the buffers,
// geometry and inputs of a draw. selectProcedure copies parts of a table row into the current*
// variables, so a later change to that row shows there only once it is selected again. Progress
// and hit labels leave through hooks that start null, and a null hook is skipped.
std::array<procedureID, procedureCount + 1> procedureTable;
std::uint8_t currentIndex = 0;
std::string currentName;
driverRoutine currentDriver = nullptr;
stepRoutine currentStep = nullptr;
animateAction currentAnimate = animateAction::none;

Grid<float> valueGrid;
Grid<depthCell> depthGrid;
float maxValue = 0;
std::uint32_t hitMax = 0;
std::uint8_t oversampleFactor = 1;

std::uint16_t imageWidth = 400, imageHeight = 400;
float imageScale = 0, xOffset = 0, yOffset = 0;
bool autoResize = true, autoCenter = true, oversample = false;

drawInputs currentInputs;

drawStateKind drawState = drawStateKind::no;
bool autoRedrawInForce = false;

namespace {
progressLabelHook labelHook = nullptr;
processEventsHook eventsHook = nullptr;
hitLabelsHook hitHook = nullptr;
} // namespace

// k counts from 1 and must stay within 1 to 9: param(1) is x, param(3) is fields[2], which is a,
// and param(9) is g.
std::string &procedureID::param(int k) {
  std::string *fields[] = {&x, &y, &a, &b, &c, &d, &e, &f, &g};
  return *fields[k - 1];
}

const std::string &procedureID::param(int k) const {
  // Casting const away is sound because the other overload only picks a reference and writes
  // nothing; the result is const again.
  return const_cast<procedureID *>(this)->param(k);
}

void selectProcedure(std::uint8_t index) {
  if (index < 1 || index > procedureCount) return; // not a row: nothing changes
  currentIndex = index;
  const procedureID &row = procedureTable[index];
  currentName = row.name;
  currentDriver = row.driver;
  currentStep = row.step;
  currentAnimate = row.animate;
}

void setProgressHooks(progressLabelHook label, processEventsHook events) {
  labelHook = label;
  eventsHook = events;
}

void throwAbort() { throw AbortSignal(); }

void reportProgressSlow(std::uint32_t count) {
  // Handlers that run here must neither see nor leave behind the draw's FP flags.
  FpFlagsGuard guard;
  if (labelHook) labelHook(formatNumber("0,", count));
  if (eventsHook) eventsHook();
}

void setHitLabelsHook(hitLabelsHook hook) { hitHook = hook; }

void showHitLabels(std::uint32_t hitMaxValue, std::uint32_t median) {
  if (hitHook) hitHook(hitMaxValue, median);
}

} // namespace kaleidra
