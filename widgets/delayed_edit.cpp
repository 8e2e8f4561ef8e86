// The delayed-change edit; the filter and the throttle are those of every numeric edit.
#include "widgets/delayed_edit.h"

namespace kaleidra::gui {

DelayedEdit::DelayedEdit(QWidget *parent) : NumericEdit(parent) {}

} // namespace kaleidra::gui
