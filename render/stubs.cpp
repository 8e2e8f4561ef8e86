// Placeholders until the colour mapping and paint routines land (delete this file then).
#include "engine/errors.h"
#include "render/color_index.h"
#include "render/paint.h"

namespace kaleidra {
float colorCycles = 1, startPosition = 0, stretch = 0;
void readColorSettings() { throw IterationError("colouring is not available yet"); }
void beginDrawing(std::int32_t &, float &, float &, float &, float &) { readColorSettings(); }
std::int32_t colorIndex(std::int32_t, float, float, float, float, float) { return 0; }
void paintValueGrid() {}
void paintDepthGrid() {}
void paintHitGrid() {}
}  // namespace kaleidra
