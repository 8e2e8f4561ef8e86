// TFrame4: the parameter frame of the Lorenz flows and Rossler.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

class TFrame4 : public ParameterFrame {
public:
  TFrame4(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(
            parent, {247, 211, {{"theta ="}, {"phi ="}, {"a ="}, {"b ="}, {"c ="}, {"dt ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
