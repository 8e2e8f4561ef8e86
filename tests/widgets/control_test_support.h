// Helpers of the control tests: counting beeps through the NewMath hook, firing a timer
// without waiting for it, and key strokes as the keyboard's auto-repeat delivers them.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "numbers/number_text.h"

namespace controltest {

inline int beeps = 0;

// Installs the counting hook and starts the count at zero.
inline void countBeeps() {
  beeps = 0;
  kaleidra::setBeepHook([] { ++beeps; });
}

// Delivers the timer's tick now; false when the timer is missing or not running.
[[nodiscard]] inline bool fire(QTimer *timer) {
  if (!timer || !timer->isActive()) return false;
  return QMetaObject::invokeMethod(timer, "timeout");
}

// A press that the keyboard repeats while the key is held.
inline void repeatPress(QWidget *widget, Qt::Key key, const QString &text) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, true);
  QApplication::sendEvent(widget, &event);
}

// The release that some systems send before each repeated press.
inline void repeatRelease(QWidget *widget, Qt::Key key, const QString &text) {
  QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, text, true);
  QApplication::sendEvent(widget, &event);
}

inline void press(QWidget *widget, Qt::Key key, const QString &text) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, false);
  QApplication::sendEvent(widget, &event);
}

inline void release(QWidget *widget, Qt::Key key, const QString &text) {
  QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, text, false);
  QApplication::sendEvent(widget, &event);
}

} // namespace controltest
