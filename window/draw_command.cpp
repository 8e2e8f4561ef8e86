// The draw command on the window's side: the redraw, resize and abort controls, the busy
// cursor and progress while the draw controller works, the finished picture handed to the
// document, and the status timer that tidies up 50 ms after a series of draws.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <climits>

#include "numbers/number_text.h"
#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "window/draw_controller.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// Draws shorter than this show no progress bar.
constexpr int progressRevealMs = 500;

} // namespace

void MainWindow::connectDrawController() {
  DrawController *controller = drawController_.get();
  connect(controller, &DrawController::drawStarted, this, &MainWindow::onDrawStarted);
  connect(controller, &DrawController::drawProgress, this, &MainWindow::onDrawProgress);
  connect(controller, &DrawController::drawFinished, this, &MainWindow::onDrawFinished);
  connect(controller, &DrawController::drawDropped, this, &MainWindow::onDrawDropped);

  progressRevealTimer_ = new QTimer(this);
  progressRevealTimer_->setObjectName("progressRevealTimer");
  progressRevealTimer_->setSingleShot(true);
  progressRevealTimer_->setInterval(progressRevealMs);
  connect(progressRevealTimer_, &QTimer::timeout, this, [this] {
    if (drawController_->busy()) drawProgressBar->show();
  });
}

void MainWindow::showBusyCursor() {
  if (busyCursorShown_) {
    QApplication::changeOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    busyCursorShown_ = true;
  }
}

void MainWindow::restoreCursor() {
  if (!busyCursorShown_) return;
  QApplication::restoreOverrideCursor();
  busyCursorShown_ = false;
}

void MainWindow::onDrawStarted(quint64 total) {
  drawIsAutomatic_ = document_->view().autoRedrawInForce;
  statusTimer->stop();
  showBusyCursor();
  // A progress bar counts in int: a larger total is shown in proportion.
  progressTotal_ = total;
  const quint64 divisor = total / INT_MAX + 1;
  drawProgressBar->setRange(0, static_cast<int>(std::max<quint64>(total / divisor, 1)));
  drawProgressBar->setValue(0);
  drawProgressBar->hide();
  progressRevealTimer_->start();
}

void MainWindow::onDrawProgress(quint32 count) {
  Document &doc = *document_;
  // Automatic redraws are small and show no count, as their label stays disabled; one
  // that began so keeps its "0" also once a change has put auto redraw out of force.
  if (!doc.view().autoRedrawInForce && !drawIsAutomatic_) {
    doc.showDrawProgress(count);
    iterationLabel->setText(QString::fromStdString(doc.view().iterationText));
  }
  const quint64 divisor = progressTotal_ / INT_MAX + 1;
  drawProgressBar->setValue(
      static_cast<int>(std::min<quint64>(count / divisor, drawProgressBar->maximum())));
}

void MainWindow::onDrawFinished(std::shared_ptr<pictureResult> result) {
  progressRevealTimer_->stop();
  drawProgressBar->hide();
  dropInterimPicture();
  act([&] { document_->finishDraw(std::move(*result)); });
  statusTimer->start();
}

void MainWindow::onDrawDropped() {
  progressRevealTimer_->stop();
  drawProgressBar->hide();
  statusTimer->start();
}

void MainWindow::onStatusTimer() {
  statusTimer->stop();
  restoreCursor();
  act([&] { document_->statusTimerTick(); });
}

void MainWindow::onRedrawClicked() {
  act([&] { document_->drawImage(); });
}

void MainWindow::onResizeClicked() {
  act([&] { document_->resizeAndRedraw(); });
}

void MainWindow::onAbortClicked() {
  act([&] { document_->abortDraw(); });
}

void MainWindow::onPointsChanged() {
  act([&] { document_->setPointsText(pointsEdit->text().toStdString()); });
}

void MainWindow::onAutoDrawLimitChanged(const QString &text) {
  act([&] { document_->setAutoDrawLimitText(text.toStdString()); });
}

} // namespace kaleidra::gui
