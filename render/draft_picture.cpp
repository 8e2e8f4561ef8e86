// A draft picture through the exact draw's paint.
#include "render/draft_picture.h"

#include "engine/procedure_registry.h"

namespace kaleidra {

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
      });
  return picture;
}

} // namespace kaleidra
