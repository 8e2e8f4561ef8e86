// The three paint routines that turn a filled buffer into the main image.
#pragma once

namespace kaleidra {

void paintValueGrid();
void paintDepthGrid();
void paintHitGrid();

} // namespace kaleidra
