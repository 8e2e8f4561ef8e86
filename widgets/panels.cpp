// Bevelled panel, stretched image and status bar of the main window.
#include "widgets/panels.h"

#include "widgets/design_scale.h"

#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <algorithm>
#include <qdrawutil.h>

namespace kaleidra::gui {

BevelPanel::BevelPanel(QWidget *parent) : QWidget(parent) {
  // The colour is copied from the palette once, so a later palette change leaves the fill alone
  // until setColor is called, while the bevels are drawn from the current palette.
  color_ = palette().color(QPalette::Window);
}

void BevelPanel::setBevels(Bevel outer, Bevel inner, int width) {
  outer_ = outer;
  inner_ = inner;
  width_ = width;
  update();
}

void BevelPanel::setColor(const QColor &color) {
  color_ = color;
  update();
}

// An absent bevel takes no space: with a width of 2, one bevel gives 2 and both give 4, the same
// insets paintEvent applies.
int BevelPanel::borderWidth() const {
  return (outer_ != Bevel::none ? width_ : 0) + (inner_ != Bevel::none ? width_ : 0);
}

void BevelPanel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), color_);
  QRect r = rect();
  for (Bevel b : {outer_, inner_}) {
    if (b == Bevel::none) continue;
    qDrawShadePanel(&p, r, palette(), b == Bevel::lowered, width_, nullptr);
    r.adjust(width_, width_, -width_, -width_);
  }
}

// Qt does not clear the background of an opaque widget, so every branch of paintEvent has to cover
// the whole rectangle or stale pixels would remain.
ImageView::ImageView(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void ImageView::setSource(std::function<QImage()> source) {
  source_ = std::move(source);
  update();
}

void ImageView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QImage image = picture();
  if (image.isNull() || image.width() == 0 || image.height() == 0) {
    p.fillRect(rect(), palette().color(QPalette::Window));
    return;
  }
  // One image pixel per device pixel when the picture was made for the widget's device
  // size; on a screen of device pixel ratio 2 a picture of the widget's size is blown up.
  const qreal ratio = devicePixelRatioF();
  const QSize deviceSize = (QSizeF(size()) * ratio).toSize();
  if (image.size() == size() && ratio == 1) {
    p.drawImage(0, 0, image);
  } else if (image.width() >= deviceSize.width() - 1 && image.width() <= deviceSize.width() &&
             image.height() >= deviceSize.height() - 1 && image.height() <= deviceSize.height()) {
    // A side one short of the widget's device size (an odd side at ratio 2) leaves a line.
    if (image.size() != deviceSize) p.fillRect(rect(), palette().color(QPalette::Window));
    // The ratio is set on a copy because it changes the size Qt draws: 200 image pixels at ratio 2
    // span 100 widget units, so nothing is resampled.
    QImage shown = image;
    shown.setDevicePixelRatio(ratio);
    p.drawImage(QPointF(0, 0), shown);
  } else {
    // Width and height stretch independently here, so the picture's proportions are not kept.
    p.drawImage(rect(), image);
  }
}

PanelStatusBar::PanelStatusBar(QWidget *parent) : QWidget(parent) {}

// Texts are added but never dropped, so there is at least one per width; painting and
// panelTextFits rely on that when they index texts_ by panel.
void PanelStatusBar::setPanelWidths(std::vector<int> widths) {
  widths_ = std::move(widths);
  while (texts_.size() < static_cast<qsizetype>(widths_.size())) texts_.append(QString());
  update();
}

QString PanelStatusBar::panelText(int index) const {
  return index >= 0 && index < texts_.size() ? texts_[index] : QString();
}

void PanelStatusBar::setPanelText(int index, const QString &text) {
  // Text for a panel that does not exist yet is dropped, so the widths must be set first; an
  // unchanged text costs no repaint.
  if (index < 0 || index >= texts_.size() || texts_[index] == text) return;
  texts_[index] = text;
  update();
}

QRect PanelStatusBar::textBox(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += widths_[static_cast<std::size_t>(i)];
  int width = widths_[static_cast<std::size_t>(index)];
  // The last panel takes the rest of the bar, so that a message is seen whole where the
  // window has the room.
  if (index + 1 == static_cast<int>(widths_.size())) width = std::max(width, this->width() - left);
  return QRect(left, 2, width - 2, height() - 2);
}

bool PanelStatusBar::panelTextFits(int index) const {
  if (index < 0 || index >= static_cast<int>(widths_.size())) return true;
  // The 6 is the 4 left and 2 right that paintEvent insets the text; the two must change together,
  // or the tooltip would disagree with the elision.
  return fontMetrics().horizontalAdvance(texts_[index]) <= textBox(index).width() - 6;
}

void PanelStatusBar::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  for (int i = 0; i < static_cast<int>(widths_.size()); ++i) {
    const QRect box = textBox(i);
    qDrawShadePanel(&p, box, palette(), true, 1, nullptr);
    p.setPen(palette().color(QPalette::WindowText));
    const QRect inside = box.adjusted(4, 0, -2, 0);
    p.drawText(inside, Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(texts_[i], Qt::ElideRight, inside.width()));
  }
}

bool PanelStatusBar::event(QEvent *event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const QPoint at = static_cast<QHelpEvent *>(event)->pos();
  for (int i = 0; i < static_cast<int>(widths_.size()); ++i)
    if (textBox(i).contains(at) && !panelTextFits(i)) {
      QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), texts_[i], this);
      return true;
    }
  // No shortened text lies under the pointer, so a tip left from another panel goes away, and
  // ignoring the event lets Qt offer it to the parent.
  QToolTip::hideText();
  event->ignore();
  return true;
}

QColor applicationWorkspaceColor(const QPalette &palette) {
  const QColor window = palette.color(QPalette::Window);
  // The classic light grey in a light theme; in a dark one a shade below its windows.
  return window.lightness() < 128 ? window.darker(135) : QColor(171, 171, 171);
}

void ClientArea::paintEvent(QPaintEvent *) {
  QPainter(this).fillRect(rect(),
                          background.isValid() ? background : applicationWorkspaceColor(palette()));
}

// A red bold "!": the fields beside it can make a draw take long.
QLabel *makeWarningMark(QWidget *parent, const DesignScale &s, int left, int top) {
  auto *mark = new QLabel("!", parent);
  QFont f = mark->font();
  f.setBold(true);
  f.setPixelSize(s(20));
  mark->setFont(f);
  QPalette p = mark->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  mark->setPalette(p);
  // This comes after the font is set because placeAt sizes the label to its contents.
  placeAt(mark, s, left, top);
  return mark;
}

} // namespace kaleidra::gui
