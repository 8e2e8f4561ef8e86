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
  double dpi = screen->logicalDotsPerInchX();
  // A factor of QT_SCREEN_SCALE_FACTORS divides Qt's logical DPI as well as multiplying the
  // device pixel ratio, so the window would keep its unscaled size; QT_SCALE_FACTOR leaves
  // the logical DPI alone. Both are asked for the same thing: the window scaled by them.
  if (!qEnvironmentVariableIsEmpty("QT_SCREEN_SCALE_FACTORS")) {
    bool given = false;
    const double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    dpi *= screen->devicePixelRatio() / (given && global > 0 ? global : 1.0);
  }
  return static_cast<int>(std::lround(dpi));
}

void place(QWidget *w, const DesignScale &s, int left, int top, int width, int height) {
  w->setGeometry(s.rect(left, top, width, height));
}

void placeAt(QWidget *w, const DesignScale &s, int left, int top) {
  w->adjustSize();
  w->move(s(left), s(top));
}

} // namespace kaleidra::gui
