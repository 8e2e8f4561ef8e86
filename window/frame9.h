// TFrame9: the parameter frame of the second symmetric icon.
#pragma once

#include "window/parameter_frame.h"

namespace kaleidra::gui {

// Hands ParameterFrame nine labelled entries, the last two, degree and p, with the extra values 68
// and true, then installs the handlers. One entry more than TFrame8 goes with a second number 29
// larger, 298 against 269.
class TFrame9 : public ParameterFrame {
public:
  TFrame9(QWidget *parent, const FrameHandlers &handlers)
      : ParameterFrame(parent, {261,
                                 298,
                                 {{"theta ="},
                                  {"phi ="},
                                  {"alpha ="},
                                  {"beta ="},
                                  {"gamma ="},
                                  {"delta ="},
                                  {"lambda ="},
                                  {"degree =", 68, true},
                                  {"p =", 68, true}},
                                 0}) {
    installHandlers(handlers);
  }
};

} // namespace kaleidra::gui
