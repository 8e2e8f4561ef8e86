// The main window.
#include "mainwindow/Unit1.h"

// Gives the main window its object name, title and starting size.
TForm1::TForm1(QWidget *parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle("Kaleidra");
  resize(800, 600);
}
