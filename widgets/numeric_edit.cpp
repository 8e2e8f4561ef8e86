// Key filter and key-repeat throttle of the numeric edits.
#include "widgets/numeric_edit.h"

#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "numbers/number_text.h"

namespace kaleidra::gui {

namespace {

// Ctrl or Meta strokes are commands (copy, select all, ...), not typed characters; the edit
// never inserts their text. Ctrl+Alt is AltGr on some systems and does type characters.
bool isCommandStroke(const QKeyEvent *event) {
  const Qt::KeyboardModifiers mods = event->modifiers();
  if ((mods & Qt::ControlModifier) && (mods & Qt::AltModifier)) return false;
  return (mods & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

bool isReturn(const QKeyEvent *event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Enter is refused by the filter, but in a dialog with a default button it belongs to that
// button, which presses without a beep.
bool dialogTakesReturn(const QWidget *edit) {
  const auto *dialog = qobject_cast<const QDialog *>(edit->window());
  if (!dialog) return false;
  const auto buttons = dialog->findChildren<QPushButton *>();
  for (const QPushButton *button : buttons)
    if (button->isDefault() && button->isVisible()) return true;
  return false;
}

} // namespace

NumericEdit::NumericEdit(QWidget *parent) : QLineEdit(parent) {}

bool NumericEdit::acceptsChar(QChar c) const {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return true;
  // The program writes and reads numbers with '.' whatever the locale, so a locale's own
  // separator could only produce text that never converts.
  if (!integerOnly && (u == '+' || u == '-' || u == '.' || u == 'E' || u == 'e')) return true;
  return u < 32 && u != 13;
}

void NumericEdit::keyPressEvent(QKeyEvent *event) {
  const QString text = event->text();
  // Keys without a character (arrows, Home, function keys) and Delete are not typed
  // characters; they are neither filtered nor throttled.
  if (text.isEmpty() || event->key() == Qt::Key_Delete) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (!isCommandStroke(event)) {
    bool accepted = true;
    for (QChar c : text) accepted = accepted && acceptsChar(c);
    if (!accepted) {
      if (isReturn(event) && dialogTakesReturn(this)) {
        event->ignore();
      } else if (event->modifiers() & Qt::AltModifier &&
                 !(event->modifiers() & Qt::ControlModifier)) {
        event->ignore(); // an Alt stroke is a menu mnemonic, not a mistyped character
      } else {
        event->accept();
        kaleidra::beep();
      }
      return;
    }
  }
  // Only the keyboard's own repeats are thinned out: a new stroke always passes, even
  // while the previous key is still down, so fast typing loses nothing.
  if (throttled && event->isAutoRepeat()) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
  if (repeatInterval > 0) {
    throttled = true;
    if (!timer) {
      timer = new QTimer(this);
      timer->setInterval(repeatInterval);
      connect(timer, &QTimer::timeout, this, &NumericEdit::onThrottleTimer);
    }
    timer->start();
  }
}

void NumericEdit::keyReleaseEvent(QKeyEvent *event) {
  // Some systems send a release before every repeated press; only a real release ends
  // the throttle.
  if (!event->isAutoRepeat()) {
    delete timer;
    timer = nullptr;
    throttled = false;
  }
  QLineEdit::keyReleaseEvent(event);
}

void NumericEdit::onThrottleTimer() {
  throttled = false;
  timer->stop();
}

void NumericEdit::inputMethodEvent(QInputMethodEvent *event) {
  const QString commit = event->commitString();
  bool accepted = true;
  for (QChar c : commit) accepted = accepted && acceptsChar(c);
  if (!accepted) {
    kaleidra::beep();
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(event);
}

void NumericEdit::focusInEvent(QFocusEvent *event) {
  const bool hadSelection = hasSelectedText();
  QLineEdit::focusInEvent(event);
  switch (event->reason()) {
  case Qt::TabFocusReason:
  case Qt::BacktabFocusReason:
  case Qt::ShortcutFocusReason:
  case Qt::OtherFocusReason:
    if (autoSelect)
      selectAll();
    else if (!hadSelection)
      deselect();
    break;
  default: break; // a mouse press places the cursor; returning to the window keeps the selection
  }
}

} // namespace kaleidra::gui
