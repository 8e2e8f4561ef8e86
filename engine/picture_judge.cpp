// The exact draw of a candidate and what its lit pixels show.
#include "engine/picture_judge.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <exception>
#include <vector>

#include "engine/draft_driver.h"
#include "engine/draw_request.h"
#include "engine/procedure_registry.h"

namespace kaleidra {

namespace {

// Calls lit(row, column) for every cell of the outcome's buffer that the draw reached.
template <class Lit> void forEachLit(const drawOutcome &outcome, Lit &&lit) {
  // A value grid takes precedence over a depth grid, and with neither nothing is called. Cells
  // come row by row, the order lookOf's sampling counts on.
  if (const auto &g = outcome.buffers.valueGrid) {
    for (std::size_t r = 0; r < g->rows(); ++r)
      for (std::size_t c = 0; c < g->columns(); ++c)
        if (g->data()[r * g->columns() + c] > 0) lit(r, c);
  } else if (const auto &d = outcome.buffers.depthGrid) {
    for (std::size_t r = 0; r < d->rows(); ++r)
      for (std::size_t c = 0; c < d->columns(); ++c)
        if (d->data()[r * d->columns() + c].hits > 0) lit(r, c);
  }
}

} // namespace

drawRequest discoveryRequest(const searchConfiguration &c, int width, int height) {
  drawRequest request;
  request.procedureIndex = c.procedureIndex;
  request.params = c.params;
  request.points = c.points;
  bool autoFit = true;
  request.geometry = discoveryGeometry(c, width, height, autoFit);
  // Must follow the discoveryGeometry call, which sets autoFit: a zoomed configuration keeps its
  // own scale and offsets, any other is fitted by the draw.
  request.autoResize = request.autoCenter = autoFit;
  request.rotation = procedureAt(c.procedureIndex).rotation;
  request.integrator = procedureAt(c.procedureIndex).integrator; // as it is measured and shown
  request.threads = 1; // the search's workers are the parallelism
  return request;
}

imageGeometry discoveryGeometry(const searchConfiguration &c, int width, int height,
                                bool &autoFit) {
  imageGeometry g;
  // The geometry holds 16-bit sizes, so width and height must not exceed 65535.
  g.imageWidth = static_cast<std::uint16_t>(width);
  g.imageHeight = static_cast<std::uint16_t>(height);
  autoFit = !c.zoom;
  if (c.zoom) {
    // The span is the picture's height in orbit units: 200 pixels over a span of 4 make 50 pixels
    // per unit.
    g.imageScale = static_cast<float>(height / c.zoom->span);
    g.xOffset = c.zoom->xOffset;
    g.yOffset = c.zoom->yOffset;
  }
  return g;
}

std::optional<FailureKind> drawFailure(const searchConfiguration &c, const std::string &points,
                                       int width, int height) {
  // Has to come before discoveryRequest, which looks the row up without checking the index.
  if (!isProcedureIndex(c.procedureIndex)) return FailureKind::Other;
  drawRequest request = discoveryRequest(c, width, height);
  // The caller's point count replaces the configuration's own.
  request.points = points;
  drawOutcome outcome;
  outcome.geometry = request.geometry;
  const std::atomic<bool> never{false};
  try {
    runDriver(request, outcome, drawContext{&never, nullptr});
  } catch (...) {
    // Catches everything, also what is not a std::exception, and leaves the sorting to
    // classifyFailure.
    return classifyFailure(std::current_exception());
  }
  return std::nullopt;
}

namespace {

// What the lit cells of a draw's buffers show.
drawnLook lookOf(const drawOutcome &outcome, std::vector<std::array<double, 2>> *litPoints,
                 double *fittedScale) {
  drawnLook look;
  look.drawn = true;
  std::size_t lit = 0, rows = 0, columns = 0;
  std::size_t top = SIZE_MAX, bottom = 0, left = SIZE_MAX, right = 0;
  std::array<std::size_t, 64> blocks{};
  std::array<std::size_t, 256> fine{};
  if (outcome.buffers.valueGrid) {
    rows = outcome.buffers.valueGrid->rows();
    columns = outcome.buffers.valueGrid->columns();
  } else if (outcome.buffers.depthGrid) {
    rows = outcome.buffers.depthGrid->rows();
    columns = outcome.buffers.depthGrid->columns();
  }
  if (rows == 0 || columns == 0) return look;
  forEachLit(outcome, [&](std::size_t r, std::size_t col) {
    ++lit;
    top = std::min(top, r);
    bottom = std::max(bottom, r);
    left = std::min(left, col);
    right = std::max(right, col);
    // Multiplying before dividing keeps each index within 0 ... 7: of 200 rows and columns, row 50
    // gives 2 and column 120 gives 4, so block 20.
    ++blocks[(r * 8 / rows) * 8 + col * 8 / columns];
    ++fine[(r * 16 / rows) * 16 + col * 16 / columns];
  });
  look.coverage = double(lit) / double(rows * columns);
  // Past this point at least one cell is lit, so the box's edges are real and densest below cannot
  // be 0. An empty picture leaves litPoints and fittedScale untouched.
  if (lit == 0) return look;
  const imageGeometry &g = outcome.geometry;
  if (fittedScale) *fittedScale = g.imageScale;
  if (litPoints && g.imageScale != 0) {
    // Every k-th lit pixel in reading order, mapped back to orbit coordinates.
    const std::size_t every = std::max<std::size_t>(1, lit / 64);
    std::size_t seen = 0;
    forEachLit(outcome, [&](std::size_t r, std::size_t col) {
      // With 1000 lit cells every 15th is taken, which would make 67, so the size check stops at
      // 64. Points already in the caller's vector count towards that limit, as it is not cleared
      // here.
      if (seen++ % every != 0 || litPoints->size() >= 64) return;
      // The half addresses the pixel's centre, and y is subtracted because rows run downwards. At
      // scale 50 with no offset, column 100 of 200 maps to 0.5 / 50 = 0.01.
      litPoints->push_back({(double(col) + 0.5 - double(columns) / 2) / g.imageScale + g.xOffset,
                            g.yOffset - (double(r) + 0.5 - double(rows) / 2) / g.imageScale});
    });
  }
  // Both edges are inclusive, hence the + 1: a single lit pixel in 100 columns spans 0.01, not 0.
  look.span =
      std::max(double(right - left + 1) / double(columns), double(bottom - top + 1) / double(rows));
  const double dx = (double(left + right + 1) / 2 - double(columns) / 2) / double(columns);
  const double dy = (double(top + bottom + 1) / 2 - double(rows) / 2) / double(rows);
  look.offCentre = std::hypot(dx, dy);
  std::array<std::size_t, 64> sorted = blocks;
  // Works on a copy because nth_element reorders, and the bits below need the blocks in place.
  // Index 32 is the upper of the two middle values.
  std::nth_element(sorted.begin(), sorted.begin() + 32, sorted.end());
  const std::size_t median = sorted[32];
  for (std::size_t i = 0; i < 64; ++i)
    if (blocks[i] > median) look.hash |= std::uint64_t{1} << i;
  const std::size_t densest = *std::max_element(fine.begin(), fine.end());
  for (std::size_t i = 0; i < 256; ++i)
    look.density[i] = static_cast<std::uint8_t>((fine[i] * 255 + densest / 2) / densest);
  return look;
}

} // namespace

drawnLook lookAtDrawnPicture(const searchConfiguration &c, int width, int height,
                             const std::atomic<bool> *cancel,
                             std::vector<std::array<double, 2>> *litPoints, double *fittedScale,
                             std::shared_ptr<const exactDrawing> *kept) {
  if (!isProcedureIndex(c.procedureIndex) || width < 1 || height < 1) return {};
  const drawRequest request = discoveryRequest(c, width, height);
  drawOutcome outcome;
  outcome.geometry = request.geometry;
  const std::atomic<bool> never{false};
  try {
    runDriver(request, outcome, drawContext{cancel ? cancel : &never, nullptr});
  } catch (const std::exception &) {
    return {};
  }
  const drawnLook look = lookOf(outcome, litPoints, fittedScale);
  // Reached only when the draw did not throw, so kept is left alone on failure. The orbit request
  // is stored as the key driveOrReuse compares.
  if (kept) *kept = std::make_shared<const exactDrawing>(exactDrawing{request.orbit(), outcome});
  return look;
}

drawnLook lookAtDraftPicture(const searchConfiguration &c, int width, int height,
                             const std::atomic<bool> *cancel,
                             std::vector<std::array<double, 2>> *litPoints, double *fittedScale) {
  if (!isProcedureIndex(c.procedureIndex) || width < 1 || height < 1) return {};
  // A procedure without a draft step is judged by its exact draw instead.
  if (!hasDraftStep(procedureAt(c.procedureIndex)))
    return lookAtDrawnPicture(c, width, height, cancel, litPoints, fittedScale);
  const drawRequest request = discoveryRequest(c, width, height);
  drawOutcome outcome;
  outcome.geometry = request.geometry;
  const std::atomic<bool> never{false};
  // Every point, planned as one orbit (as the exact draw runs it), on this thread.
  const draftLimits oneOrbit{std::chrono::microseconds(0), std::chrono::hours(1)};
  try {
    runDraftDriver(request, outcome, drawContext{cancel ? cancel : &never, nullptr}, oneOrbit);
  } catch (const std::exception &) {
    return {};
  }
  return lookOf(outcome, litPoints, fittedScale);
}

void driveOrReuse(const exactDrawing *drawn, const drawRequest &request, drawOutcome &outcome,
                  const drawContext &context) {
  // Buffers are reused only for an equal orbit request. The geometry is copied with them, since it
  // describes the scale and offsets those buffers were drawn at.
  if (!drawn || request.orbit() != drawn->request) return runDriver(request, outcome, context);
  outcome.buffers = drawn->outcome.buffers;
  outcome.geometry = drawn->outcome.geometry;
}

// Counts the differing bits: 1011 and 0010 differ in two. Two hashes made by lookOf are at most 62
// apart, as each has at most 31 bits set.
int hashDistance(std::uint64_t a, std::uint64_t b) { return std::popcount(a ^ b); }

} // namespace kaleidra
