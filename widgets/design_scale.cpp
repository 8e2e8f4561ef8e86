// Design-to-screen scaling of the windows.
#include "widgets/design_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace kaleidra::gui {

int screenPixelsPerInch() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return designPixelsPerInch;
  return static_cast<int>(std::lround(screen->logicalDotsPerInchX()));
}

void place(QWidget *w, const DesignScale &s, int left, int top, int width, int height) {
  w->setGeometry(s.rect(left, top, width, height));
}

void placeAt(QWidget *w, const DesignScale &s, int left, int top) {
  w->adjustSize();
  w->move(s(left), s(top));
}

} // namespace kaleidra::gui
