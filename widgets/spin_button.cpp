// The spin edit's button pair: pressing, holding and the repeat timer, the focus rectangle,
// and the arrow glyphs from the program's resources.
#include "widgets/spin_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

// Outside any namespace, as the resource initialiser must be; calling it also keeps the
// resources linked in from the static library.
static QPixmap programGlyph(const char *name) {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(spin_buttons);
    return true;
  }();
  (void)loaded;
  return QPixmap(QStringLiteral(":/") + QLatin1String(name));
}

namespace kaleidra::gui {

bool spinButtonHeld = false;

namespace {

void showStepError(QWidget *where, const std::exception &error) {
  QMessageBox::critical(where ? where->window() : nullptr, QApplication::applicationDisplayName(),
                        QString::fromUtf8(error.what()));
}

StepErrorReport stepErrorReport = showStepError;

} // namespace

void setStepErrorReport(StepErrorReport report) {
  stepErrorReport = report ? report : showStepError;
}

void reportStepError(QWidget *where, const std::exception &error) { stepErrorReport(where, error); }

RepeatingArrowButton::RepeatingArrowButton(QWidget *parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);
}

RepeatingArrowButton::~RepeatingArrowButton() {
  if (held) spinButtonHeld = false;
}

void RepeatingArrowButton::setButtonFlags(ButtonFlags newFlags) {
  if (newFlags == flags) return;
  flags = newFlags;
  update();
}

void RepeatingArrowButton::setGlyph(const QPixmap &glyph, int numGlyphs) {
  glyphs = glyph;
  glyphCount = qMax(1, numGlyphs);
  update();
}

bool RepeatingArrowButton::click() {
  // A tick that falls due while a step lets events run is skipped, so a slow step slows
  // the repeat instead of nesting steps.
  if (!step || stepping) return true;
  QPointer<RepeatingArrowButton> self(this);
  stepping = true;
  try {
    step();
  } catch (const std::exception &error) {
    if (!self) {
      reportStepError(nullptr, error);
      return false;
    }
    stepping = false;
    cancelHold();
    reportStepError(this, error);
    return false;
  }
  if (self) stepping = false;
  return static_cast<bool>(self);
}

void RepeatingArrowButton::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  event->accept();
  spinButtonHeld = true;
  held = true;
  down = true;
  update();
  QPointer<RepeatingArrowButton> self(this);
  emit pressed();
  if (!self || !held) return;
  if (!click() || !held) return;
  if (flags & autoRepeat) {
    if (!timer) {
      timer = new QTimer(this);
      connect(timer, &QTimer::timeout, this, &RepeatingArrowButton::onHoldTimer);
    }
    timer->setInterval(firstPause);
    timer->start();
  }
}

void RepeatingArrowButton::mouseDoubleClickEvent(QMouseEvent *event) {
  // The second press of a double click steps like any press, once, whether or not the
  // system also delivered it as a plain press.
  if (held) {
    event->accept();
    return;
  }
  mousePressEvent(event);
}

void RepeatingArrowButton::mouseMoveEvent(QMouseEvent *event) {
  if (!held) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  // Dragged off the button it pops up and stops repeating until the pointer returns.
  const bool inside = rect().contains(event->position().toPoint());
  if (inside != down) {
    down = inside;
    update();
  }
}

void RepeatingArrowButton::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || !held) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  // A release never steps: one press is one step plus one per repeat tick.
  cancelHold();
}

void RepeatingArrowButton::onHoldTimer() {
  timer->setInterval(interval);
  if (held && down) click();
}

void RepeatingArrowButton::cancelHold() {
  if (held) spinButtonHeld = false;
  held = false;
  down = false;
  if (timer) timer->stop();
  update();
}

bool RepeatingArrowButton::event(QEvent *event) {
  // A hold also ends when the mouse can no longer be released here: the window loses the
  // activation (say to a message box), or the button is hidden or disabled.
  switch (event->type()) {
  case QEvent::WindowDeactivate:
  case QEvent::Hide:
    if (held) cancelHold();
    break;
  case QEvent::EnabledChange:
    if (held && !isEnabled()) cancelHold();
    break;
  default: break;
  }
  return QWidget::event(event);
}

void RepeatingArrowButton::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  QStyleOptionButton option;
  option.initFrom(this);
  option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);

  if (!glyphs.isNull()) {
    const int cellWidth = glyphs.width() / glyphCount;
    int cell = 0;
    if (!isEnabled() && glyphCount > 1)
      cell = 1;
    else if (down && glyphCount > 2)
      cell = 2;
    QPixmap image = glyphs.copy(cell * cellWidth, 0, cellWidth, glyphs.height());
    if (!isEnabled() && glyphCount == 1)
      image = style()->generatedIconPixmap(QIcon::Disabled, image, &option);
    const QSizeF size = image.deviceIndependentSize();
    const int shift = down ? 1 : 0;
    const QPointF topLeft((width() - size.width()) / 2 + shift,
                          (height() - size.height()) / 2 + shift);
    painter.drawPixmap(topLeft.toPoint(), image);
  }

  if (flags & showFocus) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(3, 3, -3, -3);
    if (down) focus.rect.translate(1, 1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

SpinButtonPair::SpinButtonPair(QWidget *parent)
    : QWidget(parent), upButton(new RepeatingArrowButton(this)),
      downButton(new RepeatingArrowButton(this)), focusedButton(upButton) {
  setFocusPolicy(Qt::NoFocus);
  setMinimumWidth(15);
  upButton->setObjectName(QStringLiteral("topButton"));
  downButton->setObjectName(QStringLiteral("bottomButton"));
  upButton->setGlyph(programGlyph("SpinUp"), 1);
  downButton->setGlyph(programGlyph("SpinDown"), 1);
  setAccessibleName(tr("step buttons"));
  setAccessibleDescription(tr("Step the value beside them up or down"));
  upButton->setAccessibleName(tr("step up"));
  upButton->setAccessibleDescription(tr("Step the value up; hold to repeat"));
  downButton->setAccessibleName(tr("step down"));
  downButton->setAccessibleDescription(tr("Step the value down; hold to repeat"));
  for (RepeatingArrowButton *button : {upButton, downButton}) {
    button->setButtonFlags(RepeatingArrowButton::autoRepeat);
    connect(button, &RepeatingArrowButton::pressed, this,
            [this, button] { buttonPressed(button); });
  }
  upButton->setStepHandler([this] {
    if (onUpClick) onUpClick();
  });
  downButton->setStepHandler([this] {
    if (onDownClick) onDownClick();
  });
  resize(20, 25);
  layoutButtons();
}

void SpinButtonPair::setUpGlyph(const QPixmap &glyph) {
  upButton->setGlyph(glyph.isNull() ? programGlyph("SpinUp") : glyph,
                     glyph.isNull() ? 1 : upButton->numGlyphs());
}

void SpinButtonPair::setDownGlyph(const QPixmap &glyph) {
  downButton->setGlyph(glyph.isNull() ? programGlyph("SpinDown") : glyph,
                       glyph.isNull() ? 1 : downButton->numGlyphs());
}

void SpinButtonPair::setUpNumGlyphs(int count) { upButton->setGlyph(upButton->glyph(), count); }

void SpinButtonPair::setDownNumGlyphs(int count) {
  downButton->setGlyph(downButton->glyph(), count);
}

void SpinButtonPair::setTabStop(bool on) {
  tabStop = on;
  // Tab focus only: a click must not focus the pair before the press has focused the edit.
  setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
}

void SpinButtonPair::buttonPressed(RepeatingArrowButton *button) {
  setFocusButton(button);
  QWidget *control = focusControl;
  const bool controlCanFocus = control && control->isEnabled() && control->isVisible() &&
                               control->focusPolicy() != Qt::NoFocus;
  if (controlCanFocus && !control->hasFocus())
    control->setFocus(Qt::OtherFocusReason);
  else if (tabStop && !hasFocus() && isEnabled() && isVisible())
    setFocus(Qt::MouseFocusReason);
}

void SpinButtonPair::setFocusButton(RepeatingArrowButton *button) {
  if (!tabStop || !isEnabled() || button == focusedButton) return;
  focusedButton->setButtonFlags(focusedButton->buttonFlags() & ~RepeatingArrowButton::showFocus);
  focusedButton = button;
  if (hasFocus())
    focusedButton->setButtonFlags(focusedButton->buttonFlags() | RepeatingArrowButton::showFocus);
}

void SpinButtonPair::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  layoutButtons();
}

void SpinButtonPair::layoutButtons() {
  // The two halves overlap by one pixel, so their borders meet in a single line.
  const int w = width();
  const int h = height();
  upButton->setGeometry(0, 0, w, h / 2);
  downButton->setGeometry(0, upButton->height() - 1, w, h - upButton->height() + 1);
}

void SpinButtonPair::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_Space: focusedButton->click(); break;
  case Qt::Key_Up:
    setFocusButton(upButton);
    upButton->click();
    break;
  case Qt::Key_Down:
    setFocusButton(downButton);
    downButton->click();
    break;
  default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void SpinButtonPair::focusInEvent(QFocusEvent *event) {
  focusedButton->setButtonFlags(focusedButton->buttonFlags() | RepeatingArrowButton::showFocus);
  QWidget::focusInEvent(event);
}

void SpinButtonPair::focusOutEvent(QFocusEvent *event) {
  focusedButton->setButtonFlags(focusedButton->buttonFlags() & ~RepeatingArrowButton::showFocus);
  QWidget::focusOutEvent(event);
}

} // namespace kaleidra::gui
