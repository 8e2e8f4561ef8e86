// The applied and working palettes, the default palette they start with, and the two
// ways the applied palette is replaced.
#include <utility>

#include "palette/palette_model.h"

namespace kaleidra {

std::string paletteText;
TGridArray paletteRows;
TColorArray colorTable;
std::int32_t colorCount = 0;
colorEntry paletteBackground;

TGridArray editRows;
TColorArray editColorTable;
std::int32_t editColorCount = 0;
colorEntry editBackground;

namespace {

// The text of the applied palette, for putting paletteText back after a failed apply.
std::string appliedText;

void copyWorkingToApplied() {
  paletteRows = editRows;
  colorTable = editColorTable;
  colorCount = static_cast<std::int32_t>(colorTable.size());
  paletteBackground = editBackground;
}

// Every drawing, the renderer and the tests find a complete palette from the start.
[[maybe_unused]] const bool defaultApplied = [] {
  paletteText = defaultPaletteText;
  applyPaletteText();
  return true;
}();

} // namespace

void applyPaletteText() {
  TGridArray rows = editRows;
  TColorArray table = editColorTable;
  std::int32_t count = editColorCount;
  colorEntry background = editBackground;
  try {
    parsePaletteText(paletteText);
    expandPalette(false);
  } catch (...) {
    editRows = std::move(rows);
    editColorTable = std::move(table);
    editColorCount = count;
    editBackground = background;
    paletteText = appliedText;
    throw;
  }
  copyWorkingToApplied();
  appliedText = paletteText;
}

void applyWorkingPalette() {
  copyWorkingToApplied();
  paletteText = formatPaletteText(editRows, editBackground);
  appliedText = paletteText;
}

} // namespace kaleidra
