// TFrame6: the parameter frame of the Latoocarfian mutations beta and gamma.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

class TFrame6 : public ParameterFrame {
public:
  TFrame6(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(parent, {247, 142, {{"theta ="}, {"phi ="}, {"a ="}, {"b ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
