// A document whose host records the draws it is asked for, as the renderer's does.
#pragma once

#include <optional>

#include "document/document.h"

namespace kaleidra::fuzz {

class recordingHost : public drawHost {
public:
  void startDraw(pictureRequest request) override { last = std::move(request); }
  void abortDraw() override {}
  void cancelDraw() override { last.reset(); }
  std::optional<pictureRequest> last;
};

} // namespace kaleidra::fuzz
