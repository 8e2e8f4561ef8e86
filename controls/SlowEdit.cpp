// The delayed-change edit; the filter and the throttle are those of every numeric edit.
#include "controls/SlowEdit.h"

TSlowEdit::TSlowEdit(QWidget *parent) : TNumericEdit(parent) {}
