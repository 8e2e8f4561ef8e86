// The colouring's numbers from its texts.
#include "render/coloring.h"

#include <algorithm>
#include <cmath>

#include "numbers/errors.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {

// A setting is held as single; a value the single range cannot hold is an overflow.
float toSingle(long double v) {
  const float f = static_cast<float>(v);
  if (std::isinf(f)) throw OverflowError();
  return f;
}

} // namespace

void readColorSettingsInto(const pictureColoring &texts, colorSettings &settings) {
  settings.colorCycles = toSingle(textToNumber(texts.colorCycles));
  const int position = std::clamp(texts.startPosition, 0, startPositionMax);
  settings.startPosition =
      static_cast<float>(position / static_cast<long double>(startPositionMax));
  settings.stretch = toSingle(textToNumber(texts.stretch));
}

std::shared_ptr<const appliedPalette> paletteShown(const pictureColoring &coloring) {
  return coloring.palette;
}

colorSettings readColorSettings(const pictureColoring &texts) {
  colorSettings settings;
  readColorSettingsInto(texts, settings);
  return settings;
}

} // namespace kaleidra
