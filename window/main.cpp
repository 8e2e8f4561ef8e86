// Kaleidra: the desktop program.
#include <QApplication>

#include "window/main_window.h"

int main(int argc, char **argv) {
  // The window scales itself from its design at 120 pixels per inch to the screen's pixels
  // per inch; Qt's own scaling on top would scale twice and blur the picture.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kaleidra");
  QApplication::setApplicationDisplayName("Kaleidra");
  kaleidra::gui::MainWindow window;
  window.show();
  return app.exec();
}
