// A draw as data: the request (what the controls showed when the draw was asked for),
// the buffers a draw leaves for the paint routines and later repaints, the outcome a
// driver fills in, and the context it runs in (cancel flag, progress sink).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/grid.h"
#include "engine/procedure_registry.h"
#include "numbers/errors.h"
#include "numbers/fp_flags.h"

namespace kaleidra {

// ---- Inputs ------------------------------------------------------------------------------

// The picture's size and the mapping of orbit coordinates onto it.
struct imageGeometry {
  std::uint16_t imageWidth = 400, imageHeight = 400;
  float imageScale = 0, xOffset = 0, yOffset = 0;

  bool operator==(const imageGeometry &) const = default;
};

inline constexpr int startPositionMax = 600;

// The colouring settings a draw or repaint uses, held in single precision: that decides
// which entry a value on a colour boundary gets.
struct colorSettings {
  float colorCycles = 1, startPosition = 0, stretch = 0;
};

// "euler" or "rk4", as files hold it; anything else reads as Euler, as a file from before
// the choice existed does.
const char *integratorName(flowIntegrator integrator);
flowIntegrator integratorNamed(const std::string &text);

// Everything a draw's buffers depend on: two draws of equal orbit requests compute the same
// buffers, so a picture whose orbit request is unchanged is repainted, not drawn again.
// A field added here takes part in the comparison by itself.
struct orbitRequest {
  int procedureIndex = 0;            // registry row 1 ... procedureCount
  std::array<std::string, 9> params; // the frame's texts; empty where it has no edit
  std::string points;                // "number of points:"
  imageGeometry geometry;
  bool autoResize = true, autoCenter = true, oversample = false;
  float rotation = 0;                                // the current row's
  bool doNotRotate = false;                          // "do not rotate simple orbits"
  flowIntegrator integrator = flowIntegrator::euler; // the flows' step; other rows ignore it
  // The draw also counts how often each cell is reached, where its buffer keeps the last
  // visit (drawBuffers::hitCounts), so that a density colouring can be painted from it.
  bool keepsHitCounts = false;

  bool operator==(const orbitRequest &) const = default;
};

// What a driver runs: the orbit, and how many threads it may use (1 runs the serial code,
// 0 every core; any count draws the same bytes).
struct drawRequest : orbitRequest {
  int threads = 1;

  const orbitRequest &orbit() const { return *this; }
};

// ---- Buffers and outcome ------------------------------------------------------------------

// 5 bytes: hits then shade (packed, so an oversampled full-screen grid stays small).
#pragma pack(push, 1)
struct depthCell {
  std::uint32_t hits;
  std::uint8_t shade;
};
#pragma pack(pop)
static_assert(sizeof(depthCell) == 5);

// What the last draws left: a buffer lives from the draw that creates it until a later
// draw creates a new one, so repaints work on the last orbit computed. A published grid
// is never written again.
struct drawBuffers {
  std::shared_ptr<const Grid<float>> valueGrid;     // planar maps, KAM torus
  std::shared_ptr<const Grid<depthCell>> depthGrid; // flows, maps, icons
  // How often the orbits reached each cell, where the buffer above keeps something else
  // (the last visit): left by drafts, and by exact draws asked to keep them, so that a
  // density colouring has the counts.
  std::shared_ptr<const Grid<std::uint32_t>> hitCounts;
  float maxValue = 0;
  std::uint32_t hitMax = 0;
  std::uint8_t oversampleFactor = 1;
};

// Which paint routine colours a procedure's buffer: one for each family.
enum class paintKind { valueGrid, depthGrid, hitGrid };
paintKind paintKindOf(procedureFamily family);

// What a driver leaves, whether it ends normally or not: it starts as the previous
// buffers and the request's geometry and changes where the driver gets to.
struct drawOutcome {
  drawBuffers buffers;
  imageGeometry geometry;
  colorSettings coloring; // as the draw read them
  // Points of independent orbits added to the hit counts after the draw (refining).
  std::uint64_t refinedPoints = 0;
};

// ---- Context ------------------------------------------------------------------------------

// Receives the count of a running draw at the moments the progress routine shows it
// (called on the drawing thread).
class progressSink {
public:
  virtual ~progressSink() = default;
  virtual void progress(std::uint32_t count) = 0;
  // Right after progress(), on the thread that reports it: the outcome the draw is filling,
  // whose cells it may read there (a progressive picture's snapshot).
  virtual void filled(const drawOutcome &) {}
};

struct drawContext {
  const std::atomic<bool> *cancel = nullptr; // set from any thread: the draw stops
  progressSink *sink = nullptr;
  // Receives the number of rows painted so far, every few rows (nullptr: not wanted).
  progressSink *paintSink = nullptr;
  // The outcome being filled, handed to the sink's filled() (set by drawPicture).
  const drawOutcome *filling = nullptr;

  bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

// Raises the silent abort when the draw is cancelled; every `interval` counts (and at the
// total) hands the count to the sink.
inline void reportProgress(const drawContext &context, std::uint32_t count, std::uint32_t total,
                           std::uint32_t interval) {
  if (context.cancelled()) [[unlikely]]
    throw AbortSignal();
  if ((count % interval == 0 || count == total) && context.sink) [[unlikely]] {
    // The sink must neither see nor leave behind the draw's FP flags.
    FpFlagsGuard guard;
    context.sink->progress(count);
    if (context.filling) context.sink->filled(*context.filling);
  }
}

// ---- Drivers ------------------------------------------------------------------------------

// Runs the driver of the request's procedure into `outcome` (which the caller starts from
// the previous buffers and the request's geometry). Failures are exceptions of the kinds
// in numbers/errors.h; the outcome then holds what the driver had done.
void runDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context);

// The number of points the progress of a draw of `request` runs up to (0 when the points
// text does not convert).
std::uint64_t progressTotal(const drawRequest &request);

} // namespace kaleidra
