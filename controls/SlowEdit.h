// The delayed-change edit: a standard one-line edit with the number key filter and a
// throttle that lets a held-down key repeat at most once per RepeatInterval.
#pragma once

#include "controls/numeric_edit.h"

// Its change event is QLineEdit::textChanged and fires at once for every accepted change;
// only the keyboard's auto-repeat is thinned out, so a held digit key does not start a
// redraw per repeated character.
class TSlowEdit : public TNumericEdit {
  Q_OBJECT

public:
  explicit TSlowEdit(QWidget *parent = nullptr);
};
