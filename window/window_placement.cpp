// The placement of secondary windows beside the main window.
#include "window/window_placement.h"

#include "widgets/panels.h"
#include "window/main_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <utility>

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

QRect placeBeside(const QRect &mainFrame, const QSize &frame, const QRect &available,
                  const std::vector<QRect> &taken, const QRect &picture) {
  const int top = mainFrame.top(), left = mainFrame.left();
  // Beside at the main window's top (right, left) or at its left edge (below, above), then
  // beside or below the secondary windows already open there.
  std::vector<QRect> candidates = {
      QRect(QPoint(mainFrame.right() + 1 + gap, top), frame),
      QRect(QPoint(mainFrame.left() - gap - frame.width(), top), frame),
      QRect(QPoint(left, mainFrame.bottom() + 1 + gap), frame),
      QRect(QPoint(left, mainFrame.top() - gap - frame.height()), frame)};
  for (const QRect &t : taken) {
    candidates.emplace_back(QPoint(t.left(), t.bottom() + 1 + gap), frame);
    candidates.emplace_back(QPoint(t.right() + 1 + gap, t.top()), frame);
    candidates.emplace_back(QPoint(t.left() - gap - frame.width(), t.top()), frame);
  }
  // Each slid onto the screen; the first that leaves the main window and the others clear
  // wins, else the one that covers least of the picture, then of the windows together.
  using cover = std::pair<long long, long long>;
  QRect best;
  cover bestCovered{-1, -1};
  for (const QRect &candidate : candidates) {
    const QRect r = keptWithin(candidate, available);
    cover covered{overlap(r, picture), overlap(r, mainFrame)};
    for (const QRect &t : taken) covered.second += overlap(r, t);
    if (covered == cover{0, 0} && available.contains(r)) return r;
    if (bestCovered.first < 0 || covered < bestCovered) {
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
    std::vector<QRect> taken;
    if (mainWindow)
      for (const QWidget *other : mainWindow->findChildren<QWidget *>())
        if (other != window && other->isWindow() && other->isVisible())
          taken.push_back(other->frameGeometry());
    // The main window's picture is what a window that cannot keep clear of it all should
    // cover last.
    QRect picture;
    if (const auto *main = qobject_cast<const MainWindow *>(mainWindow); main && main->imagePanel)
      picture = QRect(main->imagePanel->mapToGlobal(QPoint()), main->imagePanel->size());
    const QRect placed = available.isEmpty()
                             ? QRect(window->pos(), frame)
                             : placeBeside(mainFrame, frame, available, taken, picture);
    // move() places the frame's top-left corner of a top-level window.
    window->move(placed.topLeft());
    window->setProperty(placedProperty, true);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

} // namespace kaleidra::gui
