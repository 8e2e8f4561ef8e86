// The applied palette: built whole from a palette text or from the editor's rows, and the
// default palette every document starts with.
#include <utility>

#include "palette/palette_model.h"

namespace kaleidra {

namespace {

appliedPalette assemble(std::string text, TGridArray rows, const colorEntry &background,
                        const std::atomic<bool> *cancel = nullptr) {
  appliedPalette palette;
  palette.colorTable = expandPalette(rows, false, cancel);
  palette.colorCount = static_cast<std::int32_t>(palette.colorTable.size());
  palette.paletteText = std::move(text);
  palette.paletteRows = std::move(rows);
  palette.paletteBackground = background;
  return palette;
}

} // namespace

appliedPalette applyPaletteText(const std::string &text, const std::atomic<bool> *cancel) {
  paletteRows parsed = parsePaletteText(text);
  return assemble(text, std::move(parsed.rows), parsed.background, cancel);
}

appliedPalette applyPaletteRows(const paletteRows &rows) {
  return assemble(formatPaletteText(rows.rows, rows.background), rows.rows, rows.background);
}

const appliedPalette &defaultPalette() {
  static const appliedPalette palette = applyPaletteText(defaultPaletteText);
  return palette;
}

} // namespace kaleidra
