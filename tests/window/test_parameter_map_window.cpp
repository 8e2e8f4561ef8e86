// The Parameter Map window in the real main window: Explore > Parameter Map... maps the
// current configuration coarse cells first, the point under the pointer is read out, a
// click adopts its coefficients as one Back/Forward entry, choosing a field restarts the
// map with its range, and a procedure with one coefficient says it cannot be mapped.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include "window/image_navigation.h"
#include "window/parameter_map_window.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

class TestParameterMapWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  ParameterMapWindow &mapWindow() { return *form->parameterMapWindow; }
  const documentState &doc() { return form->document().view(); }

  bool waitMapped() {
    return QTest::qWaitFor([&] { return !mapWindow().mapping(); }, 60000);
  }

  // The view's point at the centre of cell (column, row).
  QPoint pointOf(int column, int row) {
    const QRect r = mapWindow().view->pictureRect();
    const parameterMap &m = mapWindow().shownMap();
    return QPoint(r.left() + static_cast<int>((column + 0.5) * r.width() / m.width),
                  r.top() + static_cast<int>((row + 0.5) * r.height() / m.height));
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    form->SelectEquation(procedureIndexOf("Clifford1"), false);
    QVERIFY(waitIdle(*form));
  }
  void cleanup() { form.reset(); }

  void theMapFillsCoarseFirstAndAClickAdoptsAPoint() {
    auto *explore = form->menuBar()->findChild<QMenu *>("exploreMenu");
    QVERIFY(explore && explore->actions().contains(mapWindow().parameterMapItem));
    QSignalSpy passes(&mapWindow(), &ParameterMapWindow::passShown);
    mapWindow().parameterMapItem->trigger();
    QVERIFY(mapWindow().isVisible());
    // Clifford: a across and b up, over the search's ranges.
    QCOMPARE(mapWindow().fieldACombo->currentText(), QString("a"));
    QCOMPARE(mapWindow().fieldBCombo->currentText(), QString("b"));
    QCOMPARE(mapWindow().lowAEdit->text(), QString("-2"));
    QCOMPARE(mapWindow().highBEdit->text(), QString("2"));
    // A smaller map for the test.
    mapWindow().sizeSpin->setValue(48);
    QTest::mouseClick(mapWindow().mapButton, Qt::LeftButton);
    QVERIFY(waitMapped());
    QVERIFY(mapWindow().shownMap().complete());
    QCOMPARE(mapWindow().shownMap().width, 48);
    // The passes were shown in turn, the coarse one first, each a whole picture.
    QVERIFY(passes.count() >= 2);
    QCOMPARE(passes.last().at(0).toInt(), mapWindow().shownMap().passCount);
    QCOMPARE(mapWindow().view->picture().size(), QSize(48, 48));
    QVERIFY(mapWindow().statusLabel->text().contains("2,304"));
    // Clifford's default a = -1.4, b = 1.6 is chaotic, and both regions show.
    const parameterMap &m = mapWindow().shownMap();
    int chaotic = 0, periodic = 0;
    for (mapRegion r : m.region) {
      chaotic += r == mapRegion::chaotic;
      periodic += r == mapRegion::periodic;
    }
    QVERIFY(chaotic > 0 && periodic > 0);

    // The point under the pointer.
    int column = 0, row = 0;
    for (std::size_t i = 0; i < m.region.size(); ++i)
      if (m.region[i] == mapRegion::chaotic) {
        column = static_cast<int>(i % static_cast<std::size_t>(m.width));
        row = static_cast<int>(i / static_cast<std::size_t>(m.width));
        break;
      }
    const mapPoint expected = mapPointAt(mapWindow().shownRequest(), column, row);
    const QPoint at = pointOf(column, row);
    QMouseEvent move(QEvent::MouseMove, at, mapWindow().view->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mapWindow().view, &move);
    QVERIFY(mapWindow().pointLabel->text().contains(QString::fromStdString(expected.a)));
    QVERIFY(mapWindow().pointLabel->text().contains("chaotic"));

    // A click adopts it in the main window: one step back returns the values before.
    const auto before = doc().parameterTexts;
    QTest::mouseClick(mapWindow().view, Qt::LeftButton, {}, pointOf(column, row));
    QCOMPARE(doc().parameterTexts[2], expected.a);
    QCOMPARE(doc().parameterTexts[3], expected.b);
    QCOMPARE(form->parameterText(3), QString::fromStdString(expected.a));
    QCOMPARE(doc().parameterTexts[4], before[4]);
    QVERIFY(waitIdle(*form));
    form->imageNavigation->backItem->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc().parameterTexts, before);
  }

  void choosingAFieldMapsItOverItsRange() {
    mapWindow().parameterMapItem->trigger();
    mapWindow().sizeSpin->setValue(32);
    QTest::mouseClick(mapWindow().mapButton, Qt::LeftButton);
    QVERIFY(waitMapped());
    // c across: its search range; b stays up. Choosing b across swaps the two.
    mapWindow().fieldACombo->setCurrentIndex(mapWindow().fieldACombo->findText("c"));
    QVERIFY(mapWindow().mapping() || mapWindow().shownRequest().fieldA == 5);
    QVERIFY(waitMapped());
    QCOMPARE(mapWindow().shownRequest().fieldA, 5);
    QCOMPARE(mapWindow().shownRequest().fieldB, 4);
    mapWindow().fieldACombo->setCurrentIndex(mapWindow().fieldACombo->findText("b"));
    QVERIFY(waitMapped());
    QCOMPARE(mapWindow().shownRequest().fieldA, 4);
    QCOMPARE(mapWindow().shownRequest().fieldB, 5);
    QCOMPARE(mapWindow().fieldBCombo->currentText(), QString("c"));
    // A range that is no range is refused with a word, the map left as it was.
    mapWindow().highAEdit->setText(mapWindow().lowAEdit->text());
    QTest::mouseClick(mapWindow().mapButton, Qt::LeftButton);
    QVERIFY(!mapWindow().mapping());
    QCOMPARE(mapWindow().statusLabel->text(), QString("Each range needs two different numbers."));
  }

  void aProcedureWithOneCoefficientCannotBeMapped() {
    form->SelectEquation(procedureIndexOf("Ikeda1"), false);
    QVERIFY(waitIdle(*form));
    mapWindow().parameterMapItem->trigger();
    QVERIFY(!mapWindow().mapping());
    QVERIFY(!mapWindow().mapButton->isEnabled());
    QVERIFY(mapWindow().statusLabel->text().contains("cannot be mapped"));
    // Back to Clifford: the window maps it when it is next opened.
    mapWindow().hide();
    form->SelectEquation(procedureIndexOf("Clifford1"), false);
    QVERIFY(waitIdle(*form));
    mapWindow().sizeSpin->setValue(16);
    mapWindow().parameterMapItem->trigger();
    QVERIFY(mapWindow().mapButton->isEnabled());
    QVERIFY(waitMapped());
    QVERIFY(mapWindow().shownMap().complete());
    // Closing stops a map being made.
    mapWindow().sizeSpin->setValue(512);
    QTest::mouseClick(mapWindow().mapButton, Qt::LeftButton);
    QVERIFY(mapWindow().mapping());
    mapWindow().close();
    QVERIFY(!mapWindow().mapping());
  }
};

QTEST_MAIN(TestParameterMapWindow)
#include "test_parameter_map_window.moc"
