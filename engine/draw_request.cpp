// The colouring settings from their texts, the start every draw shares, the choice of
// driver and the total a draw's progress runs up to.
#include "engine/draw_request.h"

#include <algorithm>
#include <cmath>

#include "engine/drivers.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {

// A setting is held as single; a value the single range cannot hold is an overflow.
float toSingle(long double v) {
  const float f = static_cast<float>(v);
  if (std::isinf(f)) throw OverflowError();
  return f;
}

void readColorSettingsInto(const coloringTexts &texts, colorSettings &settings) {
  settings.colorCycles = toSingle(textToNumber(texts.colorCycles));
  const int position = std::clamp(texts.startPosition, 0, startPositionMax);
  settings.startPosition =
      static_cast<float>(position / static_cast<long double>(startPositionMax));
  settings.stretch = toSingle(textToNumber(texts.stretch));
}

} // namespace

colorSettings readColorSettings(const coloringTexts &texts) {
  colorSettings settings;
  readColorSettingsInto(texts, settings);
  return settings;
}

std::int32_t beginDrawing(const drawRequest &request, drawOutcome &outcome) {
  readColorSettingsInto(request.coloring, outcome.coloring);
  const std::int32_t points = textToInteger(request.points);
  if (points < 0) throw ConversionError("'" + request.points + "' is not a number of points");
  return points;
}

paintKind paintKindOf(procedureFamily family) {
  switch (family) {
  case procedureFamily::valueGrid: return paintKind::valueGrid;
  case procedureFamily::depthShading: return paintKind::depthGrid;
  case procedureFamily::hitCounts: return paintKind::hitGrid;
  }
  return paintKind::valueGrid;
}

void runDriver(const drawRequest &request, drawOutcome &outcome, const drawContext &context) {
  if (!isProcedureIndex(request.procedureIndex))
    throw IterationError("The procedure has no driver.");
  procedureAt(request.procedureIndex).driver(request, outcome, context);
}

std::uint64_t progressTotal(const drawRequest &request) {
  try {
    const std::int32_t points = textToInteger(request.points);
    if (points < 0) return 0;
    const bool oversampled = isProcedureIndex(request.procedureIndex) &&
                             procedureAt(request.procedureIndex).hitCounts() && request.oversample;
    return static_cast<std::uint64_t>(points) * (oversampled ? 16 : 1);
  } catch (const ConversionError &) {
    return 0;
  }
}

} // namespace kaleidra
