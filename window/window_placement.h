// Where a secondary window (Discover, the palette editor, Options, About, help, ...) opens:
// beside the main window, never over the picture when the screen has room, and always
// wholly on the screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace kaleidra::gui {

// The frame rectangle (title bar and borders included) of a window of frame size `frame`
// placed beside `mainFrame` within `available` (a screen's area without its panels): to
// the right of the main window, else to its left, below, above, whichever fits first;
// where none fits, on the side with the most room, overlapping the main window as little
// as the screen allows, and least of its `picture` first. Secondary windows already open
// (`taken`) are kept clear in the same way, after the main window. The result never leaves
// `available` unless `frame` is larger than it, and then its top-left corner (with the title bar)
// stays on the screen.
QRect placeBeside(const QRect &mainFrame, const QSize &frame, const QRect &available,
                  const std::vector<QRect> &taken = {}, const QRect &picture = {});

// Shows a secondary window: on its first opening beside `mainWindow` (and shrunk to the
// screen when it is larger and may be resized); on a later one where the user left it,
// unless that is no longer wholly on a screen, when it is placed beside again. Raises and
// activates it.
void showBeside(QWidget *window, const QWidget *mainWindow);

} // namespace kaleidra::gui
