// The draw command: DrawImage with its status messages and cursor, the status timer that
// tidies up after a series of drawings, the auto draw limit, abort, redraw and resize.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <cmath>
#include <exception>

#include "widgets/decimal_spin_edit.h"
#include "numbers/number_text.h"
#include "widgets/delayed_edit.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"
#include "engine/failure.h"
#include "window/main_window.h"
#include "widgets/panels.h"
#include "window/options_dialog.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// 0 for an empty text, else the integer the text reads as (a conversion error otherwise).
std::int32_t integerOrZero(const QString &text) {
  return text.isEmpty() ? 0 : textToInteger(text.toStdString());
}

// Keeps the count of running draws right however a draw ends.
struct DepthGuard {
  int &depth;
  explicit DepthGuard(int &d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};

} // namespace

void MainWindow::DrawImage() {
  // Two drivers never write one buffer: a request that arrives while a draw runs (from a
  // handler run by its progress reports) abandons that draw silently and runs once it has
  // unwound.
  if (drawRunning()) {
    requestDrawWhileRunning(false);
    return;
  }
  DepthGuard depth(drawDepth_);
  bool forceResize = false;
  do {
    drawRequested_ = false;
    const bool savedAutoResize = autoResize;
    if (forceResize) autoResize = true;
    runDriverOnce();
    if (forceResize) autoResize = savedAutoResize;
    forceResize = std::exchange(requestedResize_, false);
  } while (drawRequested_);
}

void MainWindow::requestDrawWhileRunning(bool forceResize) {
  drawRequested_ = true;
  requestedResize_ = requestedResize_ || forceResize;
  drawState = drawStateKind::no;
}

void MainWindow::runDriverOnce() {
  statusTimer->stop();
  ShowImageStatus();
  StatusBar1->setPanelText(1, QString());
  if (busyCursorShown_) {
    QApplication::changeOverrideCursor(Qt::BusyCursor);
  } else {
    QApplication::setOverrideCursor(Qt::BusyCursor);
    busyCursorShown_ = true;
  }
  Label_Iterations->setText("0");
  drawState = drawStateKind::yes;
  if (processMessagesBeforeDraw) QCoreApplication::processEvents();
  processMessagesBeforeDraw = false;
  if (drawRequested_) { // superseded before it began
    statusTimer->start();
    return;
  }

  fillDrawInputs();
  drawWidth_ = imageWidth;
  drawHeight_ = imageHeight;
  try {
    if (!currentDriver) throw IterationError("No equation is selected.");
    currentDriver();
    if (drawState == drawStateKind::yes) Image1->update();
  } catch (...) {
    const FailureKind kind = classifyFailure(std::current_exception());
    if (!drawRequested_) {
      const std::string message = failureMessage(kind, drawState == drawStateKind::aborted);
      StatusBar1->setPanelText(1, QString::fromStdString(message));
    }
  }
  statusTimer->start();
}

// The drivers read their inputs from one record, filled from the controls just before
// each run.
void MainWindow::fillDrawInputs() {
  for (int k = 1; k <= 9; ++k) currentInputs.params[k - 1] = parameterText(k).toStdString();
  currentInputs.points = SlowEdit1->text().toStdString();
  currentInputs.colorCycles = CustomSpinEdit1->Value().toStdString();
  currentInputs.startPosition = TrackBar2->value();
  currentInputs.stretch = CustomSpinEdit2->Value().toStdString();
  currentInputs.doNotRotate = optionsDialog->CheckBox2->isChecked();
}

// Called after the events a draw let run: a draw that was abandoned meanwhile, or whose
// image changed size under it, stops before it writes another cell.
void MainWindow::afterDrawEvents() const {
  if (drawState != drawStateKind::yes || imageWidth != drawWidth_ || imageHeight != drawHeight_)
    throwAbort();
}

void MainWindow::statusTimerTimer() {
  if (!pendingStatusText.isEmpty()) {
    StatusBar1->setPanelText(1, pendingStatusText);
    pendingStatusText.clear();
  }
  if (busyCursorShown_) {
    QApplication::restoreOverrideCursor();
    busyCursorShown_ = false;
  }
  statusTimer->stop();
  processMessagesBeforeDraw = !animateTimer->isActive();
  drawState = drawStateKind::no;
}

void MainWindow::ShowImageStatus() {
  StatusBar1->setPanelText(0, QString::fromStdString(currentName) + ' ' +
                                  QString::number(imageWidth) + QChar(0x00d7) +
                                  QString::number(imageHeight));
}

void MainWindow::BitBtn2Click() {
  drawState = drawStateKind::aborted;
  drawRequested_ = false; // an abort also cancels a redraw asked for meanwhile
  requestedResize_ = false;
}

void MainWindow::CheckDrawLimit() {
  // Computed whole before anything is assigned: a text that does not convert leaves the
  // flags as they were.
  const std::int32_t points = integerOrZero(SlowEdit1->text());
  long double limit = integerOrZero(optionsDialog->SlowEdit1->text());
  // Work in extended precision: 16 times a large count, or a count over a tiny step, must
  // not wrap round into the limit.
  long double work = points;
  if (oversample) {
    work = 16.0L * points;
  } else if (currentIndex == 6) {
    const long double step = textToNumber(parameterText(3).toStdString());
    if (step != 0)
      work = std::ceil(points / std::fabs(step));
    else
      limit = 0;
  }
  withinDrawLimit = limit >= work;
  autoRedrawInForce = CheckBox1->isChecked() && withinDrawLimit;
  CheckBox1->setEnabled(withinDrawLimit);
  AutoRedraw1->setChecked(autoRedrawInForce);
  setDrawIdleControls();
}

// The iteration count and the abort button work only while draws let events run.
void MainWindow::setDrawIdleControls() {
  Label_Iterations->setEnabled(!autoRedrawInForce);
  BitBtn2->setEnabled(!autoRedrawInForce);
}

void MainWindow::SlowEdit1Change() {
  if (!loadingParameters) CheckDrawLimit();
  std::int32_t n = 0;
  try {
    n = integerOrZero(SlowEdit1->text());
  } catch (const ConversionError &) {
    // While an equation is loaded the draw limit check that follows reports this text.
    if (loadingParameters) return;
    throw;
  }
  Label2->setText(QString::fromUtf8("\u00d716 = ") +
                  QString::fromStdString(formatNumber("0,", 16.0L * n)));
  if (autoRedrawInForce) DrawImage();
}

void MainWindow::Button1Click() { DrawImage(); }
void MainWindow::Redraw1Click() { DrawImage(); }

void MainWindow::Button2Click() {
  if (drawRunning()) {
    requestDrawWhileRunning(true);
    return;
  }
  const bool saved = autoResize;
  autoResize = true;
  DrawImage();
  autoResize = saved;
}

void MainWindow::Resize1Click() { Button2Click(); }

void MainWindow::AutoDrawLimitChange() {
  if (!loadingParameters) CheckDrawLimit();
  if (autoRedrawInForce) DrawImage();
}
