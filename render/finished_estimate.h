// Pictures of fewer points than their exact draw plots (drafts, progressive snapshots),
// turned into what the finished draw will most likely leave, so that they take its colours:
// the same palette positions and brightness, only noisier.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/draw_request.h"
#include "engine/grid.h"

namespace kaleidra {

// The hit counts a draw `scale` times as long would leave, from a hit-count grid. A
// count's colour depends on how the filled cells rank (equalization) and how many of the
// sub-cells of a pixel are filled (oversampling), and a short draw has too few points
// for either: most of its cells hold one hit or none. So each cell's density is
// estimated from the smallest square around it that holds a few hits (a dense cell from
// its own count, a sparse one from its neighbours), times `scale`; a cell expecting only
// a few hits takes a count drawn from that expectation (Poisson, by a hash of the cell,
// the same at any thread count), as the finished draw's cells vary. A cell that had no
// hits takes the mean depth shade of its square. `hitMax` receives the largest count.
std::shared_ptr<Grid<depthCell>> estimatedFinishedCounts(const Grid<depthCell> &cells, double scale,
                                                         unsigned threads, std::uint32_t &hitMax);

// The buffers of a draw of the request cut short after `drawn` of its points (a draft's
// points, or the hits a progressive snapshot has so far), made to colour as the finished
// draw will: a hit-count row's counts as above; a flow's visits moved up by the points
// still to come, since how long ago a cell was last visited does not depend on how long
// the orbit has run (a cell seen only a few times takes an age drawn from the rate it was
// seen at), the top of the colour range the finished draw's last point; a planar orbit's
// newest visit as the top; where `countsShown` (density colouring), the hit counts kept
// beside the visits are estimated too. A draw that is not short is left as it is.
void matchFinishedDraw(const drawRequest &draw, drawBuffers &buffers, std::uint64_t drawn,
                       unsigned threads, bool countsShown);

} // namespace kaleidra
