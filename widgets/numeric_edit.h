// The line edit that both numeric edits build on: a key filter for characters that can
// form a number, and a throttle that lets a held-down key repeat at most once per interval.
#pragma once

#include <QLineEdit>

#include <cstdint>

class QTimer;

namespace kaleidra::gui {

class NumericEdit : public QLineEdit {
  Q_OBJECT

public:
  explicit NumericEdit(QWidget *parent = nullptr);

  // The key filter admits digits only.
  bool IntegerOnly() const { return integerOnly; }
  void setIntegerOnly(bool on) { integerOnly = on; }

  // Milliseconds of the keyboard throttle; 0 switches it off.
  std::uint16_t RepeatInterval() const { return repeatInterval; }
  virtual void setRepeatInterval(std::uint16_t ms) { repeatInterval = ms; }

  // Select the whole text when the edit is entered other than by a mouse press in it.
  bool AutoSelect() const { return autoSelect; }
  void setAutoSelect(bool on) { autoSelect = on; }

  // The key filter, asked for every typed character.
  virtual bool acceptsChar(QChar c) const;

  // While true, auto-repeated keys are dropped; the throttle timer exists from a
  // throttled key until the next key release.
  bool keyThrottle() const { return throttled; }
  QTimer *throttleTimer() const { return timer; }

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;

private:
  void onThrottleTimer();

  bool integerOnly = false;
  std::uint16_t repeatInterval = 0;
  bool autoSelect = true;
  bool throttled = false;
  QTimer *timer = nullptr;
};

} // namespace kaleidra::gui
