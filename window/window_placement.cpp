// The placement of secondary windows beside the main window.
#include "window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <array>

namespace kaleidra::gui {

namespace {

// Moves a rectangle into `area` as far as it fits; a larger one keeps its top-left corner
// (and with it the title bar) inside.
QRect keptWithin(QRect r, const QRect &area) {
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

long long overlap(const QRect &a, const QRect &b) {
  const QRect common = a.intersected(b);
  return common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
}

constexpr int gap = 8; // between the two frames

const char placedProperty[] = "kaleidraPlacedBeside";

// The frame margins a window will have: its own once shown, else the main window's.
QMargins frameMarginsOf(const QWidget *window, const QWidget *fallback) {
  auto margins = [](const QWidget *w) {
    const QRect frame = w->frameGeometry(), inner = w->geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
  };
  const QMargins own = margins(window);
  if (window->testAttribute(Qt::WA_WState_Created) && !own.isNull()) return own;
  return fallback ? margins(fallback) : QMargins();
}

QScreen *screenOf(const QWidget *window) {
  if (window) {
    if (QScreen *s = QGuiApplication::screenAt(window->frameGeometry().center())) return s;
    if (QScreen *s = window->screen()) return s;
  }
  return QGuiApplication::primaryScreen();
}

bool whollyOnAScreen(const QRect &frame) {
  for (const QScreen *s : QGuiApplication::screens())
    if (s->availableGeometry().contains(frame)) return true;
  return false;
}

} // namespace

QRect placeBeside(const QRect &mainFrame, const QSize &frame, const QRect &available) {
  const int top = mainFrame.top(), left = mainFrame.left();
  // Beside at the main window's top (right, left) or at its left edge (below, above).
  const std::array<QRect, 4> sides = {
      QRect(QPoint(mainFrame.right() + 1 + gap, top), frame),
      QRect(QPoint(mainFrame.left() - gap - frame.width(), top), frame),
      QRect(QPoint(left, mainFrame.bottom() + 1 + gap), frame),
      QRect(QPoint(left, mainFrame.top() - gap - frame.height()), frame)};
  // Each side slid onto the screen along the main window's edge; the first that then
  // leaves the main window clear wins, else the one that covers least of it.
  QRect best;
  long long bestCovered = -1;
  for (const QRect &side : sides) {
    const QRect r = keptWithin(side, available);
    const long long covered = overlap(r, mainFrame);
    if (covered == 0 && available.contains(r)) return r;
    if (bestCovered < 0 || covered < bestCovered) {
      best = r;
      bestCovered = covered;
    }
  }
  return best;
}

void showBeside(QWidget *window, const QWidget *mainWindow) {
  const bool placedBefore = window->property(placedProperty).toBool();
  if (!window->isVisible() && (!placedBefore || !whollyOnAScreen(window->frameGeometry()))) {
    const QScreen *screen = screenOf(mainWindow);
    const QRect available = screen ? screen->availableGeometry() : QRect();
    const QMargins margins = frameMarginsOf(window, mainWindow);
    // A window laid out by its layout takes its size when first shown; take it now.
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    QSize inner = window->size();
    if (!available.isEmpty()) {
      // A window taller or wider than the screen is made to fit where it may be resized.
      const QSize room = available.size().shrunkBy(margins);
      const QSize fitted = inner.boundedTo(room).expandedTo(window->minimumSize());
      if (fitted != inner && window->maximumSize().expandedTo(fitted) == window->maximumSize()) {
        window->resize(fitted);
        inner = window->size();
      }
    }
    const QSize frame = inner.grownBy(margins);
    const QRect mainFrame = mainWindow ? mainWindow->frameGeometry() : QRect();
    QRect placed = available.isEmpty() ? QRect(window->pos(), frame)
                                       : placeBeside(mainFrame, frame, available);
    // move() places the frame's top-left corner of a top-level window.
    window->move(placed.topLeft());
    window->setProperty(placedProperty, true);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

} // namespace kaleidra::gui
