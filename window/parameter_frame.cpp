// Construction of a parameter frame from the registry's description of its fields.
#include "window/parameter_frame.h"

#include <QCoreApplication>
#include <QLabel>

#include "widgets/design_scale.h"
#include "widgets/panels.h"
#include "window/component_names.h"

namespace kaleidra::gui {

namespace {

// Design layout of a frame: rows 29 apart, every edit's button pair ending 8 from the
// frame's right edge, the label right-aligned just before its edit.
constexpr int rowTop = 8, rowPitch = 29, editHeight = 24, rightMargin = 8, buttonWidth = 20;
constexpr int labelGap = 6;
// The first two edits (the preview's coordinates) keep the spin edit's own repeat rate.
constexpr int ownRepeatFields = 2, fieldRepeatInterval = 200;

QFont designFont() {
  QFont f("Arial");
  f.setPixelSize(13);
  return f;
}

// The edit of a text code: up to 12 letters A ... Y, typed in either case and shown in
// capitals, without the spin buttons (a code has no step).
class CodeEdit : public DecimalSpinEdit {
public:
  explicit CodeEdit(QWidget *parent) : DecimalSpinEdit(parent) {
    setMaxLength(12);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
      if (text != text.toUpper()) {
        const int cursor = cursorPosition();
        setText(text.toUpper());
        setCursorPosition(cursor);
      }
    });
  }
  bool acceptsChar(QChar c) const override {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Y') || (u >= 'a' && u <= 'y') || (u < 32 && u != 13);
  }
  void setVisible(bool visible) override {
    NumericEdit::setVisible(visible);
    if (spinButtonPair()) spinButtonPair()->hide();
  }
};

} // namespace

ParameterFrame::ParameterFrame(const procedureDefinition &definition, QWidget *parent)
    : QWidget(parent) {
  resize(definition.frameWidth, definition.frameHeight);
  setFont(designFont());
  int top = rowTop;
  for (int k = 1; k <= definition.fieldCount; ++k) {
    const parameterField &field = definition.fields[static_cast<std::size_t>(k - 1)];
    const bool code = field.role == fieldRole::code;
    DecimalSpinEdit *edit = code ? new CodeEdit(this) : new DecimalSpinEdit(this);
    edit->setObjectName(parameterEditName(k));
    edit->setFont(designFont());
    edit->setButtonWidth(buttonWidth);
    edit->setStepIncrement(1);
    edit->setIntegerOnly(field.integerOnly);
    edit->setRepeatInterval(k <= ownRepeatFields ? 0 : fieldRepeatInterval);
    edit->setText("0");
    const int left = definition.frameWidth - rightMargin - buttonWidth - 1 - field.editWidth;
    edit->setGeometry(left, top, field.editWidth, editHeight);
    connect(edit, &DecimalSpinEdit::textChanged, this, [this, k] { emit parameterChanged(k); });

    auto *label = new QLabel(QCoreApplication::translate("procedure", field.label), this);
    label->setFont(designFont());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(0, top, left - labelGap, editHeight);
    label->setBuddy(edit);
    // "x =" names its field "x".
    QString caption = label->text();
    if (caption.endsWith(QLatin1String(" ="))) caption.chop(2);
    edit->setAccessibleName(caption);
    edit->setToolTip(code ? tr("%1 Twelve letters A to Y, each a coefficient from -1.2 (A) to "
                               "1.2 (Y) in steps of 0.1")
                                .arg(label->text())
                          : tr("%1 Type a number, or step it with the arrows or the up and down "
                               "keys")
                                .arg(label->text()));
    if (k == definition.warningField)
      makeWarningMark(this, DesignScale{}, 4, top - 2)
          ->setToolTip(tr("Large values of this field make the draw take long"));
    edits_.push_back(edit);
    top += rowPitch;
  }
}

DecimalSpinEdit *ParameterFrame::edit(int k) const {
  return k >= 1 && k <= editCount() ? edits_[static_cast<std::size_t>(k - 1)] : nullptr;
}

void ParameterFrame::setStepHandler(const StepHandler &handler) {
  for (DecimalSpinEdit *edit : edits_) {
    edit->setOnUpClick(handler);
    edit->setOnDownClick(handler);
  }
}

void ParameterFrame::scaleBy(int m, int d) {
  if (m == d) return;
  for (QObject *child : children()) {
    auto *w = qobject_cast<QWidget *>(child);
    if (!w || w->isWindow()) continue;
    if (auto *edit = qobject_cast<DecimalSpinEdit *>(w)) {
      edit->scaleBy(m, d);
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

} // namespace kaleidra::gui
