// Placeholders until the paint routines land (delete this file then).
#include "render/paint.h"

namespace kaleidra {
void paintValueGrid() {}
void paintDepthGrid() {}
void paintHitGrid() {}
} // namespace kaleidra
