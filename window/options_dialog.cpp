// The Options dialog's controls and handlers.
#include "window/options_dialog.h"

#include <algorithm>

#include <QAbstractSpinBox>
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

// Builds the dialog's controls at fixed design positions, which the scale turns into pixels, and
// then repairs the layout for captions that came out longer than planned. The scale has to be set
// from the screen before anything is placed, and fitCaptions has to come after the last control.
// The limit field and the reset button report through the dialog's own signals, while OK merely
// hides the window.
QCheckBox *optionBox(const QString &caption, const char *name, QWidget *parent,
                     const DesignScale &s, int left, int top, int width, int height) {
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(name);
  box->setLayoutDirection(Qt::RightToLeft); // the caption stands left of the box
  place(box, s, left, top, width, height);
  return box;
}

// A caption longer than its design room (a translation's) is given the room it needs: a
// caption ends before its control, a check box grows to the left, a spin box to the right,
// and the dialog widens to hold them all, so that nothing is cut off or overlapped.
void fitCaptions(QDialog &dialog, QPushButton *centred, const DesignScale &s) {
  const int margin = s(12), gap = s(6);
  const auto children = dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  // The children may come in any order: a spin box grows without moving its left edge, so the
  // place its label is measured against stays the same.
  for (QWidget *w : children) {
    if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy()) {
      // At a scale of one, a field at 164 lets its label end at 158. A label 100 wide starting at
      // 68 would reach 168, so it moves to 58.
      const int room = label->buddy()->x() - gap;
      if (label->x() + label->width() > label->buddy()->x())
        label->move(room - label->width(), label->y());
    } else if (auto *box = qobject_cast<QCheckBox *>(w)) {
      const int wanted = box->sizeHint().width();
      // The right edge stays put and the left one gives way: a box at 137, 147 wide, that needs
      // 200 goes to 84 and still ends at 284.
      if (wanted > box->width())
        box->setGeometry(box->x() + box->width() - wanted, box->y(), wanted, box->height());
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
      spin->resize(std::max(spin->width(), spin->sizeHint().width()), spin->height());
    }
  }
  int left = dialog.width(), right = 0;
  for (const QWidget *w : children) {
    left = std::min(left, w->x());
    right = std::max(right, w->x() + w->width());
  }
  // Captions that grew leftwards may have passed the margin, even below zero. With the leftmost
  // control at -10 and a margin of 12, everything moves right by 22, which keeps the controls
  // aligned with one another.
  const int shift = std::max(0, margin - left);
  if (shift == 0 && right + margin <= dialog.width()) return;
  for (QWidget *w : children) w->move(w->x() + shift, w->y());
  dialog.setFixedSize(std::max(dialog.width(), right + shift + margin), dialog.height());
  // The common shift has pushed this button off centre. It is centred last because the sum needs
  // the dialog's new width.
  centred->move((dialog.width() - centred->width()) / 2, centred->y());
}

} // namespace

OptionsDialog::OptionsDialog(QWidget *parent) : QDialog(parent) {
  DesignScale s;
  // Must come before the first use of s, since sizes, font and positions are all computed from it.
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
  // The special text stands in for the lowest value of the range, so 0 reads as "all cores" and 1
  // to 1024 read as numbers. Raising the minimum would attach the text to another value.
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
  // One decimal suits steps of 0.5. Qt rounds the range and the value to this many decimals, so
  // finer limits would not survive here.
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
  // Needs all the children, their captions and the label buddies in place: a label without a buddy
  // is passed over, and a control added after this call is not fitted.
  fitCaptions(*this, okButton, s);

  connect(autoDrawLimitEdit, &DelayedEdit::textChanged, this, &OptionsDialog::autoDrawLimitChanged);
  connect(resetImageFolderButton, &QPushButton::clicked, this, &OptionsDialog::imageFolderReset);
  connect(okButton, &QPushButton::clicked, this, &OptionsDialog::hide);
}

} // namespace kaleidra::gui
