// TFrame8: the parameter frame of the symmetric icon.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

// Hands ParameterFrame eight labelled entries, of which only degree carries the extra values 68
// and true, then installs the handlers in the constructor body, which runs once the base has been
// built from those entries.
class TFrame8 : public ParameterFrame {
public:
  TFrame8(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(parent, {261,
                                 269,
                                 {{"theta ="},
                                  {"phi ="},
                                  {"alpha ="},
                                  {"beta ="},
                                  {"gamma ="},
                                  {"lambda ="},
                                  {"omega ="},
                                  {"degree =", 68, true}},
                                 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
