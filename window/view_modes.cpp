// View > Simple and View > Full Screen: the window stripped down to the picture, the keys
// that take over from the menu there (R, A, Alt+A, S, Esc), and the way back with the
// window's former bounds, state and image size.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "widgets/panels.h"
#include "window/about_box.h"
#include "window/image_navigation.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

QColor fromPacked(std::uint32_t rgb) {
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

} // namespace

void MainWindow::showWindowParts(bool shown) {
  menuBar()->setVisible(shown);
  // Only the normal window needs room for the control panel beside the picture.
  centralWidget()->setMinimumSize(shown ? imageNavigation->minimumClientSize() : QSize(0, 0));
  statusPanels->setVisible(shown);
  controlPanel->setVisible(shown);
  const int width = imagePanel->bevelWidth();
  if (shown)
    imagePanel->setBevels(Bevel::raised, Bevel::lowered, width);
  else
    imagePanel->setBevels(Bevel::none, Bevel::none, width);
  // Without bevels the picture fills the window from its corner.
  const int inset = shown ? panelFrameWidth / 2 : 0;
  imageScrollBox->move(inset, inset);
}

void MainWindow::onClientResized() {
  if (!resizeHandlerInstalled) return;
  if (viewMode == ViewMode::simple) {
    SquareWindowToImage();
  } else {
    layoutClientArea();
    FitImageToWindow();
  }
}

void MainWindow::onSimpleViewClicked() {
  if (viewMode != ViewMode::normal) return;
  resizeHandlerInstalled = false;
  normalRect = normalGeometry().isNull() ? geometry() : normalGeometry();
  savedWindowState = windowState();
  showWindowParts(false);
  // Changing a window's flags hides it; it is shown again at once.
  setWindowFlag(Qt::WindowMaximizeButtonHint, false);
  setWindowState(Qt::WindowNoState);
  show();
  // The square window fits the screen it is on, frame included: from a maximized window
  // the picture is larger than a window of the screen's height.
  QSize client = imageView->size();
  if (const QScreen *on = screen()) {
    const QRect room = on->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    const int side = std::min(room.width() - frame.width(), room.height() - frame.height());
    client = client.boundedTo(QSize(side, side));
  }
  resize(client);
  fitWindowToScreen();
  imagePanel->move(0, 0);
  viewMode = ViewMode::simple;
  resizeHandlerInstalled = true;
  // A window made smaller to fit has been resized already; the image follows it.
  if (clientArea_->width() != imageView->width()) SquareWindowToImage();
}

void MainWindow::SquareWindowToImage() {
  Document &doc = *document_;
  const int w = toImagePixels(clientArea_->width());
  if (w <= 0) return;
  // Resized once this resize has been handled: a window resized inside its own resize
  // handler would keep the old layout of its client area.
  if (clientArea_->height() != w)
    QTimer::singleShot(0, this, [this] {
      const int side = clientArea_->width();
      if (viewMode == ViewMode::simple && clientArea_->height() != side)
        resize(width(), height() - clientArea_->height() + side);
    });
  if (doc.view().geometry.imageWidth == w && doc.view().geometry.imageHeight == w) return;
  act([&] {
    doc.setImageSize(w, w);
    doc.showImageStatus();
    if (doc.view().autoRedrawInForce) doc.drawImage();
  });
}

void MainWindow::onFullScreenClicked() {
  if (viewMode != ViewMode::normal) return;
  resizeHandlerInstalled = false;
  normalRect = normalGeometry().isNull() ? geometry() : normalGeometry();
  savedWindowState = windowState();
  showWindowParts(false);
  static_cast<ClientArea *>(clientArea_)->background =
      fromPacked(document_->view().coloring.palette->paletteBackground.rgb);
  // Qt's full-screen state is the frameless window over the whole screen; the bounds are
  // set too, for a desktop without a window manager to apply the state.
  setGeometry(screen()->geometry());
  setWindowState(Qt::WindowFullScreen);
  imagePanel->move(0, 0);
  Document &doc = *document_;
  savedImageWidth = doc.view().geometry.imageWidth;
  savedImageHeight = doc.view().geometry.imageHeight;
  const QSize screenSize(toImagePixels(screen()->geometry().width()),
                         toImagePixels(screen()->geometry().height()));
  act([&] {
    doc.setImageSize(screenSize.width(), screenSize.height());
    doc.showImageStatus();
    if (doc.view().autoRedrawInForce && doc.view().autoResize)
      doc.drawImage();
    else
      doc.keepPictureAt((screenSize.width() - savedImageWidth) / 2,
                        (screenSize.height() - savedImageHeight) / 2);
  });
  document_->setAnimationDirection(1);
  viewMode = ViewMode::fullScreen;
}

bool MainWindow::ViewModeKeyDown(int key, Qt::KeyboardModifiers modifiers) {
  if (viewMode == ViewMode::normal) return false;
  Document &doc = *document_;
  switch (key) {
  case Qt::Key_R: act([&] { doc.resizeAndRedraw(); }); return true;
  case Qt::Key_A:
    if (modifiers & Qt::AltModifier) {
      onAboutClicked();
    } else {
      act([&] { doc.toggleAnimationKey(); });
    }
    return true;
  case Qt::Key_S: guarded(this, [this] { SaveImageAs(); }); return true;
  case Qt::Key_Escape: break;
  case Qt::Key_F11:
    // Full screen toggles; from simple view it goes by the normal window.
    if (viewMode == ViewMode::simple) {
      ViewModeKeyDown(Qt::Key_Escape, Qt::NoModifier);
      onFullScreenClicked();
      return true;
    }
    break;
  default: return false;
  }

  resizeHandlerInstalled = false;
  const bool fromFullScreen = viewMode == ViewMode::fullScreen;
  if (fromFullScreen) {
    const QSize screenSize(toImagePixels(screen()->geometry().width()),
                           toImagePixels(screen()->geometry().height()));
    act([&] {
      doc.setImageSize(savedImageWidth, savedImageHeight);
      doc.showImageStatus();
      if (doc.view().autoRedrawInForce && doc.view().autoResize)
        doc.drawImage();
      else // the middle of the full-screen picture fills the restored image
        doc.keepPictureAt(-((screenSize.width() - savedImageWidth) / 2),
                          -((screenSize.height() - savedImageHeight) / 2));
    });
  }
  document_->setAnimationDirection(1);
  showWindowParts(true);
  static_cast<ClientArea *>(clientArea_)->background = QColor(); // the workspace colour
  if (!fromFullScreen) {
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  }
  setWindowState(Qt::WindowNoState);
  show();
  setGeometry(normalRect);
  setWindowState(savedWindowState);
  viewMode = ViewMode::normal;
  resizeHandlerInstalled = true;
  layoutClientArea();
  FitImageToWindow();
  syncFromDocument();
  return true;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
  // The window sees keys before its controls (key preview): the view modes' keys, and Esc
  // that aborts a draw.
  if (event->type() == QEvent::KeyPress) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->window() == this) {
      auto *key = static_cast<QKeyEvent *>(event);
      if (viewMode != ViewMode::normal) {
        if (ViewModeKeyDown(key->key(), key->modifiers())) return true;
      } else if (key->key() == Qt::Key_Escape && document_->view().drawRunning) {
        onAbortClicked();
        return true;
      }
    }
  }
  if (filterAnimationControls(watched, event)) return true;
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent *event) {
  if (viewMode != ViewMode::normal && ViewModeKeyDown(event->key(), event->modifiers())) return;
  QMainWindow::keyPressEvent(event);
}

} // namespace kaleidra::gui
