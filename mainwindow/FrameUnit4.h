// TFrame4: the parameter frame of the Lorenz flows and Rossler.
#pragma once

#include "mainwindow/FrameUnit.h"

namespace kaleidra::gui {

class TFrame4 : public TParameterFrame {
public:
  TFrame4(QWidget *parent, const FrameHandlers &handlers)
      : TParameterFrame(
            parent, {247, 211, {{"theta ="}, {"phi ="}, {"a ="}, {"b ="}, {"c ="}, {"dt ="}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
