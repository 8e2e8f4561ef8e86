// The "Display" tab: number of points, redraw and resize commands, the auto switches,
// the iteration count with the abort button, and oversampling.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "widgets/delayed_edit.h"
#include "window/main_window.h"
#include "widgets/panels.h"

using namespace kaleidra::gui;

namespace {

// A check box whose caption stands left of the box.
QCheckBox *captionLeftCheckBox(const QString &caption, const char *name, QWidget *parent) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setLayoutDirection(Qt::RightToLeft);
  return box;
}

} // namespace

void MainWindow::buildDisplayTab() {
  const DesignScale &s = scale_;
  QWidget *box = ScrollBox2Contents;

  auto *pointsLabel = new QLabel("number of points:", box);
  placeAt(pointsLabel, s, 20, 24);
  SlowEdit1 = new DelayedEdit(box);
  SlowEdit1->setObjectName("SlowEdit1");
  SlowEdit1->setIntegerOnly(true);
  SlowEdit1->setRepeatInterval(200);
  SlowEdit1->setText("0");
  place(SlowEdit1, s, 131, 20, 133, 24);
  Label2 = new QLabel(QString::fromUtf8("\u00d716"), box);
  Label2->setObjectName("Label2");
  placeAt(Label2, s, 135, 50);
  Label2->hide();

  Button1 = new QPushButton("redraw image", box);
  Button1->setObjectName("Button1");
  place(Button1, s, 27, 92, 105, 33);
  CheckBox1 = captionLeftCheckBox("auto redraw", "CheckBox1", box);
  CheckBox1->setChecked(true);
  placeAt(CheckBox1, s, 155, 92);
  Button2 = new QPushButton("resize image", box);
  Button2->setObjectName("Button2");
  place(Button2, s, 27, 128, 105, 33);
  CheckBox2 = captionLeftCheckBox("auto resize", "CheckBox2", box);
  CheckBox2->setChecked(true);
  placeAt(CheckBox2, s, 159, 128);
  CheckBox4 = captionLeftCheckBox("auto center", "CheckBox4", box);
  CheckBox4->setChecked(true);
  placeAt(CheckBox4, s, 159, 164);

  Label_Iterations = new QLabel("0", box);
  Label_Iterations->setObjectName("Label_Iterations");
  Label_Iterations->setEnabled(false);
  Label_Iterations->setMinimumWidth(s(100));
  placeAt(Label_Iterations, s, 27, 179);
  BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_BrowserStop), "abort", box);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setEnabled(false);
  place(BitBtn2, s, 27, 210, 73, 29);
  CheckBox3 = captionLeftCheckBox("oversample", "CheckBox3", box);
  CheckBox3->setEnabled(false);
  placeAt(CheckBox3, s, 159, 216);

  makeWarningMark(box, s, 271, 20);
  makeWarningMark(box, s, 259, 93);
  makeWarningMark(box, s, 259, 217);
}
