// The one mapping from projected orbit points to image cells, and the automatic fit of
// scale and centre to an orbit's extents, shared by every driver.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/draw_request.h"

namespace kaleidra {

// The geometry of one plot pass, taken once when the pass starts so that the hot loop
// keeps it at hand. Every field is a single or half an integer size, so each widens
// exactly into the extended arithmetic (and is read as a short memory operand).
struct imageMapping {
  float offsetX, offsetY, scale, halfWidth, halfHeight, width, height;

  static imageMapping of(const imageGeometry &g) {
    return {g.xOffset,
            g.yOffset,
            g.imageScale,
            g.imageWidth / 2.0f,
            g.imageHeight / 2.0f,
            float(g.imageWidth),
            float(g.imageHeight)};
  }

  // Image position of a projected point (u, v): computed in extended precision, held as
  // single. The v axis points up, image rows count down.
  float x(long double u) const {
    return static_cast<float>((u - (long double)offsetX) * scale + halfWidth);
  }
  float y(long double v) const {
    return static_cast<float>(halfHeight - (v - (long double)offsetY) * scale);
  }

  // Points on or beyond the right and bottom edges are outside.
  bool inside(float px, float py) const { return px >= 0 && px < width && py >= 0 && py < height; }
};

// Cell index along one axis in a grid of factor k (k = 1 for valueGrid).
inline long cellIndex(float p, int k) { return static_cast<long>(std::floor((long double)k * p)); }

// After an extent pass: with autoResize set, imageScale from the extents and the margin
// factor (1 when both extents are 0); with autoResize or autoCenter set, the offsets to
// the middles of the extents; otherwise the geometry stays as it is. A scale beyond the
// single range raises the overflow flag (the caller checks) and changes nothing.
void fitGeometry(imageGeometry &geometry, bool autoResize, bool autoCenter, float xMax, float xMin,
                 float yMax, float yMin, long double margin);

} // namespace kaleidra
