// The animation on the window's side: the 40 ms timer, the speed button's mouse-down and
// mouse-up (through the document's latch logic) and Display > Animate. The
// window's timer, the button's down state and the menu's check mark show the document.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include "window/draft_host.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;

namespace {

mouseButton buttonOf(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton: return mouseButton::left;
  case Qt::RightButton: return mouseButton::right;
  default: return mouseButton::other;
  }
}

} // namespace

void MainWindow::onAnimateTimer() {
  act([&] {
    const auto continuous = draftHost().continuous();
    document_->animationTick(document_->view().animationDirection);
  });
}

void MainWindow::onAnimateButtonPressed(Qt::MouseButton button) {
  act([&] { document_->animateButtonPressed(buttonOf(button)); });
}

void MainWindow::onAnimateButtonReleased(Qt::MouseButton button, bool overButton) {
  act([&] { document_->animateButtonReleased(buttonOf(button), overButton); });
}

void MainWindow::onAnimateItemClicked() {
  act([&] { document_->toggleAnimateMenu(); });
}

void MainWindow::showAnimation() {
  const Document &doc = *document_;
  if (doc.view().animationRunning && !animateTimer->isActive()) animateTimer->start();
  if (!doc.view().animationRunning && animateTimer->isActive()) animateTimer->stop();
  // Checked shows the pressed glyph: the button looks pressed while the animation runs.
  animateButton->setChecked(doc.view().animationRunning);
  animateButton->setDown(doc.view().animateButtonDown);
  const QSignalBlocker blocker(animateItem);
  animateItem->setChecked(doc.view().animateMenuChecked);
}

// The speed button's own press and release handling gives way to the animation's latch
// logic, and the palette tab's link opens the editor.
bool MainWindow::filterAnimationControls(QObject *watched, QEvent *event) {
  if (watched == animateButton) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      onAnimateButtonPressed(static_cast<QMouseEvent *>(event)->button());
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      auto *mouse = static_cast<QMouseEvent *>(event);
      onAnimateButtonReleased(mouse->button(),
                              animateButton->rect().contains(mouse->position().toPoint()));
      return true;
    }
  } else if (watched == paletteEditorLink && event->type() == QEvent::MouseButtonPress) {
    onPaletteEditorClicked();
    return true;
  }
  return false;
}

} // namespace kaleidra::gui
