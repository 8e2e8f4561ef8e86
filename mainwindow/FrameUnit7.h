// TFrame7: the parameter frame of the Latoocarfian mutation alpha.
#pragma once

#include "mainwindow/FrameUnit.h"

namespace kaleidra::gui {

class TFrame7 : public TParameterFrame {
public:
  TFrame7(QWidget *parent, const FrameHandlers &handlers)
      : TParameterFrame(parent,
                        {247, 171, {{"theta ="}, {"phi ="}, {"a ="}, {"b ="}, {"c ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
