// One whole draw as a function: the driver of the request's procedure, then the paint of
// the buffer it filled. Runs on any thread (the floating-point flags are the thread's own)
// and touches nothing but its arguments.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/draw_request.h"
#include "engine/failure.h"
#include "palette/palette_model.h"
#include "render/coloring.h"
#include "render/paint.h"

namespace kaleidra {

// Everything a draw needs, taken from the document when the draw is asked for.
struct pictureRequest {
  drawRequest draw;
  pictureColoring coloring; // texts read when the draw starts, before the driver runs
  drawBuffers previous;     // the buffers the last draw left
  int graphWidth = 280, graphHeight = 100;
  // Set: the painted rows go there as they are painted (a picture written straight into
  // its file), and the result's picture holds none of them.
  pictureRowSink *rowSink = nullptr;
  // In density colouring: for this many seconds after the draw, points of independent
  // orbits are added to its hit counts before the paint (kaleidra-render --refine).
  double refineSeconds = 0;
  // Set: hit counts coloured as a window of the picture this census counts (paintInputs).
  const hitCensus *census = nullptr;
};

struct pictureResult {
  drawOutcome outcome;                // buffers, fitted geometry, colouring as read
  paintedPicture picture;             // painted only when the driver ended normally
  std::optional<FailureKind> failure; // empty: the draw and the paint ended normally
  // The exception's own text, for diagnostics; for OutOfMemory the status text.
  std::string failureText;
};

pictureResult drawPicture(const pictureRequest &request, const drawContext &context);

// The paint setup, the one place that makes it: what painting `buffers` reads, from the
// request's colouring (its texts read as `settings`) and its draw (the procedure's family,
// the threads, the graph's size). Every paint of a draw, a snapshot or a repaint starts here.
paintInputs paintSetup(const pictureRequest &request, const colorSettings &settings,
                       const drawBuffers &buffers);

// drawPicture with another driver in place of runDriver (a draft's).
using pictureDriver = std::function<void(const drawRequest &, drawOutcome &, const drawContext &)>;
pictureResult drawPictureWith(const pictureRequest &request, const drawContext &context,
                              const pictureDriver &driver);

// The status text of a failed result (failureMessage, or the memory refusal's own text).
std::string failureStatus(const pictureResult &result, bool userAborted);

// What a failed result says beside its status text, where the draw names the value it
// refused: too many points to count, with the oversampling that multiplied them. Empty
// otherwise. The renderer prints it on the line before the status message, the window's
// status bar after it.
std::string failureDetail(const pictureResult &result);

} // namespace kaleidra
