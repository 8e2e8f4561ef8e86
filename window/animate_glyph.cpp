// The animate button's glyph, chosen by the screen's pixels per inch: the 52-pixel bitmap
// at 120, the 42-pixel one at 96, and the 52-pixel one rescaled into the button otherwise.
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "window/main_window.h"

// The resource's initialiser must be named outside any namespace.
static void initGlyphResources() { Q_INIT_RESOURCE(kaleidra_glyphs); }

namespace kaleidra::gui {

void MainWindow::loadAnimateGlyph() {
  initGlyphResources();
  QPixmap glyph;
  if (scale_.m == 120) {
    glyph.load(":/KALEIDRA52");
  } else if (scale_.m == 96) {
    glyph.load(":/KALEIDRA42");
  } else {
    const QPixmap source(":/KALEIDRA52");
    const int w = animateButton->width(), h = animateButton->height();
    glyph = QPixmap(w, h);
    glyph.fill(Qt::white);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The source rectangle (1, 1) - (width - 3, height - 3) into (1, 1) - (W - 3, H - 3).
    p.drawPixmap(QRect(1, 1, w - 4, h - 4), source,
                 QRect(1, 1, source.width() - 4, source.height() - 4));
  }
  // The glyph covers the whole button, hiding the style's sunken frame: the pressed state
  // (checked while the animation runs) has a glyph of its own, shaded and sunk.
  QPixmap pressed(glyph.size());
  pressed.fill(QColor(160, 160, 160));
  {
    QPainter p(&pressed);
    p.drawPixmap(1, 1, glyph);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(pressed.rect(), QColor(200, 200, 200));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect r = pressed.rect().adjusted(0, 0, -1, -1);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
    p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
    p.setPen(Qt::white);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  QIcon icon(glyph);
  icon.addPixmap(pressed, QIcon::Normal, QIcon::On);
  icon.addPixmap(pressed, QIcon::Active, QIcon::On);
  animateButton->setIcon(icon);
  animateButton->setIconSize(glyph.size());
}

} // namespace kaleidra::gui
