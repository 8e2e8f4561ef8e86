// The one mapping from projected orbit points to image cells, and the automatic fit of
// scale and centre to an orbit's extents, shared by every driver.
#pragma once

#include <cmath>

#include "engine/ProcUnit1.h"

namespace kaleidra {

// Image position of a projected point (u, v): computed in extended precision, held as
// single. The v axis points up, image rows count down.
inline float imageX(float u) {
  return static_cast<float>(((long double)u - xOffset) * imageScale + imageWidth / 2.0L);
}
inline float imageY(float v) {
  return static_cast<float>(imageHeight / 2.0L - ((long double)v - yOffset) * imageScale);
}

// Points on or beyond the right and bottom edges are outside.
inline bool insideImage(float px, float py) {
  return px >= 0 && px < imageWidth && py >= 0 && py < imageHeight;
}

// Cell index along one axis in a grid of factor k (k = 1 for valueGrid).
inline long cellIndex(float p, int k) { return static_cast<long>(std::floor((long double)k * p)); }

// After an extent pass: with autoResize set, imageScale from the extents and the margin
// factor (1 when both extents are 0); with autoResize or autoCenter set, the offsets to
// the middles of the extents; otherwise the geometry stays as it is.
void fitGeometry(float xMax, float xMin, float yMax, float yMin, long double margin);

}  // namespace kaleidra
