// The "auto" switches of the Display tab and the Display menu, and oversampling. A check
// box's handler runs whenever its state changes, from code too, which keeps the boxes and
// their menu items in step: auto resize implies auto center, clearing auto center clears
// auto resize, and switching oversampling on switches auto redraw off.
#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include "engine/ProcUnit1.h"
#include "window/main_window.h"

using namespace kaleidra;

void MainWindow::CheckBox1Click() {
  if (!loadingParameters) autoRedrawInForce = CheckBox1->isChecked();
  AutoRedraw1->setChecked(CheckBox1->isChecked());
  setDrawIdleControls();
  if (autoRedrawInForce) DrawImage();
}

void MainWindow::CheckBox2Click() {
  autoResize = CheckBox2->isChecked();
  if (CheckBox2->isChecked()) {
    CheckBox4->setChecked(true);
    autoCenter = true;
    if (autoRedrawInForce) DrawImage();
  }
  AutoResize1->setChecked(CheckBox2->isChecked());
}

void MainWindow::CheckBox4Click() {
  autoCenter = CheckBox4->isChecked();
  if (!CheckBox4->isChecked()) {
    CheckBox2->setChecked(false);
    autoResize = false;
  } else if (autoRedrawInForce) {
    DrawImage();
  }
  AutoCenter1->setChecked(CheckBox4->isChecked());
}

void MainWindow::CheckBox3Click() {
  oversample = CheckBox3->isEnabled() && CheckBox3->isChecked();
  Label2->setVisible(oversample);
  if (!loadingParameters) CheckDrawLimit();
  if (CheckBox3->isChecked() && CheckBox3->isEnabled()) {
    CheckBox1->setChecked(false);
    autoRedrawInForce = false;
    AutoRedraw1->setChecked(false);
  }
  setDrawIdleControls();
}

// The menu items are checkable actions: Qt has already toggled the check mark when these
// run, which is the first step of each.
void MainWindow::AutoRedraw1Click() {
  CheckBox1->setChecked(AutoRedraw1->isChecked());
  if (!loadingParameters) autoRedrawInForce = CheckBox1->isChecked();
  setDrawIdleControls();
  if (autoRedrawInForce) DrawImage();
}

void MainWindow::AutoResize1Click() {
  CheckBox2->setChecked(AutoResize1->isChecked());
  autoResize = CheckBox2->isChecked();
  if (CheckBox2->isChecked()) {
    CheckBox4->setChecked(true);
    autoCenter = true;
    if (autoRedrawInForce) DrawImage();
  }
}

void MainWindow::AutoCenter1Click() {
  CheckBox4->setChecked(AutoCenter1->isChecked());
  autoCenter = CheckBox4->isChecked();
  if (!CheckBox4->isChecked()) {
    CheckBox2->setChecked(false);
    autoResize = false;
  } else if (autoRedrawInForce) {
    DrawImage();
  }
}
