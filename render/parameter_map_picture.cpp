// The parameter map's colours.
#include "render/parameter_map_picture.h"

#include <algorithm>
#include <cmath>

namespace kaleidra {

namespace {

// Turns each cell of the map into a packed colour and writes it as one pixel. mapColor picks a
// colour ramp by region, depth squeezes the exponent's size into a fraction, mix blends the ramp's
// ends by it, and packed rounds the result to bytes with red lowest. paintParameterMap takes the
// bytes apart in that same order, so the two must change together.
struct rgb {
  double r, g, b;
};

rgb mix(const rgb &from, const rgb &to, double t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t};
}

std::uint32_t packed(const rgb &c) {
  auto byte = [](double v) {
    // Clamped so that a channel outside 0 to 255 cannot spill into its neighbours' bits.
    return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16;
}

// How far along its colour ramp an exponent of this size goes: half way at `half`.
double depth(double size, double half) { return 1 - std::exp(-size * std::log(2.0) / half); }

} // namespace

std::uint32_t mapColor(mapRegion region, float exponent) {
  switch (region) {
  case mapRegion::periodic: {
    // Negated to get a size from a negative exponent: -0.5 gives t = 0.5, -1 gives 0.75.
    const double t = depth(-static_cast<double>(exponent), 0.5);
    return packed(mix({190, 215, 255}, {12, 24, 96}, t));
  }
  case mapRegion::chaotic: {
    const double t = depth(static_cast<double>(exponent), 0.3);
    // The two ramps meet in the same orange at t = 0.5 (exponent 0.3); an exponent of 0.6 gives t
    // = 0.75, half way from there to the red.
    return t < 0.5 ? packed(mix({255, 246, 170}, {250, 150, 40}, 2 * t))
                   : packed(mix({250, 150, 40}, {165, 20, 24}, 2 * t - 1));
  }
  case mapRegion::unbounded: return 0x000000;
  case mapRegion::invalid: return packed({96, 96, 96});
  case mapRegion::notMeasured: break;
  }
  return packed({48, 48, 48});
}

RgbImage paintParameterMap(const parameterMap &map) {
  RgbImage image(map.width, map.height);
  for (int y = 0; y < map.height; ++y) {
    std::uint8_t *row = image.row(y);
    for (int x = 0; x < map.width; ++x) {
      const std::size_t cell = map.at(x, y);
      const std::uint32_t c = mapColor(map.region[cell], map.exponent[cell]);
      row[3 * x] = static_cast<std::uint8_t>(c & 0xff);
      row[3 * x + 1] = static_cast<std::uint8_t>(c >> 8 & 0xff);
      row[3 * x + 2] = static_cast<std::uint8_t>(c >> 16 & 0xff);
    }
  }
  return image;
}

} // namespace kaleidra
