// TFrame1: the parameter frame of Hopalong.
#pragma once

#include "mainwindow/FrameUnit.h"

namespace kaleidra::gui {

class TFrame1 : public TParameterFrame {
public:
  TFrame1(QWidget *parent, const FrameHandlers &handlers)
      : TParameterFrame(
            parent,
            {226, 211, {{"x ="}, {"y ="}, {"a ="}, {"b ="}, {"c ="}, {"exponent =", 112}}, 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
