// TFrame2: the parameter frame of the KAM torus.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

class TFrame2 : public ParameterFrame {
public:
  TFrame2(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(parent,
                        {272, 142, {{"theta ="}, {"max orbit ="}, {"step ="}, {"bailout ="}}, 3}) {
    installHandlers(handlers);
    // The amount of work depends on the step, so its edit re-checks the draw limit.
    setChangeHandler(edit(3), handlers.stepChange);
  }
};

} // namespace kaleidra::gui
