// TFrame1: the parameter frame of Hopalong.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

class TFrame1 : public ParameterFrame {
public:
  TFrame1(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(
            parent,
            {226, 211, {{"x ="}, {"y ="}, {"a ="}, {"b ="}, {"c ="}, {"exponent =", 112}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
