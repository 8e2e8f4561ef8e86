// The window-free steps of loading and saving a configuration.
#include "document/configuration_apply.h"

#include <cmath>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "palette/palette_model.h"
#include "files/window_names.h"

namespace kaleidra {

void applyConfiguredPalette(const configuration &record) {
  // The text goes in first because applyPaletteText takes no argument.
  paletteText = record.palette;
  applyPaletteText();
}

void applyRowValues(const configuration &record) {
  // The index is not checked here, so the record must already name an existing row.
  procedureID &row = procedureTable[static_cast<std::size_t>(record.procedureIndex)];
  for (int k = 1; k <= 9; ++k) row.param(k) = record.param(k);
  row.points = record.points;
  row.scrollPosition = static_cast<float>(record.scrollPosition.value);
}

int startPositionFromFigure(double figure) {
  // With the maximum at 600, a figure of 0.12 gives 0.12 / 6 x 600 = 12.
  long double position = std::nearbyintl(figure / 6.0L * startPositionMax);
  // Written as a negation so that NaN also ends at 0 and never reaches the integer cast.
  if (!(position > 0)) return 0;
  if (position > startPositionMax) return startPositionMax;
  return static_cast<int>(position);
}

std::string startPositionCaption(int position) {
  // Position 12 of 600 is 0.12 and shows as one decimal, so the caption cannot be turned back into
  // the exact position.
  return roundTo(1, '#', static_cast<long double>(position) / startPositionMax * 6);
}

void applyImageWidth(const configuration &record) {
  imageWidth = imageHeight = static_cast<std::uint16_t>(record.imageWidth);
}

bool applyViewGeometry(const configuration &record) {
  // All three are tested before any is assigned, so old and new geometry never mix; NaN fails the
  // test too.
  if (!(record.imageScale > -32768 && record.xOffset > -32768 && record.yOffset > -32768))
    return false;
  imageScale = static_cast<float>(record.imageScale);
  xOffset = static_cast<float>(record.xOffset);
  yOffset = static_cast<float>(record.yOffset);
  return true;
}

void captureProgramState(configuration &record) {
  record.name = procedureTable[currentIndex].name;
  record.procedureIndex = currentIndex;
  // An index outside 1 ... procedureCount is saved with an empty procedureName.
  record.procedureName = currentIndex >= 1 && currentIndex <= procedureCount
                             ? std::string(equationItemNames[currentIndex])
                             : std::string();
  record.palette = paletteText;
  record.imageWidth = imageWidth;
  record.imageScale = imageScale;
  record.xOffset = xOffset;
  record.yOffset = yOffset;
}

} // namespace kaleidra
