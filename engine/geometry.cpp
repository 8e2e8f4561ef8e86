// The automatic fit of the image geometry to an orbit's measured extents.
#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

namespace kaleidra {

void fitGeometry(imageGeometry &geometry, bool autoResize, bool autoCenter, float xMax, float xMin,
                 float yMax, float yMin, long double margin) {
  const long double dx = (long double)xMax - xMin;
  const long double dy = (long double)yMax - yMin;
  const std::uint16_t width = geometry.imageWidth, height = geometry.imageHeight;
  if (autoResize) {
    const float scale = std::max(dx, dy) == 0
                            ? 1.0f
                            : static_cast<float>(margin * height /
                                                 std::max(dx * ((long double)height / width), dy));
    // A scale the single range cannot hold fails the draw at its store, so the geometry
    // the user had stays (a later zoom or a saved configuration would carry the infinity).
    if (std::isinf(scale)) return;
    geometry.imageScale = scale;
  }
  if (autoResize || autoCenter) {
    geometry.xOffset = static_cast<float>(((long double)xMax + xMin) / 2);
    geometry.yOffset = static_cast<float>(((long double)yMax + yMin) / 2);
  }
}

} // namespace kaleidra
