// The decimal spin edit: stepping, the keys it handles beyond the shared filter, and the
// button pair that follows it around as a sibling.
#include "widgets/decimal_spin_edit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <limits>

#include "numbers/number_text.h"

namespace kaleidra::gui {

namespace {

// Keys that change the text without typing a character.
bool isEditingCommand(QKeyEvent *event) {
  for (QKeySequence::StandardKey key :
       {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo,
        QKeySequence::Delete, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine})
    if (event->matches(key)) return true;
  return false;
}

// value * m / d to the nearest integer, halves away from zero.
int mulDiv(int value, int m, int d) {
  return static_cast<int>(std::lround(static_cast<double>(value) * m / d));
}

template <typename T> T scaledField(T value, int m, int d) {
  const long long scaled = static_cast<long long>(value) * m / d;
  return static_cast<T>(
      std::clamp<long long>(scaled, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

} // namespace

DecimalSpinEdit::DecimalSpinEdit(QWidget *parent) : NumericEdit(parent) {
  setText(QStringLiteral("0"));
  spinButton = new SpinButtonPair(parentWidget());
  spinButton->setFocusControl(this);
  spinButton->setOnUpClick([this] { stepUp(); });
  spinButton->setOnDownClick([this] { stepDown(); });
  spinButton->installEventFilter(this);
  setRepeatInterval(RepeatInterval());
  placeSpinButton();
}

DecimalSpinEdit::~DecimalSpinEdit() {
  if (!spinButton) return;
  spinButton->removeEventFilter(this);
  delete spinButton;
}

void DecimalSpinEdit::setEditorEnabled(bool on) {
  editorEnabled = on;
  setAcceptDrops(on);
}

void DecimalSpinEdit::setRepeatInterval(std::uint16_t ms) {
  NumericEdit::setRepeatInterval(ms);
  if (!spinButton) return;
  const std::uint16_t hold = ms == 0 ? 100 : ms;
  spinButton->topButton()->setHoldInterval(hold);
  spinButton->bottomButton()->setHoldInterval(hold);
}

void DecimalSpinEdit::setButtonWidth(std::uint16_t width) {
  buttonWidth = width;
  placeSpinButton();
}

void DecimalSpinEdit::setButtonHeightOffset(std::int16_t offset) {
  buttonHeightOffset = offset;
  placeSpinButton();
}

void DecimalSpinEdit::setButtonLeft(std::int16_t offset) {
  buttonLeft = offset;
  placeSpinButton();
}

void DecimalSpinEdit::setButtonTop(std::int16_t offset) {
  buttonTop = offset;
  placeSpinButton();
}

bool DecimalSpinEdit::acceptsChar(QChar c) const {
  if (!NumericEdit::acceptsChar(c)) return false;
  return editorEnabled || (c.unicode() < 32 && c.unicode() != 8);
}

void DecimalSpinEdit::stepUp() { stepBy(+1); }

void DecimalSpinEdit::stepDown() { stepBy(-1); }

void DecimalSpinEdit::stepBy(std::int8_t direction) {
  if (isReadOnly()) {
    kaleidra::beep();
    return;
  }
  // Keyboard steps and the buttons' release clicks arrive here too; only a held button steps.
  if (!spinButtonHeld) return;
  const StepHandler handler = direction > 0 ? onUpClick : onDownClick;
  if (handler) {
    handler(this, direction);
    return;
  }
  const long double value = kaleidra::textToNumber(text().toStdString()) + direction * increment;
  setText(QString::fromStdString(kaleidra::formatGeneral(value, 15)));
}

void DecimalSpinEdit::scaleBy(int M, int D) {
  if (M == D || M <= 0 || D <= 0) return;
  // Scaling the edges rather than the size keeps neighbouring controls aligned.
  const QRect bounds = geometry();
  const int left = mulDiv(bounds.x(), M, D);
  const int top = mulDiv(bounds.y(), M, D);
  const int right = mulDiv(bounds.x() + bounds.width(), M, D);
  const int bottom = mulDiv(bounds.y() + bounds.height(), M, D);
  buttonWidth = scaledField(buttonWidth, M, D);
  buttonHeightOffset = scaledField(buttonHeightOffset, M, D);
  buttonLeft = scaledField(buttonLeft, M, D);
  buttonTop = scaledField(buttonTop, M, D);
  if (testAttribute(Qt::WA_SetFont) && font().pixelSize() > 0) {
    QFont scaled = font();
    scaled.setPixelSize(std::max(1, mulDiv(scaled.pixelSize(), M, D)));
    setFont(scaled);
  }
  setGeometry(left, top, right - left, bottom - top);
  placeSpinButton();
}

void DecimalSpinEdit::placeSpinButton() {
  if (!spinButton) return;
  const QRect edit = geometry();
  int height = edit.height() - 2 + buttonHeightOffset;
  if (height < 14) height = std::min(edit.height(), 14);
  spinButton->setGeometry(edit.x() + edit.width() + 1 + buttonLeft, edit.y() + 1 + buttonTop,
                          buttonWidth, height);
}

void DecimalSpinEdit::setVisible(bool visible) {
  NumericEdit::setVisible(visible);
  // Without a parent the pair would be a window of its own; it shows once the edit has one.
  if (spinButton && spinButton->parentWidget()) spinButton->setVisible(visible);
}

void DecimalSpinEdit::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
    event->accept();
    try {
      if (event->key() == Qt::Key_Up)
        stepUp();
      else
        stepDown();
    } catch (const std::exception &error) {
      reportStepError(this, error);
    }
    return;
  }
  if (!editorEnabled && isEditingCommand(event)) {
    event->accept();
    return;
  }
  NumericEdit::keyPressEvent(event);
}

void DecimalSpinEdit::contextMenuEvent(QContextMenuEvent *event) {
  if (editorEnabled) {
    NumericEdit::contextMenuEvent(event);
    return;
  }
  // The read-only menu: copy and select all, without paste, cut, delete or undo.
  const bool readOnly = isReadOnly();
  setReadOnly(true);
  QMenu *menu = createStandardContextMenu();
  setReadOnly(readOnly);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void DecimalSpinEdit::mouseReleaseEvent(QMouseEvent *event) {
  // The middle button pastes the selection on some systems.
  if (!editorEnabled && event->button() == Qt::MiddleButton) {
    event->accept();
    return;
  }
  NumericEdit::mouseReleaseEvent(event);
}

void DecimalSpinEdit::moveEvent(QMoveEvent *event) {
  NumericEdit::moveEvent(event);
  placeSpinButton();
}

void DecimalSpinEdit::resizeEvent(QResizeEvent *event) {
  NumericEdit::resizeEvent(event);
  placeSpinButton();
}

void DecimalSpinEdit::changeEvent(QEvent *event) {
  // A disabled edit's buttons must not step it either.
  if (event->type() == QEvent::EnabledChange && spinButton) spinButton->setEnabled(isEnabled());
  NumericEdit::changeEvent(event);
}

bool DecimalSpinEdit::event(QEvent *event) {
  if (event->type() == QEvent::ParentChange && spinButton) {
    spinButton->setParent(parentWidget());
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden))
      spinButton->hide();
    placeSpinButton();
  }
  return NumericEdit::event(event);
}

bool DecimalSpinEdit::eventFilter(QObject *watched, QEvent *event) {
  // The pair belongs beside the edit; a move or resize from elsewhere (a frame scaling all
  // of its children, say) is undone.
  // The type comes first: a pair being destroyed still passes events through here, and
  // must not be touched then.
  if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && watched == spinButton)
    placeSpinButton();
  return NumericEdit::eventFilter(watched, event);
}

} // namespace kaleidra::gui
