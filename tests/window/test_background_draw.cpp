// Draws run on the draw controller's worker thread: the window's thread stays free while
// a long draw runs, a newer request supersedes a running one, and closing the window ends
// the draw without waiting for it.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "widgets/delayed_edit.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

// Hopalong with this many points runs for seconds.
const QString longDraw = "50000000";

} // namespace

class TestBackgroundDraw : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  Document &doc() { return form->document(); }

  void startLongDraw() {
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    form->pointsEdit->setText(longDraw);
    form->redrawButton->click();
    QVERIFY(form->drawController().busy());
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void aUiTimerKeepsFiringWhileALongDrawRuns() {
    // Counted, not timed: a busy machine may hold the window's thread back for a while,
    // but a draw that blocks it lets no tick through until it ends.
    QElapsedTimer clock;
    qint64 last = 0, longestGap = 0;
    int ticksWhileDrawing = 0;
    QTimer ticks;
    ticks.setInterval(20);
    connect(&ticks, &QTimer::timeout, this, [&] {
      const qint64 now = clock.elapsed();
      longestGap = std::max(longestGap, now - last);
      last = now;
      if (form->drawController().workerDrawing()) ++ticksWhileDrawing;
    });
    startLongDraw();
    clock.start();
    ticks.start();
    QVERIFY(waitIdle(*form));
    ticks.stop();
    // The draw ran to its end, long enough for the timer to have fired many times.
    QCOMPARE(form->iterationLabel->text(), QString("50,000,000"));
    QCOMPARE(panelText(*form, 1), QString());
    QVERIFY2(ticksWhileDrawing >= 5, qPrintable(QString("%1 ticks").arg(ticksWhileDrawing)));
    qInfo("%d ticks while the worker drew; the longest gap was %lld ms", ticksWhileDrawing,
          static_cast<long long>(longestGap));
  }

  void aSecondRequestCancelsTheFirstAndOnlyItsResultIsAdopted() {
    QSignalSpy results(&form->drawController(), &DrawController::drawFinished);
    startLongDraw();
    QTRY_VERIFY(form->iterationLabel->text() != "0");
    form->pointsEdit->setText("5000");
    form->redrawButton->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(results.count(), 1);
    QCOMPARE(panelText(*form, 1), QString()); // superseded silently, not "Aborted."
    QCOMPARE(form->iterationLabel->text(), QString("5,000"));
    QCOMPARE(doc().view().buffers.maxValue, 5000.0f);
    QVERIFY(!form->drawController().workerDrawing());
  }

  void anEquationChosenDuringADrawDrawsOnlyTheNewOne() {
    startLongDraw();
    QTRY_VERIFY(form->iterationLabel->text() != "0");
    // The menu works while the draw runs.
    form->autoRedrawCheck->setChecked(true);
    form->equationItems[procedureIndexOf("Chip1")]->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc().view().currentIndex, 1);
    QCOMPARE(panelText(*form, 1), QString());
    QCOMPARE(panelText(*form, 0).left(5), QString("Chip "));
    QCOMPARE(doc().view().buffers.maxValue, 20000.0f); // Chip's number of points
  }

  void closingDuringADrawEndsItAndTheEventLoopExits() {
    startLongDraw();
    QTRY_VERIFY(form->drawController().workerDrawing());
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, this, [&] {
      timedOut = true;
      QCoreApplication::quit();
    });
    watchdog.start(20000);
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::exec(); // the last window closes: the loop ends
    QVERIFY(!timedOut);
    QVERIFY(!form->isVisible());
    QTRY_VERIFY(!form->drawController().workerDrawing());
    QVERIFY(!form->drawController().busy());
    form.reset(); // joins the worker
  }
};

QTEST_MAIN(TestBackgroundDraw)
#include "test_background_draw.moc"
