// The delayed-change edit: a standard one-line edit with the number key filter and a
// throttle that lets a held-down key repeat at most once per RepeatInterval.
#pragma once

#include "widgets/numeric_edit.h"

namespace kaleidra::gui {

// Its change event is QLineEdit::textChanged and fires at once for every accepted change;
// only the keyboard's auto-repeat is thinned out, so a held digit key does not start a
// redraw per repeated character.
class DelayedEdit : public NumericEdit {
  Q_OBJECT

public:
  explicit DelayedEdit(QWidget *parent = nullptr);
};

} // namespace kaleidra::gui
