// TFrame3: the parameter frame of Chip, Martin, Quadruptwo and Threeply.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

class TFrame3 : public ParameterFrame {
public:
  TFrame3(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(parent, {225, 171, {{"x ="}, {"y ="}, {"a ="}, {"b ="}, {"c ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
