// The "Display" tab: number of points, redraw and resize commands, the auto switches,
// the iteration count with the abort button, and oversampling.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "window/component_names.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra::gui;

namespace {

// A check box whose caption stands left of the box.
QCheckBox *captionLeftCheckBox(const QString &caption, const char *name, QWidget *parent) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  // Mirroring the layout moves the indicator to the right end of the widget, so caption and box
  // stay one clickable control and need no separate label.
  box->setLayoutDirection(Qt::RightToLeft);
  return box;
}

} // namespace

// Creates the controls as children of displayContents in their start-up state and connects no
// signals. Coordinates are design units: place and placeAt take them together with the scale,
// while a bare length such as a minimum width has to go through s() by hand.
void MainWindow::buildDisplayTab() {
  const DesignScale &s = scale_;
  QWidget *box = displayContents;

  auto *pointsCaption = new QLabel(tr("number of points:"), box);
  placeAt(pointsCaption, s, 20, 24);
  pointsEdit = new DelayedEdit(box);
  pointsEdit->setObjectName(componentName::pointsEdit);
  pointsEdit->setIntegerOnly(true);
  pointsEdit->setRepeatInterval(200);
  pointsEdit->setText("0");
  place(pointsEdit, s, 131, 20, 133, 24);
  pointsCaption->setBuddy(pointsEdit);
  oversampleCountLabel = new QLabel(QString::fromUtf8("\u00d716"), box);
  oversampleCountLabel->setObjectName(componentName::oversampleCountLabel);
  placeAt(oversampleCountLabel, s, 135, 50);
  // An explicit hide() outlasts the showing of the parent page, so the label stays away until
  // something shows it by name.
  oversampleCountLabel->hide();

  redrawButton = new QPushButton(tr("redraw image"), box);
  redrawButton->setObjectName(componentName::redrawButton);
  place(redrawButton, s, 27, 92, 105, 33);
  autoRedrawCheck = captionLeftCheckBox(tr("auto redraw"), componentName::autoRedrawCheck, box);
  autoRedrawCheck->setChecked(true);
  placeAt(autoRedrawCheck, s, 155, 92);
  resizeButton = new QPushButton(tr("resize image"), box);
  resizeButton->setObjectName(componentName::resizeButton);
  place(resizeButton, s, 27, 128, 105, 33);
  autoResizeCheck = captionLeftCheckBox(tr("auto resize"), componentName::autoResizeCheck, box);
  autoResizeCheck->setChecked(true);
  placeAt(autoResizeCheck, s, 159, 128);
  autoCenterCheck = captionLeftCheckBox(tr("auto center"), componentName::autoCenterCheck, box);
  autoCenterCheck->setChecked(true);
  placeAt(autoCenterCheck, s, 159, 164);

  iterationLabel = new QLabel("0", box);
  iterationLabel->setObjectName(componentName::iterationLabel);
  iterationLabel->setEnabled(false);
  // Keeps room for counts much longer than the "0" the label is built with.
  iterationLabel->setMinimumWidth(s(100));
  placeAt(iterationLabel, s, 27, 179);
  abortButton = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), tr("abort"), box);
  abortButton->setObjectName(componentName::abortButton);
  abortButton->setEnabled(false);
  place(abortButton, s, 27, 210, 73, 29);
  oversampleCheck = captionLeftCheckBox(tr("oversample"), componentName::oversampleCheck, box);
  oversampleCheck->setEnabled(false);
  placeAt(oversampleCheck, s, 159, 216);

  // The flows' step, in the order of flowIntegrator.
  auto *integratorCaption = new QLabel(tr("integrator:"), box);
  placeAt(integratorCaption, s, 20, 258);
  integratorCombo = new QComboBox(box);
  integratorCombo->setObjectName(componentName::integratorCombo);
  // The items carry no data, so their index is the link to flowIntegrator: Euler is 0 and
  // Runge-Kutta 4 is 1. Inserting or reordering an item here without the same change in the
  // enumeration would select the wrong integrator.
  integratorCombo->addItem(tr("Euler"));
  integratorCombo->addItem(tr("Runge-Kutta 4"));
  integratorCombo->setEnabled(false);
  place(integratorCombo, s, 131, 254, 133, 26);
  integratorCaption->setBuddy(integratorCombo);

  // Beside the controls that can make a draw take long.
  makeWarningMark(box, s, 271, 20)
      ->setToolTip(tr("Many points take long to draw; the abort button or Esc stops a draw"));
  // The marks are placed by hand beside their controls: this one at y 93 goes with the auto redraw
  // box at y 92, the next at 217 with the oversample box at 216. Moving a box means moving its
  // mark too.
  makeWarningMark(box, s, 259, 93)
      ->setToolTip(tr("Auto redraw draws after every change, while the work stays within the auto "
                      "draw limit of Tools > Options"));
  makeWarningMark(box, s, 259, 217)
      ->setToolTip(tr("Oversampling iterates 16 times the number of points"));
}

} // namespace kaleidra::gui
