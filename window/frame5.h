// TFrame5: the parameter frame of the original Latoocarfian map and Pickover.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

class TFrame5 : public ParameterFrame {
public:
  TFrame5(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(
            parent, {247, 200, {{"theta ="}, {"phi ="}, {"a ="}, {"b ="}, {"c ="}, {"d ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
