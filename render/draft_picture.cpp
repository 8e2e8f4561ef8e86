// A draft picture through the exact draw's paint.
#include "render/draft_picture.h"

#include <algorithm>

#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "render/finished_estimate.h"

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
        // Coloured as the exact picture will be, not as a picture of fewer points is.
        matchFinishedDraw(draw, outcome.buffers, picture.report.points, drawThreads(draw.threads),
                          request.coloring.options.density);
      });
  return picture;
}

} // namespace kaleidra
