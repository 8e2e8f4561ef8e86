// Kaleidra: the desktop program.
#include <QApplication>
#include <QFont>
#include <QScreen>
#include <cmath>
#include <cstdio>

#include "window/command_line.h"
#include "window/main_window.h"
#include "window/translations.h"

int main(int argc, char **argv) {
  // The window scales itself from its design at 120 pixels per inch to the screen's pixels
  // per inch; Qt's own scaling on top would scale twice and blur the picture.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // --help and --version answer without a display: no window system is needed for them.
  if (const int status = kaleidra::gui::answerWithoutWindow(argc, argv); status >= 0) return status;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kaleidra");
  QApplication::setApplicationDisplayName("Kaleidra");
  QApplication::setApplicationVersion(kaleidra::gui::programVersion);
  // The desktop entry's name: the Wayland app ID, and how a desktop finds the window's
  // entry and icon (X11 goes by the class "Kaleidra", the entry's StartupWMClass).
  QGuiApplication::setDesktopFileName("org.codeberg.kaleidra.Kaleidra");
  kaleidra::gui::installTranslations(app);
  // Texts in points follow the window's own scale where Qt's logical DPI falls short of it.
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const double correction = kaleidra::gui::screenPixelsPerInch() / screen->logicalDotsPerInchX();
    if (std::abs(correction - 1) > 0.01) {
      QFont font = QApplication::font();
      font.setPointSizeF(font.pointSizeF() * correction);
      QApplication::setFont(font);
    }
  }
  const kaleidra::gui::commandLine line = kaleidra::gui::readCommandLine(app.arguments());
  if (!line.error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(line.error));
    return 2;
  }
  kaleidra::gui::MainWindow window;
  window.startFile = line.file;
  window.show();
  return app.exec();
}
