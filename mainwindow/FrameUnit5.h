// TFrame5: the parameter frame of the original Latoocarfian map and Pickover.
#pragma once

#include "mainwindow/FrameUnit.h"

namespace kaleidra::gui {

class TFrame5 : public TParameterFrame {
public:
  TFrame5(QWidget *parent, const FrameHandlers &handlers)
      : TParameterFrame(
            parent, {247, 200, {{"theta ="}, {"phi ="}, {"a ="}, {"b ="}, {"c ="}, {"d ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
