// The Options dialog's controls and handlers.
#include "window/options_dialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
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
  setFixedSize(s(380), s(337));
  // Centred on the screen, not over the main window (which a dialog would be by default).
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    QRect bounds(QPoint(), size());
    bounds.moveCenter(screen->availableGeometry().center());
    move(bounds.topLeft());
  }

  autoDrawLimitLabel = new QLabel("auto draw limit:", this);
  autoDrawLimitLabel->setObjectName("autoDrawLimitLabel");
  placeAt(autoDrawLimitLabel, s, 68, 42);
  autoDrawLimitEdit = new DelayedEdit(this);
  autoDrawLimitEdit->setObjectName("autoDrawLimitEdit");
  autoDrawLimitEdit->setIntegerOnly(true);
  autoDrawLimitEdit->setRepeatInterval(0);
  autoDrawLimitEdit->setText("1000000");
  place(autoDrawLimitEdit, s, 164, 38, 121, 24);

  saveSettingsCheck =
      optionBox("save settings on exit", "saveSettingsCheck", this, s, 137, 76, 147, 17);
  doNotRotateCheck =
      optionBox("do not rotate simple orbits", "doNotRotateCheck", this, s, 104, 108, 180, 17);
  paletteDialogsOffCheck = optionBox("turn off palette editor dialogs", "paletteDialogsOffCheck",
                                     this, s, 92, 140, 192, 17);

  drawThreadsLabel = new QLabel("draw threads:", this);
  drawThreadsLabel->setObjectName("drawThreadsLabel");
  placeAt(drawThreadsLabel, s, 76, 222);
  drawThreadsSpin = new QSpinBox(this);
  drawThreadsSpin->setObjectName("drawThreadsSpin");
  drawThreadsSpin->setRange(0, 1024);
  drawThreadsSpin->setSpecialValueText("all cores");
  place(drawThreadsSpin, s, 164, 218, 121, 24);
  draftPicturesCheck =
      optionBox("draft pictures while exploring", "draftPicturesCheck", this, s, 92, 252, 192, 17);

  resetImageFolderButton = new QPushButton("reset image folder", this);
  resetImageFolderButton->setObjectName("resetImageFolderButton");
  place(resetImageFolderButton, s, 144, 176, 141, 33);
  okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  place(okButton, s, 150, 284, 81, 33);

  connect(autoDrawLimitEdit, &DelayedEdit::textChanged, this, &OptionsDialog::autoDrawLimitChanged);
  connect(doNotRotateCheck, &QCheckBox::toggled, this, &OptionsDialog::doNotRotateChanged);
  connect(resetImageFolderButton, &QPushButton::clicked, this, &OptionsDialog::imageFolderReset);
  connect(okButton, &QPushButton::clicked, this, &OptionsDialog::hide);
}
