// The button pair of the decimal spin edit: two auto-repeating buttons and the state that
// says a button is held with the mouse.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>

class QTimer;

namespace kaleidra::gui {

// True from the moment a spin button is pressed with the mouse until it is released; the
// edit steps only while it holds.
extern bool spinButtonHeld;

// Shows an error raised by a step; the default shows a message box with the error's text.
using StepErrorReport = void (*)(QWidget *where, const std::exception &error);
void setStepErrorReport(StepErrorReport report);
void reportStepError(QWidget *where, const std::exception &error);

// One button of the pair: steps once when pressed, then after a first pause of 400 ms once
// per holdInterval while it stays pressed.
class RepeatingArrowButton : public QWidget {
  Q_OBJECT

public:
  enum ButtonFlag { showFocus = 1, autoRepeat = 2 };
  Q_DECLARE_FLAGS(ButtonFlags, ButtonFlag)

  static constexpr int firstPause = 400;

  explicit RepeatingArrowButton(QWidget *parent = nullptr);
  ~RepeatingArrowButton() override;

  std::uint16_t holdInterval() const { return interval; }
  void setHoldInterval(std::uint16_t ms) { interval = ms; }
  ButtonFlags buttonFlags() const { return flags; }
  void setButtonFlags(ButtonFlags newFlags);
  // Null before the first press; stopped between presses.
  QTimer *holdTimer() const { return timer; }

  // A strip of numGlyphs images side by side: normal, disabled, pressed.
  void setGlyph(const QPixmap &glyph, int numGlyphs);
  QPixmap glyph() const { return glyphs; }
  int numGlyphs() const { return glyphCount; }

  // The step, run once per press and per repeat tick.
  void setStepHandler(std::function<void()> handler) { step = std::move(handler); }
  // Steps once, as the keyboard does; returns false when the step failed (already reported).
  bool click();

  bool isDown() const { return down; }

signals:
  // A left-button press, before the first step.
  void pressed();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool event(QEvent *event) override;

private:
  void onHoldTimer();
  void cancelHold();

  std::function<void()> step;
  QTimer *timer = nullptr;
  std::uint16_t interval = 100;
  ButtonFlags flags;
  QPixmap glyphs;
  int glyphCount = 1;
  bool held = false; // the mouse button went down here and is not released yet
  bool down = false; // held, and the pointer is over the button
  bool stepping = false;
};
Q_DECLARE_OPERATORS_FOR_FLAGS(RepeatingArrowButton::ButtonFlags)

// The button pair, a sibling window placed beside its edit; the upper half steps up.
class SpinButtonPair : public QWidget {
  Q_OBJECT

public:
  explicit SpinButtonPair(QWidget *parent = nullptr);

  RepeatingArrowButton *topButton() const { return upButton; }
  RepeatingArrowButton *bottomButton() const { return downButton; }
  // The button that shows the focus rectangle while the pair has the focus.
  RepeatingArrowButton *focusButton() const { return focusedButton; }

  // The control focused when a button is pressed.
  QWidget *FocusControl() const { return focusControl; }
  void setFocusControl(QWidget *control) { focusControl = control; }

  void setOnUpClick(std::function<void()> handler) { onUpClick = std::move(handler); }
  void setOnDownClick(std::function<void()> handler) { onDownClick = std::move(handler); }

  // A null pixmap restores the program's arrows "SpinUp" and "SpinDown".
  QPixmap UpGlyph() const { return upButton->glyph(); }
  void setUpGlyph(const QPixmap &glyph);
  QPixmap DownGlyph() const { return downButton->glyph(); }
  void setDownGlyph(const QPixmap &glyph);
  int UpNumGlyphs() const { return upButton->numGlyphs(); }
  void setUpNumGlyphs(int count);
  int DownNumGlyphs() const { return downButton->numGlyphs(); }
  void setDownNumGlyphs(int count);

  // Whether the pair takes the focus (by Tab, and when pressed beside an unfocusable edit).
  bool TabStop() const { return tabStop; }
  void setTabStop(bool on);

protected:
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;

private:
  void buttonPressed(RepeatingArrowButton *button);
  void setFocusButton(RepeatingArrowButton *button);
  void layoutButtons();

  RepeatingArrowButton *upButton;
  RepeatingArrowButton *downButton;
  RepeatingArrowButton *focusedButton;
  QPointer<QWidget> focusControl;
  std::function<void()> onUpClick;
  std::function<void()> onDownClick;
  bool tabStop = false;
};

} // namespace kaleidra::gui
