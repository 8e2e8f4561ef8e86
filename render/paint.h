// The three paint routines that turn a filled buffer into the main image, and the
// histogram graph of the hit-count paint.
#pragma once

#include "render/hit_histogram.h"
#include "render/picture.h"

namespace kaleidra {

// Each keeps the image the size of its buffer (a buffer of fewer than two rows paints
// nothing), fills it with the background and colours the filled cells with the colour
// settings as they stand (the caller refreshes them first).
void paintValueGrid();
void paintDepthGrid();
// Also draws the histogram graph and shows the hitMax and median readouts.
void paintHitGrid();

// clearGraph, then one bar per occupied hit count when the histogram has a range of ranks.
void drawHitGraph(const HitHistogram &histogram, bool equalize);

} // namespace kaleidra
