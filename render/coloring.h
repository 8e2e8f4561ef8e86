// The colouring as one value: what turns a draw's buffers into colours, from the document's
// controls to the paint. Changing it alone never needs a new orbit (a repaint does).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/draw_request.h"
#include "palette/palette_model.h"
#include "render/color_index.h"

namespace kaleidra {

// The colouring options that only the paint reads. Each is a row of the option table
// (files/config_model.cpp), whose object name the control on the palette tab carries: the
// files, the document and the window follow the table, and a change is a repaint.
struct coloringOptions {
  // "density": each pixel by how often the orbit reached it, through the curve "log",
  // "gamma" (the count's share of the most, to the power 1 / densityGamma) or "equalize".
  bool density = false;
  std::string densityCurve = "log";
  std::string densityGamma = "2.2";
  bool operator==(const coloringOptions &) const = default;
};

struct pictureColoring {
  std::string colorCycles = "1.0"; // "color cycles:" as typed
  int startPosition = 0;           // the track bar, 0 ... startPositionMax
  std::string stretch = "0.0";     // "stretch:" as typed
  bool equalize = true;            // "histogram equalization" (hit counts only)
  // The applied palette: its colour table and background. Never null in a document.
  std::shared_ptr<const appliedPalette> palette;
  coloringOptions options;
};

// The palette as the options show it (the applied one itself when they change nothing).
std::shared_ptr<const appliedPalette> paletteShown(const pictureColoring &coloring);

// The colour of a buffer value on the range 0 ... top: colorIndex through the colour table
// with the settings. Captured by value in the paint loops.
struct colorMapping {
  const colorEntry *table = nullptr;
  std::int32_t count = 1;
  float colorCycles = 1, startPosition = 0, stretch = 0;

  colorMapping() = default;
  colorMapping(const appliedPalette &palette, const colorSettings &settings)
      : table(palette.colorTable.data()), count(palette.colorCount),
        colorCycles(settings.colorCycles), startPosition(settings.startPosition),
        stretch(settings.stretch) {}

  std::int32_t index(float value, float top) const {
    return colorIndex(count, value, top, stretch, colorCycles, startPosition);
  }
  const colorEntry &operator()(float value, float top) const { return table[index(value, top)]; }
};

// The settings from their texts: a text that is not a number raises a conversion error,
// one beyond the single range an overflow; the position is kept within 0 ... 600.
colorSettings readColorSettings(const pictureColoring &texts);

// The same into `settings`, each as soon as it is read, so a failing text leaves the
// earlier ones read (a draw's outcome shows how far it got).
void readColorSettingsInto(const pictureColoring &texts, colorSettings &settings);

} // namespace kaleidra
