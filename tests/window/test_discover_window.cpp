// The Discover window in the real main window: a batch fills the twelve thumbnails, a
// click adopts one as a single Back/Forward entry, "Near this one" stays with the
// procedure, closing the window stops its search, and reopening it soon after finishes a
// batch that closing stopped.
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include "window/discover_window.h"
#include "window/image_navigation.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

class TestDiscoverWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  DiscoverWindow &discover() { return *form->discoverWindow; }
  const documentState &doc() { return form->document().view(); }

  bool waitBatch() {
    return QTest::qWaitFor([&] { return !discover().searching(); }, 60000);
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void aBatchFillsTheThumbnailsAndAClickAdoptsOne() {
    auto *explore = form->menuBar()->findChild<QMenu *>("exploreMenu");
    QVERIFY(explore);
    QCOMPARE(discover().discoverItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    const auto before = doc().parameterTexts;
    discover().discoverItem->trigger();
    QVERIFY(discover().isVisible());
    QVERIFY(waitBatch());
    QCOMPARE(discover().shownCount(), DiscoverWindow::thumbnailCount);
    // This procedure, Hopalong; each thumbnail names it with its exponent and dimension.
    for (int i = 0; i < discover().shownCount(); ++i) {
      const discovery &d = discover().shown(i);
      QCOMPARE(d.configuration.procedureIndex, doc().currentIndex);
      const QString text = discover().thumbnails[static_cast<std::size_t>(i)]->text();
      QVERIFY2(text.startsWith("Hopalong\n"), qPrintable(text));
      QVERIFY2(text.contains(QString::number(d.measures.dimension, 'f', 2)), qPrintable(text));
      QVERIFY2(text.contains(QString::fromUtf8("\xce\xbb ")), qPrintable(text));
      QVERIFY(!discover().thumbnails[static_cast<std::size_t>(i)]->icon().isNull());
    }
    // Nothing in the document changed while searching.
    QCOMPARE(doc().parameterTexts, before);

    const discovery chosen = discover().shown(3);
    QTest::mouseClick(discover().thumbnails[3], Qt::LeftButton);
    QCOMPARE(doc().parameterTexts, chosen.configuration.params);
    QCOMPARE(doc().pointsText, chosen.configuration.points);
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->parameterText(3), QString::fromStdString(chosen.configuration.params[2]));
    // One entry: Back returns to the values before, Forward to the adopted ones.
    QVERIFY(form->imageNavigation->backItem->isEnabled());
    form->imageNavigation->backItem->trigger();
    QCOMPARE(doc().parameterTexts, before);
    QVERIFY(!form->imageNavigation->backItem->isEnabled());
    QVERIFY(waitIdle(*form));
    form->imageNavigation->forwardItem->trigger();
    QCOMPARE(doc().parameterTexts, chosen.configuration.params);
    QVERIFY(waitIdle(*form));
  }

  void nearThisOneAndAllProcedures() {
    discover().discoverItem->trigger();
    QVERIFY(waitBatch());
    QTest::mouseClick(discover().nearButton, Qt::LeftButton);
    QVERIFY(waitBatch());
    QCOMPARE(discover().shownCount(), DiscoverWindow::thumbnailCount);
    for (int i = 0; i < discover().shownCount(); ++i)
      QVERIFY(discover().shown(i).configuration.params != doc().parameterTexts);

    QCOMPARE(discover().scopeButton->text(), QString("All procedures"));
    QTest::mouseClick(discover().scopeButton, Qt::LeftButton);
    QVERIFY(discover().allProcedures());
    QCOMPARE(discover().scopeButton->text(), QString("This procedure"));
    // A new batch replaces the running one; closing the window stops it.
    QTest::mouseClick(discover().moreButton, Qt::LeftButton);
    discover().close();
    QVERIFY(!discover().searching());
    QVERIFY(waitIdle(*form));
  }

  // Closed 50 ms after More, opened, closed and opened again at once: the last opening
  // shows a whole batch instead of waiting for ever on the one the closing stopped.
  void reopeningSoonAfterClosingFinishesTheBatch() {
    discover().discoverItem->trigger();
    QVERIFY(waitBatch());
    QTest::mouseClick(discover().moreButton, Qt::LeftButton);
    QTest::qWait(50);
    discover().close();
    discover().discoverItem->trigger();
    discover().close();
    QVERIFY(!discover().searching());
    QSignalSpy ended(&discover(), &DiscoverWindow::batchEnded);
    discover().discoverItem->trigger();
    QVERIFY(discover().isVisible());
    QVERIFY(discover().searching());
    QVERIFY(waitBatch());
    QVERIFY(QTest::qWaitFor([&] { return ended.count() > 0; }, 10000));
    QCOMPARE(discover().shownCount(), DiscoverWindow::thumbnailCount);
    QVERIFY2(discover().statusLabel->text().contains("found among"),
             qPrintable(discover().statusLabel->text()));
  }
};

QTEST_MAIN(TestDiscoverWindow)
#include "test_discover_window.moc"
