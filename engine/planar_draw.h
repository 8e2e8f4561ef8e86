// The planar orbit draw for one map type: the extent pass, the fit, then the plot pass,
// serially or on several threads. The driver instantiates it for each formula.
#pragma once

#include <cstdint>

#include "engine/draw_request.h"
#include "engine/drivers.h"
#include "engine/field_values.h"
#include "engine/geometry.h"
#include "engine/planar_batch.h"
#include "engine/planar_parallel.h"
#include "engine/planar_passes.h"
#include "engine/worker_threads.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"

namespace kaleidra {

// The planar driver with the formula of `Map`: colouring and points, a new value grid,
// the start point and the coefficients the row's fields give (up to four, 0 beyond them),
// both passes and the fit between them; maxValue is set once the draw ends normally.
template <class Map>
void planarDriverOf(const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  clearFpFlags();
  const std::int32_t points = beginDrawing(request, outcome);
  checkFpFlags();

  const valueCells grid = valueCells::createIn(outcome, request.keepsHitCounts);

  const fieldValues v = readFields(request);
  planar::orbit o;
  o.x0 = v.startX;
  o.y0 = v.startY;
  o.k = planarCoefficientsOf<extended>(v);
  const float theta = request.doNotRotate ? 0.0f : request.rotation;
  o.cosTheta = safeCos(theta);
  o.sinTheta = safeSin(theta);
  o.n = static_cast<std::uint32_t>(points);

  const Map map = Map::prepared(o.k);
  const unsigned threads = drawThreads(request.threads);
  if (threads > 1 && o.n >= planar::parallelMinimum) {
    planar::savedOrbit saved;
    const std::uint64_t cells =
        std::uint64_t(request.geometry.imageWidth) * request.geometry.imageHeight;
    const planar::extents e =
        planar::measureInParallel(map, o, context, threads, planar::keptPointsCap(cells), saved);
    fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, e.maxX, e.minX, e.maxY,
                e.minY, 0.9L);
    checkFpFlags();
    planar::plotInParallel(map, o, imageMapping::of(outcome.geometry), grid, context, threads,
                           saved);
  } else {
    const planar::extents e = planar::measure(map, o, context);
    fitGeometry(outcome.geometry, request.autoResize, request.autoCenter, e.maxX, e.minX, e.maxY,
                e.minY, 0.9L);
    checkFpFlags();
    planar::plot(map, o, imageMapping::of(outcome.geometry), grid, context);
  }

  outcome.buffers.maxValue = static_cast<float>(o.n);
}

} // namespace kaleidra
