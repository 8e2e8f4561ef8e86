// The colouring as one value: what turns a draw's buffers into colours, from the document's
// controls to the paint. Changing it alone never needs a new orbit (a repaint does).
#pragma once

#include <memory>
#include <string>

#include "engine/draw_request.h"
#include "palette/palette_model.h"

namespace kaleidra {

struct pictureColoring {
  std::string colorCycles = "1.0"; // "color cycles:" as typed
  int startPosition = 0;           // the track bar, 0 ... startPositionMax
  std::string stretch = "0.0";     // "stretch:" as typed
  bool equalize = true;            // "histogram equalization" (hit counts only)
  // The applied palette: its colour table and background. Never null in a document.
  std::shared_ptr<const appliedPalette> palette;
};

// The settings from their texts: a text that is not a number raises a conversion error,
// one beyond the single range an overflow; the position is kept within 0 ... 600.
colorSettings readColorSettings(const pictureColoring &texts);

// The same into `settings`, each as soon as it is read, so a failing text leaves the
// earlier ones read (a draw's outcome shows how far it got).
void readColorSettingsInto(const pictureColoring &texts, colorSettings &settings);

} // namespace kaleidra
