// The driver of the KAM torus, which computes its own formula, and the start every draw
// shares. The other drivers are templates for their formulas (planar_draw.h,
// spatial_flow_draw.h, spatial_map_draw.h, icon_draw.h), instantiated by the registry.
#pragma once

#include <cstdint>

#include "engine/draw_request.h"

namespace kaleidra {

void kamDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context);

// The number of points: a text that is no integer, or a negative number, is a conversion
// error.
std::int32_t beginDrawing(const drawRequest &request, drawOutcome &outcome);

} // namespace kaleidra
