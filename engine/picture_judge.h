// A found configuration's picture, drawn by the exact driver at the size it will be shown:
// whether it draws at all, how much of the frame its lit pixels cover, how centred and wide
// they are, and a small hash of them that tells near-duplicates of one batch apart.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_request.h"

#include "engine/attractor_search.h"
#include "engine/failure.h"

namespace kaleidra {

// Draws `c` exactly, on the calling thread, at width x height, fitted and centred as a
// found picture is drawn; a failure of the draw (or a cancel) gives drawn = false.
// A zoomed configuration is drawn at its view, scaled to the size. `litPoints`, when given,
// receives the orbit coordinates of up to 64 lit pixels spread over the picture, and
// `fittedScale` the scale the draw took.
// `kept`, when given, receives the draw itself after it ended normally.
drawnLook lookAtDrawnPicture(const searchConfiguration &c, int width, int height,
                             const std::atomic<bool> *cancel = nullptr,
                             std::vector<std::array<double, 2>> *litPoints = nullptr,
                             double *fittedScale = nullptr,
                             std::shared_ptr<const exactDrawing> *kept = nullptr);

// The draw of `c` at width x height as a found picture is drawn: fitted or at its zoom, the
// row's rotation and integrator, on one thread.
drawRequest discoveryRequest(const searchConfiguration &c, int width, int height);

// Runs the driver of `request` into `outcome`, unless `drawn` was drawn for the same orbit
// request: then it takes that draw's buffers and fitted geometry, which the driver would
// compute again byte for byte.
void driveOrReuse(const exactDrawing *drawn, const drawRequest &request, drawOutcome &outcome,
                  const drawContext &context);

// The same look from a draft of `c` (engine/draft_driver.h): one orbit of every point in
// double precision, unchecked, which costs a tenth to a twentieth of the exact draw and
// lights nearly the same pixels; it tells which candidates are worth drawing exactly.
// A row without a draft is drawn exactly.
drawnLook lookAtDraftPicture(const searchConfiguration &c, int width, int height,
                             const std::atomic<bool> *cancel = nullptr,
                             std::vector<std::array<double, 2>> *litPoints = nullptr,
                             double *fittedScale = nullptr);

// The geometry a configuration is drawn with at width x height: fitted (auto resize and
// centre), or its zoomed view (both off).
imageGeometry discoveryGeometry(const searchConfiguration &c, int width, int height, bool &autoFit);

// How an exact draw of `c` with `points` points at width x height ends: the kind of its
// failure, or none. With few points it tells at once whether the configuration draws at
// all (its texts convert, its transient stays finite).
std::optional<FailureKind> drawFailure(const searchConfiguration &c, const std::string &points,
                                       int width, int height);

// The number of blocks in which two hashes differ (0 ... 64).
int hashDistance(std::uint64_t a, std::uint64_t b);

} // namespace kaleidra
