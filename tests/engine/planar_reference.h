// A plain rendition of the planar driver's algorithm for comparison: one iteration at a
// time, flags tested after each, geometry fitted from the measured extents.
#pragma once

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw_request.h"
#include "engine/step_routines.h"
#include "planar_test_support.h"

namespace kaleidra::test {

struct planarReference {
  stepRoutine step = nullptr;
  long double x0 = 0, y0 = 0, a = 0, b = 0, c = 0, d = 0;
  float theta = 0;
  std::uint32_t n = 0;
  imageGeometry geometry; // as the draw starts
  bool autoResize = true, autoCenter = true;

  struct result {
    outcomeKind fault = outcomeKind::none;
    int faultPass = 0;
    std::uint32_t faultIteration = 0;
    float maxX = 0, minX = 0, maxY = 0, minY = 0;
    float scale = 0, xOffset = 0, yOffset = 0;
    std::vector<float> cells; // imageHeight * imageWidth, row by row
    int written = 0;          // cell writes of the plot pass
  };

  // Runs both passes; the plot pass stops after `plotted` iterations.
  result run(std::uint32_t plotted = UINT32_MAX) const {
    result r;
    const std::uint32_t w = geometry.imageWidth, h = geometry.imageHeight;
    r.cells.assign(std::size_t(w) * h, 0.0f);
    const long double cs = std::cos((long double)theta), sn = std::sin((long double)theta);
    std::feclearexcept(FE_ALL_EXCEPT);
    auto faulted = [&](int pass, std::uint32_t i) {
      if (int f = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID)) {
        r.fault = faultOf(f);
        r.faultPass = pass;
        r.faultIteration = i;
        return true;
      }
      return false;
    };

    long double x = x0, y = y0;
    for (std::uint32_t i = 1; i <= n; ++i) {
      step(x, y, y, a, b, c, d);
      float xr = float(x * cs + y * sn), yr = float(-x * sn + y * cs);
      if (faulted(1, i)) return r;
      if (xr > r.maxX)
        r.maxX = xr;
      else if (xr < r.minX)
        r.minX = xr;
      if (yr > r.maxY)
        r.maxY = yr;
      else if (yr < r.minY)
        r.minY = yr;
    }

    r.scale = geometry.imageScale;
    r.xOffset = geometry.xOffset;
    r.yOffset = geometry.yOffset;
    long double dx = (long double)r.maxX - r.minX, dy = (long double)r.maxY - r.minY;
    if (autoResize)
      r.scale =
          std::max(dx, dy) == 0 ? 1.0f : float(0.9L * h / std::max(dx * ((long double)h / w), dy));
    if (autoResize || autoCenter) {
      r.xOffset = float(((long double)r.maxX + r.minX) / 2);
      r.yOffset = float(((long double)r.maxY + r.minY) / 2);
    }
    if (faulted(0, 0)) return r;

    x = x0;
    y = y0;
    for (std::uint32_t i = 1; i <= n && i <= plotted; ++i) {
      step(x, y, y, a, b, c, d);
      float xr = float(x * cs + y * sn), yr = float(-x * sn + y * cs);
      float px = float((xr - (long double)r.xOffset) * r.scale + w / 2.0L);
      float py = float(h / 2.0L - (yr - (long double)r.yOffset) * r.scale);
      if (faulted(2, i)) return r;
      if (px >= 0 && px < float(w) && py >= 0 && py < float(h)) {
        r.cells[std::size_t(std::floor(py)) * w + std::size_t(std::floor(px))] = float(i);
        ++r.written;
      }
    }
    return r;
  }
};

// The step routine of a planar row.
inline stepRoutine planarStepOf(int index) { return procedureAt(index).step; }

} // namespace kaleidra::test
