// TFrame7: the parameter frame of the Latoocarfian mutation alpha.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

class TFrame7 : public ParameterFrame {
public:
  TFrame7(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(parent,
                        {247, 171, {{"theta ="}, {"phi ="}, {"a ="}, {"b ="}, {"c ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
