// The automatic fit of the image geometry to an orbit's measured extents.
#include "engine/geometry.h"

#include <algorithm>

namespace kaleidra {

void fitGeometry(float xMax, float xMin, float yMax, float yMin, long double margin) {
  const long double dx = (long double)xMax - xMin;
  const long double dy = (long double)yMax - yMin;
  if (autoResize) {
    if (std::max(dx, dy) == 0)
      imageScale = 1;
    else
      imageScale = static_cast<float>(margin * imageHeight /
                                      std::max(dx * ((long double)imageHeight / imageWidth), dy));
  }
  if (autoResize || autoCenter) {
    xOffset = static_cast<float>(((long double)xMax + xMin) / 2);
    yOffset = static_cast<float>(((long double)yMax + yMin) / 2);
  }
}

} // namespace kaleidra
