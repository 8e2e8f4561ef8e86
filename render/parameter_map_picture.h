// The parameter map as a picture: periodic regions in blues (deeper for a more negative
// exponent), chaotic ones from pale yellow through orange to red (deeper for a larger
// exponent), unbounded orbits black and coefficients the draw refuses grey. The colours
// depend on the exponent alone, so a map filling in keeps the colours of the finished one.
#pragma once

#include <cstdint>

#include "engine/parameter_map.h"
#include "render/rgb_image.h"

namespace kaleidra {

// The packed colour (red + 256 green + 65536 blue) of a cell.
std::uint32_t mapColor(mapRegion region, float exponent);

// The map, one pixel a cell.
RgbImage paintParameterMap(const parameterMap &map);

} // namespace kaleidra
