// A main window started as the program starts it (shown, first activation done, the first
// draw tidied up), and helpers for the message boxes its handlers may show.
#pragma once

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "widgets/decimal_spin_edit.h"
#include "engine/ProcUnit1.h"
#include "window/main_window.h"
#include "widgets/panels.h"

namespace windowtest {

// Starts the window and waits until its first draw has ended and the status timer ticked.
inline std::unique_ptr<MainWindow> startWindow() {
  auto form = std::make_unique<MainWindow>();
  form->show();
  QApplication::setActiveWindow(form.get());
  if (!QTest::qWaitForWindowExposed(form.get())) return nullptr;
  if (!QTest::qWaitFor([&] { return !form->firstActivation; }, 5000)) return nullptr;
  if (!QTest::qWaitFor([&] { return kaleidra::drawState == kaleidra::drawStateKind::no; }, 5000))
    return nullptr;
  return form;
}

// True once no draw has run for the status timer's 50 ms.
inline bool waitIdle(MainWindow &form) {
  return QTest::qWaitFor(
      [&] {
        return kaleidra::drawState == kaleidra::drawStateKind::no && !form.statusTimer->isActive();
      },
      10000);
}

// A draw ran since the window was last idle: every draw ends by starting the status timer.
inline bool drewSinceIdle(MainWindow &form) { return form.statusTimer->isActive(); }

inline QString panelText(MainWindow &form, int panel) { return form.StatusBar1->panelText(panel); }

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

// Runs `action` from a handler that fires while a draw processes events, as a user's click
// would: polled every millisecond once the iteration count has moved past "0".
class DuringDraw : public QObject {
public:
  DuringDraw(MainWindow &form, std::function<void()> action) : action_(std::move(action)) {
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, this, [this, &form] {
      if (done || form.Label_Iterations->text() == "0") return;
      done = true;
      timer.stop();
      action_();
    });
    timer.start();
  }
  bool done = false;

private:
  QTimer timer;
  std::function<void()> action_;
};

} // namespace windowtest
