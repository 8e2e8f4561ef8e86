// The Options dialog's controls and handlers.
#include "window/options_dialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>

#include "document/navigation.h"
#include "widgets/delayed_edit.h"
#include "widgets/design_scale.h"
#include "window/component_names.h"

namespace kaleidra::gui {

using kaleidra::gui::DesignScale;
namespace componentName = kaleidra::componentName;
using kaleidra::gui::place;
using kaleidra::gui::placeAt;

namespace {

QCheckBox *optionBox(const QString &caption, const char *name, QWidget *parent,
                     const DesignScale &s, int left, int top, int width, int height) {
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
  setWindowTitle(tr("Options"));
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(false);
  QFont f("Arial");
  f.setPixelSize(s(13));
  setFont(f);
  setFixedSize(s(380), s(371));

  autoDrawLimitLabel = new QLabel(tr("auto draw limit:"), this);
  autoDrawLimitLabel->setObjectName("autoDrawLimitLabel");
  placeAt(autoDrawLimitLabel, s, 68, 42);
  autoDrawLimitEdit = new DelayedEdit(this);
  autoDrawLimitEdit->setObjectName(componentName::autoDrawLimitEdit);
  autoDrawLimitEdit->setIntegerOnly(true);
  autoDrawLimitEdit->setRepeatInterval(0);
  autoDrawLimitEdit->setText("1000000");
  place(autoDrawLimitEdit, s, 164, 38, 121, 24);
  autoDrawLimitLabel->setBuddy(autoDrawLimitEdit);

  saveSettingsCheck = optionBox(tr("save settings on exit"), componentName::saveSettingsCheck, this,
                                s, 137, 76, 147, 17);
  doNotRotateCheck = optionBox(tr("do not rotate simple orbits"), componentName::doNotRotateCheck,
                               this, s, 104, 108, 180, 17);
  paletteDialogsOffCheck =
      optionBox(tr("turn off palette editor dialogs"), componentName::paletteDialogsOffCheck, this,
                s, 92, 140, 192, 17);

  drawThreadsLabel = new QLabel(tr("draw threads:"), this);
  drawThreadsLabel->setObjectName("drawThreadsLabel");
  placeAt(drawThreadsLabel, s, 76, 222);
  drawThreadsSpin = new QSpinBox(this);
  drawThreadsSpin->setObjectName(componentName::drawThreadsSpin);
  drawThreadsSpin->setRange(0, 1024);
  drawThreadsSpin->setSpecialValueText(tr("all cores"));
  place(drawThreadsSpin, s, 164, 218, 121, 24);
  drawThreadsLabel->setBuddy(drawThreadsSpin);
  draftPicturesCheck = optionBox(tr("draft pictures while exploring"),
                                 componentName::draftPicturesCheck, this, s, 92, 252, 192, 17);

  heldZoomSpeedLabel = new QLabel(tr("held zoom speed:"), this);
  heldZoomSpeedLabel->setObjectName("heldZoomSpeedLabel");
  placeAt(heldZoomSpeedLabel, s, 57, 288);
  heldZoomSpeedSpin = new QDoubleSpinBox(this);
  heldZoomSpeedSpin->setObjectName(componentName::heldZoomSpeedSpin);
  heldZoomSpeedSpin->setRange(kaleidra::slowestZoomSpeed, kaleidra::fastestZoomSpeed);
  heldZoomSpeedSpin->setDecimals(1);
  heldZoomSpeedSpin->setSingleStep(0.5);
  heldZoomSpeedSpin->setValue(2);
  //: A held zoom's speed, as in "× 2.0 a second".
  heldZoomSpeedSpin->setPrefix(tr("× "));
  heldZoomSpeedSpin->setSuffix(tr(" a second"));
  place(heldZoomSpeedSpin, s, 164, 284, 121, 24);
  heldZoomSpeedLabel->setBuddy(heldZoomSpeedSpin);

  resetImageFolderButton = new QPushButton(tr("reset image folder"), this);
  resetImageFolderButton->setObjectName("resetImageFolderButton");
  place(resetImageFolderButton, s, 144, 176, 141, 33);
  okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
  okButton->setObjectName("okButton");
  okButton->setDefault(true);
  place(okButton, s, 150, 318, 81, 33);

  connect(autoDrawLimitEdit, &DelayedEdit::textChanged, this, &OptionsDialog::autoDrawLimitChanged);
  connect(resetImageFolderButton, &QPushButton::clicked, this, &OptionsDialog::imageFolderReset);
  connect(okButton, &QPushButton::clicked, this, &OptionsDialog::hide);
}

} // namespace kaleidra::gui
