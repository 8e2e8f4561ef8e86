// Equation selection: the Equation menu and Default Parameters through the document, the
// parameter frame built anew from the registry for every selection, and the change and
// step handlers of the frames' spin edits.
#include <QAction>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <cmath>

#include "numbers/number_text.h"
#include "widgets/decimal_spin_edit.h"
#include "window/component_names.h"
#include "window/draft_host.h"
#include "window/main_window.h"
#include "window/parameter_frame.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

QString MainWindow::parameterText(int k) const {
  DecimalSpinEdit *edit =
      k >= 1 && k <= 9 ? parameterEdits[static_cast<std::size_t>(k - 1)] : nullptr;
  return edit ? edit->text() : QString();
}

void MainWindow::setParameterText(int k, const QString &text) {
  DecimalSpinEdit *edit =
      k >= 1 && k <= 9 ? parameterEdits[static_cast<std::size_t>(k - 1)] : nullptr;
  if (edit) edit->setText(text);
}

void MainWindow::SelectEquation(int index, bool draw) {
  act([&] { document_->selectEquation(index, draw); });
}

void MainWindow::onEquationChosen(int index) { SelectEquation(index, true); }

void MainWindow::onDefaultParametersClicked() {
  act([&] { document_->defaultParameters(); });
}

// The old frame goes at once from view; it is deleted later, because one of its edits may
// be the sender of the signal being handled.
void MainWindow::rebuildParameterFrame() {
  if (currentFrame) {
    currentFrame->hide();
    currentFrame->setParent(nullptr);
    currentFrame->deleteLater();
    currentFrame = nullptr;
  }
  parameterEdits.fill(nullptr);
  const procedureDefinition *definition = document_->current();
  if (!definition) return;

  auto *frame = new ParameterFrame(*definition, parametersContents);
  frame->setObjectName("parameterFrame");
  frame->scaleBy(scale_.m, scale_.d);
  frame->setStepHandler([this](DecimalSpinEdit *e, std::int8_t d) { SpinEditStep(e, d); });
  // A frame on its way out (deleted later) no longer speaks for the document.
  connect(frame, &ParameterFrame::parameterChanged, this, [this, frame](int k) {
    if (frame == currentFrame) ParameterEditChange(k);
  });
  // The tab's width, less the scroll bar the scroll box shows when the frame reaches below
  // its bottom, so that the frame's edits are not hidden under it.
  int pageWidth =
      parametersPage->isVisible() ? parametersPage->width() : controlTabs->width() - scale_(8);
  const int top = previewRangeBar->y() + previewRangeBar->height() + 20;
  const int pageHeight =
      parametersPage->isVisible() ? parametersPage->height() : parametersScrollBox->height();
  if (top + frame->height() > pageHeight)
    pageWidth -= parametersScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int margin = static_cast<int>(std::nearbyint(scale_.m / 120.0 * 12));
  frame->move(std::max(0, pageWidth - frame->width() - margin), top);
  frame->show();
  currentFrame = frame;
  for (int k = 1; k <= 9; ++k) parameterEdits[static_cast<std::size_t>(k - 1)] = frame->edit(k);
  fitScrollContents(parametersContents);
}

void MainWindow::ParameterEditChange(int k) {
  DecimalSpinEdit *edit = parameterEdits[static_cast<std::size_t>(k - 1)];
  if (!edit) return;
  act([&] {
    Document &doc = *document_;
    doc.setParameterText(k, edit->text().toStdString());
    // Values written by the program (loading, the preview) start no drawing; a press on a
    // spin button focuses its edit first, so stepping does.
    const bool typed = focusWidget() == edit;
    const procedureDefinition *definition = doc.current();
    if (definition && k == definition->warningField) {
      // The draw limit depends on this field, whoever changed it.
      if (typed)
        doc.stepEdited(k);
      else if (!doc.view().loadingParameters)
        doc.checkDrawLimit();
    } else if (typed) {
      if (k <= 2) UpdatePreviewFromEdits();
      doc.parameterEdited(k);
    }
  });
}

void MainWindow::SpinEditStep(DecimalSpinEdit *edit, std::int8_t direction) {
  if (!edit) return;
  // Stepping by the spin buttons is a gesture: drafts until they rest.
  const auto continuous = draftHost().continuous();
  edit->setText(QString::fromStdString(incrementLastDigit(edit->text().toStdString(), direction)));
}

} // namespace kaleidra::gui
