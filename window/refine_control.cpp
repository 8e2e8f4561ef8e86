// The palette tab's "Refine" toggle: in density colouring the picture keeps gaining points
// of independent orbits, batch after batch on a worker of its own, until the toggle is
// released, a draw replaces the picture, or the target is reached; the label shows the
// points added.
#include <QLabel>
#include <QPushButton>

#include "engine/worker_threads.h"
#include "numbers/number_text.h"
#include "render/refine.h"
#include "window/draw_controller.h"
#include "window/main_window.h"

namespace kaleidra::gui {

namespace {

// Far beyond what a picture gains from, and below where a cell's count could overflow.
constexpr std::uint64_t refineTarget = 20'000'000'000ull;

} // namespace

void MainWindow::connectRefine() {
  refineWorker_ = std::make_unique<newestWinsWorker>();
  connect(refineButton, &QPushButton::toggled, this, [this](bool on) {
    if (on)
      startRefining();
    else
      stopRefining();
  });
  // A new draw replaces the counts being refined.
  connect(drawController_.get(), &DrawController::drawStarted, this, [this] {
    if (refineButton->isChecked()) refineButton->setChecked(false);
  });
}

void MainWindow::startRefining() {
  const Document &doc = *document_;
  drawOutcome start;
  start.buffers = doc.view().buffers;
  start.geometry = doc.view().geometry;
  start.refinedPoints = doc.view().refinedPoints;
  pictureRequest request = doc.makeRequest();
  // Only the counts of a finished exact draw of what is shown, in the view it fitted.
  if (!doc.view().coloring.options.density || !doc.buffersCurrent() ||
      !canRefine(request.draw, start)) {
    const QSignalBlocker blocker(refineButton);
    refineButton->setChecked(false);
    return;
  }
  const void *grid = Document::drawnGridOf(start.buffers);
  const quint64 generation = ++refineGeneration_;
  request.draw.threads = static_cast<int>(kaleidra::drawThreads(request.draw.threads));
  refineWorker_->post([this, generation, grid, draw = request.draw,
                       start](const std::atomic<bool> &cancel) -> newestWinsWorker::announcement {
    drawOutcome outcome = start;
    std::uint64_t seed = 1 + outcome.refinedPoints / refineBatchPoints;
    const drawContext context{&cancel, nullptr};
    try {
      refineCounts(
          draw, outcome, seed,
          [&](std::uint64_t) { return !cancel.load() && outcome.refinedPoints < refineTarget; },
          context,
          [&](const drawOutcome &now) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, grid, now] {
                  if (generation != refineGeneration_) return;
                  act([&] {
                    if (!document_->adoptRefinement(now, grid)) refineButton->setChecked(false);
                    refineCountLabel->setText(
                        tr("+%1 points")
                            .arg(QString::fromStdString(
                                formatNumber("0,", static_cast<long double>(now.refinedPoints)))));
                  });
                },
                Qt::QueuedConnection);
          });
    } catch (...) {
      // Cancelled, or the orbits could not be stepped: the picture keeps what it gained.
    }
    return {};
  });
}

void MainWindow::stopRefining() {
  ++refineGeneration_;
  if (refineWorker_) refineWorker_->dropAll();
}

} // namespace kaleidra::gui
