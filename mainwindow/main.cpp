// Kaleidra: the desktop program.
#include <QApplication>

#include "controls/NewMath.h"
#include "mainwindow/Unit1.h"

// Connects the core's beep to Qt, shows the window and runs the event loop.
int main(int argc, char **argv) {
  QApplication app(argc, argv);
  kaleidra::setBeepHook([] { QApplication::beep(); });
  TForm1 form;
  form.show();
  return app.exec();
}
