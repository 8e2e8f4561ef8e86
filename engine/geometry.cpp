// The automatic fit of the image geometry to an orbit's measured extents.
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace kaleidra {

void fitGeometry(float xMax, float xMin, float yMax, float yMin, long double margin) {
  const long double dx = (long double)xMax - xMin;
  const long double dy = (long double)yMax - yMin;
  if (autoResize) {
    const float scale =
        std::max(dx, dy) == 0
            ? 1.0f
            : static_cast<float>(margin * imageHeight /
                                 std::max(dx * ((long double)imageHeight / imageWidth), dy));
    // A scale the single range cannot hold fails the draw at its store, so the geometry
    // the user had stays (a later zoom or a saved configuration would carry the infinity).
    if (std::isinf(scale)) return;
    imageScale = scale;
  }
  if (autoResize || autoCenter) {
    xOffset = static_cast<float>(((long double)xMax + xMin) / 2);
    yOffset = static_cast<float>(((long double)yMax + yMin) / 2);
  }
}

} // namespace kaleidra
