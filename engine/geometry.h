// The one mapping from projected orbit points to image cells, and the automatic fit of
// scale and centre to an orbit's extents, shared by every driver.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/ProcUnit1.h"

namespace kaleidra {

// The geometry of one plot pass, taken from the globals when the pass starts, so the hot
// loop keeps it at hand and a change made while events run cannot mix two geometries.
// Every field is a single or half an integer size, so each widens exactly into the
// extended arithmetic (and is read as a short memory operand).
struct imageMapping {
  float offsetX, offsetY, scale, halfWidth, halfHeight, width, height;

  static imageMapping current() {
    return {xOffset,           yOffset,           imageScale, imageWidth / 2.0f, imageHeight / 2.0f,
            float(imageWidth), float(imageHeight)};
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

// The same mapping read from the globals at the moment of the call. A single u or v
// widens exactly, so single and extended coordinates both map as the formulas say.
inline float imageX(long double u) { return imageMapping::current().x(u); }
inline float imageY(long double v) { return imageMapping::current().y(v); }
inline bool insideImage(float px, float py) { return imageMapping::current().inside(px, py); }

// Cell index along one axis in a grid of factor k (k = 1 for valueGrid).
inline long cellIndex(float p, int k) { return static_cast<long>(std::floor((long double)k * p)); }

// After an extent pass: with autoResize set, imageScale from the extents and the margin
// factor (1 when both extents are 0); with autoResize or autoCenter set, the offsets to
// the middles of the extents; otherwise the geometry stays as it is. A scale beyond the
// single range raises the overflow flag (the caller checks) and changes nothing.
void fitGeometry(float xMax, float xMin, float yMax, float yMin, long double margin);

} // namespace kaleidra
