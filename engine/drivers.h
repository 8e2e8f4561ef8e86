// The drivers behind runDriver, one per procedure family, and the start every draw shares.
#pragma once

#include <cstdint>

#include "engine/draw_request.h"

namespace kaleidra {

void planarDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context);
void kamDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context);
void spatialFlowDriver(const drawRequest &request, drawOutcome &outcome,
                       const drawContext &context);
void spatialMapDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context);
void iconDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context);

// The number of points: a text that is no integer, or a negative number, is a conversion
// error.
std::int32_t beginDrawing(const drawRequest &request, drawOutcome &outcome);

} // namespace kaleidra
