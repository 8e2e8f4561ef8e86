// Construction of the parameter frames from their descriptions.
#include "window/parameter_frame.h"

#include <QLabel>

#include "widgets/decimal_spin_edit.h"
#include "window/frame1.h"
#include "window/frame2.h"
#include "window/frame3.h"
#include "window/frame4.h"
#include "window/frame5.h"
#include "window/frame6.h"
#include "window/frame7.h"
#include "window/frame8.h"
#include "window/frame9.h"
#include "widgets/design_scale.h"
#include "widgets/panels.h"

namespace kaleidra::gui {

namespace {

// Design layout of a frame: rows 29 apart, every edit's button pair ending 8 from the
// frame's right edge, the label right-aligned just before its edit.
constexpr int rowTop = 8, rowPitch = 29, editHeight = 24, rightMargin = 8, buttonWidth = 20;
constexpr int labelGap = 6;

QFont designFont() {
  QFont f("Arial");
  f.setPixelSize(13);
  return f;
}

} // namespace

ParameterFrame::ParameterFrame(QWidget *parent, const FrameDescription &description)
    : QWidget(parent) {
  resize(description.width, description.height);
  setFont(designFont());
  int top = rowTop;
  int k = 1;
  for (const FrameRow &row : description.rows) {
    auto *edit = new DecimalSpinEdit(this);
    edit->setObjectName(QStringLiteral("CustomSpinEdit%1").arg(k));
    edit->setFont(designFont());
    edit->setButtonWidth(buttonWidth);
    edit->setIncrement(1);
    edit->setIntegerOnly(row.integerOnly);
    edit->setRepeatInterval(k <= 2 ? 0 : 200);
    edit->setValue("0");
    const int left = description.width - rightMargin - buttonWidth - 1 - row.editWidth;
    edit->setGeometry(left, top, row.editWidth, editHeight);

    auto *label = new QLabel(QString::fromUtf8(row.label), this);
    label->setFont(designFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(0, top, left - labelGap, editHeight);
    if (k == description.warningRow) makeWarningMark(this, DesignScale{}, 4, top - 2);
    edits_.push_back(edit);
    top += rowPitch;
    ++k;
  }
}

DecimalSpinEdit *ParameterFrame::edit(int k) const {
  return k >= 1 && k <= editCount() ? edits_[k - 1] : nullptr;
}

void ParameterFrame::installHandlers(const FrameHandlers &handlers) {
  for (QObject *child : children()) {
    auto *edit = qobject_cast<DecimalSpinEdit *>(child);
    if (!edit) continue;
    edit->setOnUpClick(handlers.step);
    edit->setOnDownClick(handlers.step);
    setChangeHandler(edit, handlers.change);
  }
}

void ParameterFrame::setChangeHandler(DecimalSpinEdit *edit,
                                       std::function<void(DecimalSpinEdit *)> handler) {
  QObject::disconnect(edit, &DecimalSpinEdit::textChanged, this, nullptr);
  connect(edit, &DecimalSpinEdit::textChanged, this, [handler = std::move(handler), edit] {
    if (handler) handler(edit);
  });
}

void ParameterFrame::ScaleBy(int m, int d) {
  if (m == d) return;
  for (QObject *child : children()) {
    auto *w = qobject_cast<QWidget *>(child);
    if (!w || w->isWindow()) continue;
    if (auto *edit = qobject_cast<DecimalSpinEdit *>(w)) {
      edit->ScaleBy(m, d);
      continue;
    }
    // The spin edits' button pairs are placed by their edits.
    if (qobject_cast<SpinButtonPair *>(w)) continue;
    const QRect g = w->geometry();
    w->setGeometry(mulDiv(g.left(), m, d), mulDiv(g.top(), m, d), mulDiv(g.width(), m, d),
                   mulDiv(g.height(), m, d));
    QFont f = w->font();
    if (f.pixelSize() > 0) {
      f.setPixelSize(mulDiv(f.pixelSize(), m, d));
      w->setFont(f);
    }
  }
  QFont f = font();
  if (f.pixelSize() > 0) {
    f.setPixelSize(mulDiv(f.pixelSize(), m, d));
    setFont(f);
  }
  resize(mulDiv(width(), m, d), mulDiv(height(), m, d));
}

ParameterFrame *createParameterFrame(int frameClass, QWidget *parent,
                                      const FrameHandlers &handlers) {
  ParameterFrame *frame = nullptr;
  switch (frameClass) {
  case 1: frame = new TFrame1(parent, handlers); break;
  case 2: frame = new TFrame2(parent, handlers); break;
  case 3: frame = new TFrame3(parent, handlers); break;
  case 4: frame = new TFrame4(parent, handlers); break;
  case 5: frame = new TFrame5(parent, handlers); break;
  case 6: frame = new TFrame6(parent, handlers); break;
  case 7: frame = new TFrame7(parent, handlers); break;
  case 8: frame = new TFrame8(parent, handlers); break;
  case 9: frame = new TFrame9(parent, handlers); break;
  default: break;
  }
  return frame;
}

} // namespace kaleidra::gui
