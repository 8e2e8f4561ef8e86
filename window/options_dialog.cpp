// The Options dialog's controls and handlers.
#include "window/options_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "widgets/delayed_edit.h"
#include "widgets/design_scale.h"

using kaleidra::gui::DesignScale;
using kaleidra::gui::place;
using kaleidra::gui::placeAt;

namespace {

QCheckBox *optionBox(const char *caption, const char *name, QWidget *parent, const DesignScale &s,
                     int left, int top, int width, int height) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setLayoutDirection(Qt::RightToLeft); // the caption stands left of the box
  place(box, s, left, top, width, height);
  return box;
}

} // namespace

OptionsDialog::OptionsDialog(QWidget *parent) : QDialog(parent) {
  DesignScale s;
  s.m = kaleidra::gui::screenPixelsPerInch();
  setObjectName("optionsDialog");
  setWindowTitle("Options");
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(false);
  QFont f("Arial");
  f.setPixelSize(s(13));
  setFont(f);
  setFixedSize(s(380), s(319));
  // Centred on the screen, not over the main window (which a dialog would be by default).
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    QRect bounds(QPoint(), size());
    bounds.moveCenter(screen->availableGeometry().center());
    move(bounds.topLeft());
  }

  Label1 = new QLabel("auto draw limit:", this);
  Label1->setObjectName("Label1");
  placeAt(Label1, s, 68, 42);
  SlowEdit1 = new DelayedEdit(this);
  SlowEdit1->setObjectName("SlowEdit1");
  SlowEdit1->setIntegerOnly(true);
  SlowEdit1->setRepeatInterval(0);
  SlowEdit1->setText("1000000");
  place(SlowEdit1, s, 164, 38, 121, 24);

  CheckBox1 = optionBox("save settings on exit", "CheckBox1", this, s, 137, 76, 147, 17);
  CheckBox2 = optionBox("do not rotate simple orbits", "CheckBox2", this, s, 104, 108, 180, 17);
  CheckBox3 = optionBox("turn off palette editor dialogs", "CheckBox3", this, s, 92, 140, 192, 17);

  Button1 = new QPushButton("reset image folder", this);
  Button1->setObjectName("Button1");
  place(Button1, s, 144, 176, 141, 33);
  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  place(BitBtn1, s, 150, 244, 81, 33);

  connect(SlowEdit1, &DelayedEdit::textChanged, this, &OptionsDialog::SlowEdit1Change);
  connect(Button1, &QPushButton::clicked, this, &OptionsDialog::Button1Click);
  connect(BitBtn1, &QPushButton::clicked, this, &OptionsDialog::BitBtn1Click);
}

void OptionsDialog::SlowEdit1Change() { emit autoDrawLimitChanged(); }

void OptionsDialog::Button1Click() { emit imageFolderReset(); }

void OptionsDialog::BitBtn1Click() { hide(); }
