// The decimal spin edit: a one-line edit whose value stays text as written, with a pair of
// auto-repeating up/down buttons beside it that ask the owner to step the value.
#pragma once

#include <QPointer>

#include <cstdint>
#include <functional>

#include "widgets/numeric_edit.h"
#include "widgets/spin_button.h"

namespace kaleidra::gui {

class DecimalSpinEdit;

// A step request of a spin edit: the edit and +1 (up) or -1 (down).
using StepHandler = std::function<void(DecimalSpinEdit *sender, std::int8_t direction)>;

// The spin edit. Its value is its text, never parsed here; its change event is
// QLineEdit::textChanged (typing, pasting, stepping, or text written by the program).
// Geometry and the button fields are design values until scaleBy turns them into screen
// pixels.
class DecimalSpinEdit : public NumericEdit {
  Q_OBJECT

public:
  explicit DecimalSpinEdit(QWidget *parent = nullptr);
  ~DecimalSpinEdit() override;

  // The step used only when no step handler is assigned.
  long double stepIncrement() const { return increment; }
  void setStepIncrement(long double step) { increment = step; }

  // Typing, pasting and cutting are allowed.
  bool isEditorEnabled() const { return editorEnabled; }
  void setEditorEnabled(bool on);

  // Also the buttons' auto-repeat interval (0: they repeat every 100 ms).
  void setRepeatInterval(std::uint16_t ms) override;

  std::uint16_t ButtonWidth() const { return buttonWidth; }
  void setButtonWidth(std::uint16_t width);
  std::int16_t ButtonHeightOffset() const { return buttonHeightOffset; }
  void setButtonHeightOffset(std::int16_t offset);
  std::int16_t ButtonLeft() const { return buttonLeft; }
  void setButtonLeft(std::int16_t offset);
  std::int16_t ButtonTop() const { return buttonTop; }
  void setButtonTop(std::int16_t offset);

  const StepHandler &OnUpClick() const { return onUpClick; }
  void setOnUpClick(StepHandler handler) { onUpClick = std::move(handler); }
  const StepHandler &OnDownClick() const { return onDownClick; }
  void setOnDownClick(StepHandler handler) { onDownClick = std::move(handler); }

  bool acceptsChar(QChar c) const override;

  // Beep when read-only; otherwise, only while a spin button is held, ask OnUpClick (or
  // OnDownClick) to step, or add (subtract) Increment when no handler is assigned. The
  // latter raises a conversion error for a text that is not a number.
  virtual void stepUp();
  virtual void stepDown();

  // Null only if the pair was destroyed on its own.
  SpinButtonPair *spinButtonPair() const { return spinButton; }

  // Rescales from D to M pixels per inch (for a design at 120: M = logical DPI, D = 120):
  // the bounds and a font set in pixels round to the nearest pixel, the button fields
  // become M * value div D.
  void scaleBy(int M, int D);

  void setVisible(bool visible) override;

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void stepBy(std::int8_t direction);
  void placeSpinButton();

  QPointer<SpinButtonPair> spinButton;
  long double increment = 1.0L;
  bool editorEnabled = true;
  std::uint16_t buttonWidth = 20;
  std::int16_t buttonHeightOffset = 0;
  std::int16_t buttonLeft = 0;
  std::int16_t buttonTop = 0;
  StepHandler onUpClick;
  StepHandler onDownClick;
};

} // namespace kaleidra::gui
