// Loading and selecting an equation without a window: the controls that loading sets,
// held as plain state, with the behaviour of their handlers. kaleidra-render draws from it.
#pragma once

#include <cstdint>
#include <string>

#include "files/config_model.h"

namespace kaleidra {

// The window's controls a load and a draw read, at their values when the program starts.
struct headlessControls {
  std::string colorCycles = "1.0";                       // CustomSpinEdit1 "color cycles:"
  int startPosition = 0;                                 // TrackBar2, 0 ... startPositionMax
  std::string stretch = "0.0";                           // CustomSpinEdit2 "stretch:"
  bool autoResizeBox = true;                             // CheckBox2 "auto resize"
  bool autoCenterBox = true;                             // CheckBox4 "auto center"
  bool oversampleEnabled = false, oversampleBox = false; // CheckBox3 "oversample"
  bool histogramEnabled = false, histogramBox = true;    // CheckBox5 "histogram equalization"
  bool doNotRotate = false; // the Options dialog's "do not rotate simple orbits"
  std::string points = "0"; // SlowEdit1 "number of points:"
};

// The two check boxes as their click handlers keep them: ticking "auto resize" ticks
// "auto center"; clearing "auto center" clears "auto resize". The engine's autoResize and
// autoCenter follow. A handler runs only when the box's state changes.
void setAutoResizeBox(headlessControls &controls, bool checked);
void setAutoCenterBox(headlessControls &controls, bool checked);

// Loading a record read by readConfigurationFile, as File > Load Configuration does it,
// up to and including the selection of its equation. A settings file's record also sets
// "do not rotate simple orbits". Raises (changing nothing) when the palette is refused.
void loadConfigurationHeadless(const configuration &record, bool settingsFile,
                               headlessControls &controls);

// What selecting an equation does apart from its frame and preview: the row becomes
// current, the hit-count boxes follow its hitCounts, oversample and the auto switches are
// taken from the boxes, and the hit labels are reset.
void selectEquationHeadless(std::uint8_t index, headlessControls &controls);

// currentInputs as the window fills it before a draw: the current row's texts for the
// edits its frame has (empty for the others), the points and the colouring controls; and
// the equalization switch from the "histogram equalization" box.
void fillDrawInputs(const headlessControls &controls);

} // namespace kaleidra
