// A main window started as the program starts it (shown, first activation done, the first
// draw finished and tidied up), and helpers for its asynchronous draws and for the message
// boxes its handlers may show.
#pragma once

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "widgets/decimal_spin_edit.h"
#include "widgets/panels.h"
#include "window/draft_host.h"
#include "window/draw_controller.h"
#include "window/file_places.h"
#include "window/main_window.h"

using namespace kaleidra::gui;

namespace windowtest {

// No draw is running or waiting (also none behind a gesture's draft), and the status timer
// has ticked after the last one.
inline bool idle(MainWindow &form) {
  return !form.drawController().busy() && !form.draftHost().exactDeferred() &&
         !form.statusTimer->isActive();
}

// Waits until the window is idle; false on a time-out. The bound is generous: a long draw
// on a machine busy with other builds and tests takes many times its usual time.
inline bool waitIdle(MainWindow &form) {
  return QTest::qWaitFor([&] { return idle(form); }, 180000);
}

// Makes a folder of this test's own stand in for the executable's, unless the test chose
// one: a window keeps its settings, palettes, configurations and images beside the
// program, and test executables run side by side from one build folder.
inline void keepProgramFilesInATemporaryFolder() {
  static QTemporaryDir folder;
  if (kaleidra::gui::programFolder() == QCoreApplication::applicationDirPath())
    kaleidra::gui::setProgramFolder(folder.path());
}

// A test's own home: the XDG places and the program folder inside one temporary folder,
// so that nothing the window keeps outlives the test or meets another test's files.
class PrivateHome {
public:
  bool enter() {
    if (!dir.isValid()) return false;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    kaleidra::gui::setProgramFolder(dir.path());
    return true;
  }
  void leave() { kaleidra::gui::setProgramFolder(QString()); }
  QString path() const { return dir.path(); }
  QString filePath(const QString &name) const { return dir.filePath(name); }

private:
  QTemporaryDir dir;
};

// Starts the window and waits until its first draw has ended and the status timer ticked.
inline std::unique_ptr<MainWindow> startWindow() {
  keepProgramFilesInATemporaryFolder();
  auto form = std::make_unique<MainWindow>();
  form->show();
  QApplication::setActiveWindow(form.get());
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  if (!QTest::qWaitFor([&] { return !form->firstActivation; }, 5000)) return nullptr;
  if (!waitIdle(*form)) return nullptr;
  return form;
}

// A draw was asked for since the window was last idle: it runs, or it has finished and
// the status timer has not ticked yet.
inline bool drewSinceIdle(MainWindow &form) { return !idle(form); }

inline QString panelText(MainWindow &form, int panel) {
  return form.statusPanels->panelText(panel);
}

// Closes the next message box that opens and keeps its text.
class MessageBoxCatcher : public QObject {
public:
  MessageBoxCatcher() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, this, [this] {
      if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
        texts.append(box->text());
        box->done(QMessageBox::Ok);
      }
    });
    timer.start();
  }
  QStringList texts;

private:
  QTimer timer;
};

} // namespace windowtest
