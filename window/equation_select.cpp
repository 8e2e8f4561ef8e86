// Equation selection: moving a row of the procedure table into its parameter frame and
// back, Default Parameters, and the change and step handlers of the frames' spin edits.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <cmath>
#include <exception>

#include "widgets/decimal_spin_edit.h"
#include "numbers/number_text.h"
#include "widgets/delayed_edit.h"
#include "engine/ProcUnit1.h"
#include "window/parameter_frame.h"
#include "window/main_window.h"
#include "window/guarded.h"
#include "widgets/panels.h"
#include "render/picture.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// Clears loadingParameters however the selection ends, so that a failure part-way does
// not leave every change handler silenced.
struct LoadingGuard {
  bool &flag;
  explicit LoadingGuard(bool &f) : flag(f) { flag = true; }
  ~LoadingGuard() { flag = false; }
};

} // namespace

QString MainWindow::parameterText(int k) const {
  DecimalSpinEdit *edit = k >= 1 && k <= 9 ? parameterEdits[k - 1] : nullptr;
  return edit ? edit->Value() : QString();
}

void MainWindow::setParameterText(int k, const QString &text) {
  DecimalSpinEdit *edit = k >= 1 && k <= 9 ? parameterEdits[k - 1] : nullptr;
  if (edit) edit->setValue(text);
}

void MainWindow::SelectEquation(std::uint8_t index, QAction *item, bool draw) {
  if (index < 1 || index > procedureCount) return;
  autoRedrawInForce = false;
  LoadingGuard loading(loadingParameters);

  if (index != currentIndex && currentIndex >= 1 && currentIndex <= procedureCount) {
    procedureID &old = procedureTable[currentIndex];
    for (int k = 1; k <= 9; ++k) old.param(k) = parameterText(k).toStdString();
    old.points = SlowEdit1->text().toStdString();
    old.scrollPosition = static_cast<float>(textToNumber(Label0->text().toStdString()));
  }
  selectProcedure(index);
  const procedureID &row = procedureTable[index];

  createFrame(row.frameClass);

  previewCenterX = row.previewCenterX;
  previewCenterY = row.previewCenterY;
  for (int k = 1; k <= 9; ++k) setParameterText(k, QString::fromStdString(row.param(k)));
  SlowEdit1->setText(QString::fromStdString(row.points));
  rotation = row.rotation;

  PanelJoyButtons1->setVisible(row.joyButtons);
  CheckBox3->setEnabled(row.hitCounts);
  CheckBox5->setEnabled(row.hitCounts);

  clearGraph();
  showHitLabels(0, 0);
  Label3->setVisible(row.hitCounts);
  Label4->setVisible(row.hitCounts);

  oversample = CheckBox3->isEnabled() && CheckBox3->isChecked();
  Label2->setVisible(oversample);

  // A range of 0 or less (only a configuration can hold one) keeps the track bar at its
  // lower end instead of reading a logarithm that does not exist.
  const long double range = row.scrollPosition;
  const long double position = range > 0 ? std::nearbyint(100 * std::log10(range)) : 0;
  const int oldPosition = TrackBar1->value();
  TrackBar1->setValue(static_cast<int>(std::fmax(-1, std::fmin(position, 301))));
  // Label0 must show this row's range even when the position happens not to move.
  if (TrackBar1->value() == oldPosition) TrackBar1Change();
  previewScale = static_cast<float>(previewSize / (2 * range));
  UpdatePreviewFromEdits();

  // A points text that does not convert is reported once the selection is complete; the
  // equation is then shown but not drawn.
  std::exception_ptr limitFailure;
  try {
    CheckDrawLimit();
  } catch (...) {
    limitFailure = std::current_exception();
  }

  autoResize = CheckBox2->isChecked();
  autoCenter = CheckBox4->isChecked();
  loadingParameters = false;

  if (checkedEquationItem) checkedEquationItem->setChecked(false);
  checkedEquationItem = item;
  if (checkedEquationItem) checkedEquationItem->setChecked(true);

  if (!limitFailure && withinDrawLimit && draw) {
    fillImage();
    DrawImage();
  } else {
    ShowImageStatus();
  }
  if (limitFailure) std::rethrow_exception(limitFailure);
}

// The old frame goes at once from view; it is deleted later, because one of its edits may
// be the sender of the signal being handled.
void MainWindow::createFrame(int frameClass) {
  if (currentFrame) {
    currentFrame->hide();
    currentFrame->setParent(nullptr);
    currentFrame->deleteLater();
    currentFrame = nullptr;
  }
  parameterEdits.fill(nullptr);

  FrameHandlers handlers;
  handlers.change = [this](DecimalSpinEdit *e) { guarded(this, [&] { ParameterEditChange(e); }); };
  handlers.stepChange = [this](DecimalSpinEdit *e) { guarded(this, [&] { StepEditChange(e); }); };
  handlers.step = [this](DecimalSpinEdit *e, std::int8_t d) { SpinEditStep(e, d); };
  ParameterFrame *frame = createParameterFrame(frameClass, ScrollBox1Contents, handlers);
  if (!frame) return;
  frame->setObjectName(QStringLiteral("Frame%1").arg(frameClass));
  frame->ScaleBy(scale_.m, scale_.d);
  // The tab's width, less the scroll bar the scroll box shows when the frame reaches below
  // its bottom, so that the frame's edits are not hidden under it.
  int pageWidth = TabSheet1->isVisible() ? TabSheet1->width() : PageControl1->width() - scale_(8);
  const int top = TrackBar1->y() + TrackBar1->height() + 20;
  const int pageHeight = TabSheet1->isVisible() ? TabSheet1->height() : ScrollBox1->height();
  if (top + frame->height() > pageHeight)
    pageWidth -= ScrollBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int margin = static_cast<int>(std::nearbyint(scale_.m / 120.0 * 12));
  frame->move(std::max(0, pageWidth - frame->width() - margin), top);
  frame->show();
  currentFrame = frame;
  for (int k = 1; k <= 9; ++k)
    parameterEdits[k - 1] = frame->findChild<DecimalSpinEdit *>(
        QStringLiteral("CustomSpinEdit%1").arg(k), Qt::FindDirectChildrenOnly);
  fitScrollContents(ScrollBox1Contents);
}

void MainWindow::EquationItemClick(std::uint8_t index) {
  QAction *item = equationItems[index];
  // Qt toggles a checkable item before this runs; the mark is SelectEquation's to move.
  item->setChecked(item == checkedEquationItem);
  SelectEquation(index, item, true);
}

void MainWindow::DefaultParameters1Click() {
  if (currentIndex < 1 || currentIndex > procedureCount) return;
  const bool drawAfter = autoRedrawInForce;
  setDefaultParameters(currentIndex, previewSize);
  SelectEquation(currentIndex, checkedEquationItem, drawAfter);
}

void MainWindow::ParameterEditChange(DecimalSpinEdit *edit) {
  // Values written by the program (loading, the preview) start no drawing here.
  if (!edit || focusWidget() != edit) return;
  if (edit == parameterEdits[0] || edit == parameterEdits[1]) UpdatePreviewFromEdits();
  if (autoRedrawInForce) DrawImage();
}

void MainWindow::StepEditChange(DecimalSpinEdit *edit) {
  if (!loadingParameters) CheckDrawLimit();
  ParameterEditChange(edit);
}

void MainWindow::SpinEditStep(DecimalSpinEdit *edit, std::int8_t direction) {
  if (!edit) return;
  edit->setValue(
      QString::fromStdString(incrementLastDigit(edit->Value().toStdString(), direction)));
}
