// A draft picture through the exact draw's paint.
#include "render/draft_picture.h"

namespace kaleidra {

draftPicture drawDraftPicture(const pictureRequest &request, const drawContext &context,
                              const draftLimits &limits) {
  draftPicture picture;
  picture.result = drawPictureWith(
      request, context, [&](const drawRequest &draw, drawOutcome &outcome, const drawContext &c) {
        picture.report = runDraftDriver(draw, outcome, c, limits);
      });
  return picture;
}

} // namespace kaleidra
