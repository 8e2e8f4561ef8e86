// A draft picture through the exact draw's paint.
#include "render/draft_picture.h"

#include <algorithm>

#include "engine/procedure_registry.h"

namespace kaleidra {

namespace {

// A draft cut short by its time reaches only some of the iteration numbers of the exact
// draw; its newest visit stands for the exact draw's last point, so that a last-visit
// draft is coloured as the exact picture will be rather than in the low part of the range.
void matchExactTop(const drawRequest &draw, drawOutcome &outcome) {
  if (!isProcedureIndex(draw.procedureIndex)) return;
  const procedureDefinition &row = procedureAt(draw.procedureIndex);
  drawBuffers &b = outcome.buffers;
  if (paintKindOf(row.family) == paintKind::depthGrid && b.depthGrid) {
    std::uint32_t latest = 0;
    const depthCell *cells = b.depthGrid->data();
    for (std::size_t i = 0, n = b.depthGrid->rows() * b.depthGrid->columns(); i < n; ++i)
      latest = std::max(latest, std::uint32_t{cells[i].hits}); // a copy: the cell is packed
    if (latest > 0) b.maxValue = static_cast<float>(latest);
  } else if (paintKindOf(row.family) == paintKind::valueGrid && b.valueGrid &&
             row.fieldWith(fieldRole::startX) != 0) {
    // One orbit's iteration numbers (the torus's values are radii, its top the largest).
    float latest = 0;
    const float *cells = b.valueGrid->data();
    for (std::size_t i = 0, n = b.valueGrid->rows() * b.valueGrid->columns(); i < n; ++i)
      latest = std::max(latest, cells[i]);
    if (latest > 0) b.maxValue = latest;
  }
}

} // namespace

draftPicture drawDraftPicture(const pictureRequest &request, const drawContext &context,
                              const draftLimits &limits) {
  draftPicture picture;
  // A procedure without a draft step of its own is drawn exactly, a draft that is late.
  const int index = request.draw.procedureIndex;
  if (isProcedureIndex(index) && !hasDraftStep(procedureAt(index))) {
    picture.result = drawPicture(request, context);
    return picture;
  }
  picture.result = drawPictureWith(
      request, context, [&](const drawRequest &draw, drawOutcome &outcome, const drawContext &c) {
        picture.report = runDraftDriver(draw, outcome, c, limits);
        matchExactTop(draw, outcome);
      });
  return picture;
}

} // namespace kaleidra
