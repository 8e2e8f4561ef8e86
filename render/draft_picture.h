// A draft picture: the draft driver of the request's procedure, then the same paint as an
// exact draw.
#pragma once

#include "engine/draft_driver.h"
#include "render/draw_picture.h"

namespace kaleidra {

struct draftPicture {
  pictureResult result;
  draftReport report;
};

draftPicture drawDraftPicture(const pictureRequest &request, const drawContext &context,
                              const draftLimits &limits);

} // namespace kaleidra
