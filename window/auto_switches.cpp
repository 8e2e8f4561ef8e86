// The "auto" switches of the Display tab and the Display menu, and oversampling. The
// document keeps the boxes and their menu items in step (auto resize implies auto center,
// clearing auto center clears auto resize, oversampling switches auto redraw off); the
// window only reports the clicks.
#include <QAction>
#include <QCheckBox>

#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;

void MainWindow::onAutoRedrawToggled(bool checked) {
  act([&] { document_->setAutoRedrawBox(checked); });
}

void MainWindow::onAutoResizeToggled(bool checked) {
  act([&] { document_->setAutoResizeBox(checked); });
}

void MainWindow::onAutoCenterToggled(bool checked) {
  act([&] { document_->setAutoCenterBox(checked); });
}

void MainWindow::onOversampleToggled(bool checked) {
  act([&] { document_->setOversampleBox(checked); });
}

// The combo box's items are in the order of flowIntegrator.
void MainWindow::onIntegratorChosen(int item) {
  act([&] { document_->setIntegrator(static_cast<flowIntegrator>(item)); });
}

// Qt has already toggled the item's check mark; the document toggles its own and the
// sync that follows shows it.
void MainWindow::onAutoRedrawItemClicked() {
  act([&] { document_->toggleAutoRedrawMenu(); });
}

void MainWindow::onAutoResizeItemClicked() {
  act([&] { document_->toggleAutoResizeMenu(); });
}

void MainWindow::onAutoCenterItemClicked() {
  act([&] { document_->toggleAutoCenterMenu(); });
}

} // namespace kaleidra::gui
