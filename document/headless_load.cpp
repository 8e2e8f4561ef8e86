// The load sequence and the handlers of the controls it sets, without widgets.
#include "document/headless_load.h"

#include "engine/ProcUnit1.h"
#include "document/configuration_apply.h"
#include "files/window_names.h"
#include "render/hit_histogram.h"

namespace kaleidra {

// Loads a configuration record and selects its equation, working on plain control values and the
// engine's global state. loadConfigurationHeadless ends in selectEquationHeadless; fillDrawInputs
// then copies the current row and the controls into currentInputs, so it has to run after a
// selection. The two box handlers call each other, but this one only when ticking and the other
// only when clearing, so the calls cannot go round in circles.
void setAutoResizeBox(headlessControls &controls, bool checked) {
  if (controls.autoResizeBox == checked) return;
  controls.autoResizeBox = checked;
  autoResize = checked;
  if (checked) {
    setAutoCenterBox(controls, true);
    // Set here too, because the call above returns early when the box is already ticked.
    autoCenter = true;
  }
}

void setAutoCenterBox(headlessControls &controls, bool checked) {
  if (controls.autoCenterBox == checked) return;
  controls.autoCenterBox = checked;
  autoCenter = checked;
  if (!checked) {
    setAutoResizeBox(controls, false);
    autoResize = false;
  }
}

void loadConfigurationHeadless(const configuration &record, bool settingsFile,
                               headlessControls &controls) {
  // Comes first because a refused palette raises, and nothing else has changed by then.
  applyConfiguredPalette(record);
  applyRowValues(record);
  const procedureID &row = procedureTable[static_cast<std::size_t>(record.procedureIndex)];
  controls.colorCycles = record.colorCycles;
  controls.startPosition = startPositionFromFigure(record.startPosition.value);
  controls.stretch = record.stretch;
  setAutoResizeBox(controls, record.autoResize);
  // After the resize box, so that "auto center" decides: a record with resize on and centre off
  // ends with both off.
  setAutoCenterBox(controls, record.autoCenter);
  controls.oversampleEnabled = controls.histogramEnabled = row.hitCounts;
  if (controls.oversampleEnabled) controls.oversampleBox = record.oversample;
  if (controls.histogramEnabled) controls.histogramBox = record.histogram;
  if (settingsFile) controls.doNotRotate = record.doNotRotate;
  applyImageWidth(record);
  applyViewGeometry(record);
  controls.points = row.points;
  selectEquationHeadless(static_cast<std::uint8_t>(record.procedureIndex), controls);
}

void selectEquationHeadless(std::uint8_t index, headlessControls &controls) {
  selectProcedure(index);
  const procedureID &row = procedureTable[index];
  controls.points = row.points;
  controls.oversampleEnabled = controls.histogramEnabled = row.hitCounts;
  showHitLabels(0, 0);
  // The box keeps its tick while disabled, so a row that counts no hits must mask it here.
  oversample = controls.oversampleEnabled && controls.oversampleBox;
  autoResize = controls.autoResizeBox;
  autoCenter = controls.autoCenterBox;
}

void fillDrawInputs(const headlessControls &controls) {
  const procedureID &row = procedureTable[currentIndex];
  // A frameClass outside 1 ... 9 gives no edits, and the check keeps it from indexing the table.
  // With 4 edits, params[0] to params[3] are filled and the other five emptied, so no text of an
  // earlier row lingers.
  int edits = row.frameClass >= 1 && row.frameClass <= 9 ? frameEditCounts[row.frameClass] : 0;
  for (int k = 1; k <= 9; ++k)
    currentInputs.params[k - 1] = k <= edits ? row.param(k) : std::string();
  currentInputs.points = controls.points;
  currentInputs.colorCycles = controls.colorCycles;
  currentInputs.startPosition = controls.startPosition;
  currentInputs.stretch = controls.stretch;
  currentInputs.doNotRotate = controls.doNotRotate;
  histogramEqualization = controls.histogramBox;
}

} // namespace kaleidra
