// Secondary windows open beside the main window and stay on the screen.
#include <QScreen>
#include <QtTest>

#include "window/discover_window.h"
#include "window/options_dialog.h"
#include "window/palette_editor.h"
#include "window/window_placement.h"
#include "window_fixture.h"

using namespace kaleidra::gui;
using namespace windowtest;

// Checks where secondary windows open relative to the main one, first as pure arithmetic and then
// on real windows. The table test passes plain rectangles to placeBeside, so its results don't
// depend on the desktop. The other test opens three windows through their menu actions and
// measures their frames against the main window's. Both run between entering and leaving a private
// home, which is held for the whole class.
class TestWindowPlacement : public QObject {
  Q_OBJECT

  PrivateHome home;

private slots:
  // If this check fails, Qt Test runs none of the test functions.
  void initTestCase() { QVERIFY(home.enter()); }
  void cleanupTestCase() { home.leave(); }

  void aSecondaryWindowTakesTheFirstSideWithRoom() {
    const QRect screen(0, 0, 1600, 900), secondScreen(1600, 0, 1920, 1080);
    struct row {
      const char *what;
      QRect main;
      QSize frame;
      QRect area, expected;
    };
    // The expected rectangles imply a gap of 8 pixels: on the right 100 + 800 + 8 = 908, on the
    // left 700 - 8 - 400 = 292, below 500 + 8 = 508. Sliding up gives 900 - 600 = 300. The last
    // row starts at x = 1600, so a result that assumed a screen origin of zero would fail.
    const row rows[] = {
        {"room on the right", QRect(100, 100, 800, 600), QSize(400, 300), screen,
         QRect(908, 100, 400, 300)},
        {"slid up to stay on the screen", QRect(100, 500, 800, 300), QSize(400, 600), screen,
         QRect(908, 300, 400, 600)},
        {"no room on the right: the left", QRect(700, 100, 800, 600), QSize(400, 300), screen,
         QRect(292, 100, 400, 300)},
        {"no room beside: below", QRect(200, 0, 1200, 500), QSize(500, 300), screen,
         QRect(200, 508, 500, 300)},
        {"no room anywhere: covers least", QRect(0, 0, 1400, 800), QSize(500, 500), screen,
         QRect(1100, 0, 500, 500)},
        {"larger than the screen: its title bar stays on it", QRect(0, 0, 800, 600),
         QSize(2000, 1000), screen, QRect(0, 0, 2000, 1000)},
        {"a screen right of another", QRect(1700, 50, 800, 600), QSize(400, 300), secondScreen,
         QRect(2508, 50, 400, 300)},
    };
    // The row's description is the failure message; the first mismatch ends the test.
    for (const row &r : rows) QVERIFY2(placeBeside(r.main, r.frame, r.area) == r.expected, r.what);
  }

  // The real windows, with the main window at the screen's left: each opens to its right,
  // wholly on the screen, and a window the user moved opens where it was left.
  void theProgramsWindowsOpenBesideIt() {
    auto form = startWindow();
    QVERIFY(form);
    const QRect available = form->screen()->availableGeometry();
    form->move(available.topLeft());
    // A small main window in the corner leaves as much room as possible to its right.
    form->resize(form->minimumSizeHint().boundedTo(QSize(360, 300)));
    // Lets pending move and resize events run before the frame is measured.
    QTest::qWait(0);
    const QRect mainFrame = form->frameGeometry();
    std::vector<QWidget *> windows = {form->optionsDialog, form->paletteEditor,
                                      form->discoverWindow};
    form->optionsItem->trigger();
    form->paletteEditorItem->trigger();
    form->findChild<QAction *>("discoverItem")->trigger();
    for (QWidget *w : windows) {
      QVERIFY(w->isVisible());
      const QRect frame = w->frameGeometry();
      QVERIFY2(available.contains(frame), qPrintable(w->objectName() + QString(" %1,%2 %3x%4")
                                                                           .arg(frame.x())
                                                                           .arg(frame.y())
                                                                           .arg(frame.width())
                                                                           .arg(frame.height())));
      // A window wider than the space left over has to overlap, so only narrower ones are checked.
      if (frame.width() <= available.width() - mainFrame.width())
        QVERIFY2(!frame.intersects(mainFrame), qPrintable(w->objectName()));
    }
    QWidget *options = form->optionsDialog;
    options->hide();
    const QPoint left = available.topLeft() + QPoint(mainFrame.width() + 40, 20);
    options->move(left);
    form->optionsItem->trigger();
    // Both move() and pos() count from the frame's corner, so the two points compare directly.
    QCOMPARE(options->pos(), left);
    form->discoverWindow->close();
    QVERIFY(waitIdle(*form));
  }
};

QTEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
