// The draw command: the auto draw limit, the auto switches and their menu items, failures
// in the status bar, abort, and the busy cursor and status timer around a draw.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <vector>

#include "widgets/delayed_edit.h"
#include "window/options_dialog.h"
#include "window_fixture.h"

using namespace kaleidra::gui;

using namespace kaleidra;
using namespace windowtest;

namespace {

// Copies the pixels into a vector of their own, so a copy taken before a draw can be compared with
// the picture after it. The length is stride times height, which takes in any padding at the end
// of a row as well.
std::vector<std::uint8_t> pictureBytes(const Document &doc) {
  const RgbImage &m = doc.view().mainImage;
  return {m.bits(), m.bits() + m.stride() * static_cast<std::size_t>(m.height())};
}

// Enough points that a Hopalong draw reports progress many times before it ends.
const QString longDraw = "200000000";

} // namespace

// Qt Test calls init before each test function and each data row and cleanup after it, so a test
// starts from a fresh window with auto redraw in force and may leave any switch or text as it
// likes.
class TestDrawCommand : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  Document &doc() { return form->document(); }

  // Clearing the box takes auto redraw out of force whatever the points are, so tests can set
  // large counts and start the draw themselves. The wait lets a draw already under way end first.
  // A failed QVERIFY returns from this helper, not from the test that called it.
  void autoRedrawOff() {
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    QVERIFY(!doc().view().autoRedrawInForce);
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  // The rows sit on both sides of the starting limit of 1,000,000, which is itself still within.
  // The empty text must convert as 0 instead of being refused, and 2147483647 must compare as a
  // large count and not wrap round.
  void theDrawLimitCountsPoints_data() {
    QTest::addColumn<QString>("points");
    QTest::addColumn<bool>("within");
    QTest::newRow("at the limit") << "1000000" << true;
    QTest::newRow("one past it") << "1000001" << false;
    QTest::newRow("empty counts as 0") << "" << true;
    QTest::newRow("the largest 32-bit count") << "2147483647" << false;
  }
  void theDrawLimitCountsPoints() {
    QFETCH(QString, points);
    QFETCH(bool, within);
    form->pointsEdit->setText(points);
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc().view().withinDrawLimit, within);
    QCOMPARE(doc().view().autoRedrawInForce, within);
    QVERIFY(form->autoRedrawCheck->isChecked()); // kept checked, only disabled
    QCOMPARE(form->autoRedrawCheck->isEnabled(), within);
    // The menu item shows whether auto redraw is in force, while the check box keeps what the user
    // asked for. At 1000001 points the box is therefore checked but disabled, and the item is
    // unchecked.
    QCOMPARE(form->autoRedrawItem->isChecked(), within);
    // Abort and the count belong to draws the user starts, so both are enabled exactly when auto
    // redraw is out of force.
    QCOMPARE(form->abortButton->isEnabled(), !within);
    QCOMPARE(form->iterationLabel->isEnabled(), !within);
  }

  // Sixteen times 62500 is 1,000,000, just within the limit, and 62501 gives 1,000,016, just past
  // it. 200 million gives 3,200,000,000, more than a signed 32-bit integer holds, so the label
  // shows that the product is formed in a wider type.
  void oversamplingCountsSixteenTimesThePoints_data() {
    QTest::addColumn<QString>("points");
    QTest::addColumn<bool>("within");
    QTest::addColumn<QString>("label");
    QTest::newRow("62500") << "62500" << true << "\u00d716 = 1,000,000";
    QTest::newRow("62501") << "62501" << false << "\u00d716 = 1,000,016";
    QTest::newRow("200 million") << "200000000" << false << "\u00d716 = 3,200,000,000";
  }
  void oversamplingCountsSixteenTimesThePoints() {
    QFETCH(QString, points);
    QFETCH(bool, within);
    QFETCH(QString, label);
    // The row has to be selected first: the oversample box is enabled for procedures that count
    // hits, and Hopalong, which the window starts with, is not one of them.
    form->SelectEquation(procedureIndexOf("Icon1"), false); // Icon: counts hits
    form->oversampleCheck->setChecked(true);
    QVERIFY(doc().view().oversample);
    QVERIFY(!form->oversampleCountLabel->isHidden());
    form->pointsEdit->setText(points);
    // Checking oversample has already switched auto redraw off, so the limit's own flag is tested
    // here and not autoRedrawInForce.
    QCOMPARE(doc().view().withinDrawLimit, within);
    QCOMPARE(form->oversampleCountLabel->text(), label);
  }

  // The count is the points divided by the size of the step: 250000 / 0.25 is 1,000,000 and 250001
  // / 0.25 is 1,000,004. Zero points over a step of 0 count as nothing, while one point over it is
  // past any limit. 1e-4000 is smaller than a double can hold and must end on the same side as 0.
  void theKamTorusCountsPointsOverItsStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("points");
    QTest::addColumn<bool>("within");
    QTest::newRow("0.25, 250000 count as 1000000") << "0.25"
                                                   << "250000" << true;
    QTest::newRow("0.25, 250001 count as 1000004") << "0.25"
                                                   << "250001" << false;
    QTest::newRow("-0.25 counts by its size") << "-0.25"
                                              << "250000" << true;
    QTest::newRow("step 0 with 0 points") << "0"
                                          << "0" << true;
    QTest::newRow("step 0 with 1 point") << "0"
                                         << "1" << false;
    QTest::newRow("a tiny step") << "1e-4000"
                                 << "1" << false;
  }
  void theKamTorusCountsPointsOverItsStep() {
    QFETCH(QString, step);
    QFETCH(QString, points);
    QFETCH(bool, within);
    // The limit is worked out even when auto redraw is off, so the flag can be checked without a
    // draw being started by the points set below.
    autoRedrawOff();
    form->SelectEquation(procedureIndexOf("KAMTorus1"), false);
    form->pointsEdit->setText(points);
    // The step's own change handler re-checks the limit, focused or not.
    form->setParameterText(procedureAt(procedureIndexOf("KAMTorus1")).warningField, step);
    QCOMPARE(doc().view().withinDrawLimit, within);
  }

  void aPointsTextBeyond32BitsIsReportedAndChangesNothing() {
    QVERIFY(doc().view().withinDrawLimit);
    // The catcher has to exist before the text is set, since that is what raises the message box.
    // The box is waited for with QTRY_COMPARE because it may come later, from the event loop.
    MessageBoxCatcher boxes;
    form->pointsEdit->setText("99999999999");
    QTRY_COMPARE(boxes.texts.size(), 1);
    // The flags still describe the last count that converted, 10000 points, so auto redraw stays
    // in force although the edit now holds a text that cannot be used.
    QVERIFY(doc().view().withinDrawLimit);
    QVERIFY(doc().view().autoRedrawInForce);
    QVERIFY(!drewSinceIdle(*form));
  }

  void autoCenterAndAutoResizeFollowEachOther() {
    form->autoCenterCheck->setChecked(false); // clearing auto center clears auto resize
    QVERIFY(!form->autoResizeCheck->isChecked());
    QVERIFY(!form->autoResizeItem->isChecked());
    QVERIFY(!form->autoCenterItem->isChecked());
    QVERIFY(!doc().view().autoResize);
    QVERIFY(!doc().view().autoCenter);
    // Draws from the steps above are let finish, so that the drewSinceIdle at the end speaks for
    // the checking of auto resize alone.
    QVERIFY(waitIdle(*form));
    form->autoResizeCheck->setChecked(true); // auto resize implies auto center, and draws
    QVERIFY(form->autoCenterCheck->isChecked());
    QVERIFY(form->autoCenterItem->isChecked());
    QVERIFY(form->autoResizeItem->isChecked());
    QVERIFY(doc().view().autoResize);
    QVERIFY(doc().view().autoCenter);
    QVERIFY(drewSinceIdle(*form));
  }

  // The items and boxes are two views of the same switches. Each trigger is checked on both sides,
  // together with the switch it drags along: auto center off takes auto resize with it, and auto
  // resize on brings auto center back.
  void theMenuItemsDriveTheCheckBoxes() {
    form->autoCenterItem->trigger(); // unchecks
    QVERIFY(!form->autoCenterCheck->isChecked());
    QVERIFY(!form->autoResizeCheck->isChecked());
    QVERIFY(!form->autoResizeItem->isChecked());
    form->autoResizeItem->trigger(); // checks, and with it auto center
    QVERIFY(form->autoResizeCheck->isChecked());
    QVERIFY(form->autoCenterCheck->isChecked());
    QVERIFY(form->autoCenterItem->isChecked());
    QVERIFY(waitIdle(*form));
    form->autoRedrawItem->trigger(); // off
    QVERIFY(!form->autoRedrawCheck->isChecked());
    QVERIFY(!form->autoRedrawItem->isChecked());
    QVERIFY(!doc().view().autoRedrawInForce);
    QVERIFY(form->abortButton->isEnabled());
    QVERIFY(!drewSinceIdle(*form));
    form->autoRedrawItem->trigger(); // on again, and draws
    QVERIFY(form->autoRedrawCheck->isChecked());
    QVERIFY(form->autoRedrawItem->isChecked());
    QVERIFY(doc().view().autoRedrawInForce);
    QVERIFY(drewSinceIdle(*form));
  }

  void autoRedrawFromTheMenuOverridesTheLimitUntilItIsCheckedAgain() {
    form->pointsEdit->setText("1000001");
    QVERIFY(!doc().view().autoRedrawInForce);
    QVERIFY(!form->autoRedrawItem->isChecked());
    // The points stay at 1000001 and the box was never unchecked, so raising the limit from
    // 1000000 to 2000000 is enough to put auto redraw back in force.
    form->optionsDialog->autoDrawLimitEdit->setText("2000000"); // the limit edit re-checks
    QVERIFY(doc().view().autoRedrawInForce);
    QVERIFY(form->autoRedrawItem->isChecked());
    QVERIFY(waitIdle(*form));
  }

  void checkingOversampleSwitchesAutoRedrawOffWithoutDrawing() {
    form->SelectEquation(procedureIndexOf("Icon1"), false);
    // 100 points are 1600 with oversampling, far below the limit, so what switches auto redraw off
    // further down is the checking of the box and not the count.
    form->pointsEdit->setText("100");
    QVERIFY(doc().view().autoRedrawInForce);
    QVERIFY(waitIdle(*form));
    form->oversampleCheck->setChecked(true);
    // Unlike a count over the limit, which leaves the box checked and disabled, this clears the
    // box itself.
    QVERIFY(!form->autoRedrawCheck->isChecked());
    QVERIFY(!form->autoRedrawItem->isChecked());
    QVERIFY(!doc().view().autoRedrawInForce);
    QVERIFY(form->abortButton->isEnabled());
    QVERIFY(!drewSinceIdle(*form));
    // A row without hit counts disables the box, and oversampling goes with it.
    form->SelectEquation(procedureIndexOf(startProcedureItem), false);
    QVERIFY(!doc().view().oversample);
    QVERIFY(!form->oversampleCheck->isEnabled());
    QVERIFY(form->oversampleCountLabel->isHidden());
  }

  void resizeAndRedrawRefitsOnceAndLeavesAutoResizeOff() {
    // With auto resize on, a draw could refit the picture by itself, and the scale would say
    // nothing about the Resize item.
    form->autoResizeCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    const float fitted = doc().view().geometry.imageScale;
    {
      imageGeometry g = doc().view().geometry;
      // Three times the fitted scale is a view no refit would choose, so the scale after the draw
      // tells whether one took place.
      g.imageScale = fitted * 3;
      doc().setView(g);
    }
    form->resizeItem->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc().view().geometry.imageScale, fitted);
    QVERIFY(!doc().view().autoResize);
    QVERIFY(!form->autoResizeCheck->isChecked());
    QVERIFY(!form->autoResizeItem->isChecked());
    {
      imageGeometry g = doc().view().geometry;
      g.imageScale = fitted * 3;
      doc().setView(g);
    }
    // A plain redraw keeps the tripled scale, which shows that the refit above was for one draw
    // and left nothing switched on.
    form->redrawItem->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc().view().geometry.imageScale, fitted * 3);
  }

  void anInvalidParameterKeepsThePreviousPicture() {
    // The bytes are copied before the failing draw, so the comparison afterwards shows that a draw
    // that fails on its parameters leaves the picture untouched, not blank or half drawn.
    const auto before = pictureBytes(doc());
    form->setParameterText(3, "abc");
    form->redrawButton->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString("Invalid parameter."));
    QVERIFY(pictureBytes(doc()) == before);
    form->setParameterText(3, "0.2");
    form->redrawButton->click();
    QCOMPARE(panelText(*form, 1), QString()); // emptied as the draw starts
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString());
  }

  // Too many points to count: the status names the value and the oversampling that
  // multiplied it, until the next operation says something else.
  void tooManyPointsAreNamedInTheStatusBar() {
    form->SelectEquation(procedureIndexOf("Icon1"), false);
    form->oversampleCheck->setChecked(true);
    // 1,000,000,000 points times 16 are 16,000,000,000, past the 4294967295 that can be counted.
    // The draw is started by the button because oversampling has switched auto redraw off.
    form->pointsEdit->setText("1000000000");
    QVERIFY(!doc().view().autoRedrawInForce);
    form->redrawButton->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1),
             QString("Invalid parameter. points: '1000000000', 16 times over with oversampling, "
                     "are more than 4294967295 to count"));
    form->setParameterText(3, "abc"); // another conversion error names no value
    form->pointsEdit->setText("1000");
    // 1000 points are 16,000 with oversampling and can be counted, so the parameter "abc" is what
    // is left to fail.
    form->redrawButton->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString("Invalid parameter."));
  }

  void theStatusTimerTidiesUpFiftyMillisecondsAfterADraw() {
    form->redrawButton->click();
    // The cursor is checked straight after the click, before events are processed, so it must be
    // set while the draw is being started.
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // The text is handed over while the draw is under way. The timer shows it in the status bar
    // and empties it in the document, so it is shown once.
    doc().setPendingStatusText("loaded.cfg");
    // The cursor is what the test waits on, since its removal is part of the tidying; by then the
    // draw must be over and the pending text shown.
    QTRY_VERIFY(!QApplication::overrideCursor());
    QVERIFY(!form->drawController().busy());
    QCOMPARE(panelText(*form, 1), QString("loaded.cfg"));
    QVERIFY(doc().view().pendingStatusText.empty());
  }

  void theCountShowsWhileTheDrawRunsAndEndsOnTheTotal() {
    autoRedrawOff();
    form->pointsEdit->setText("250000");
    // With auto redraw off the label is enabled and follows the draw: "0" at the click, then the
    // total with its thousands separated, 250,000.
    form->redrawButton->click();
    QCOMPARE(form->iterationLabel->text(), QString("0"));
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->iterationLabel->text(), QString("250,000"));
    // An automatic redraw keeps the "0" it starts with.
    form->autoRedrawCheck->setChecked(true);
    form->pointsEdit->setText("5000");
    QVERIFY(doc().view().autoRedrawInForce);
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->iterationLabel->text(), QString("0"));
    QVERIFY(!form->iterationLabel->isEnabled());
  }

  void aValueOverTheLimitDuringAnAutomaticRedrawSaysThePictureIsNotCurrent() {
    // The points pass the limit while the automatic redraw of the value before still runs:
    // its count does not reach the label enabled again, and nothing is drawn for the new
    // value, which the status says.
    QVERIFY(doc().view().autoRedrawInForce);
    // 1000000 is exactly the limit, so this still starts an automatic redraw. No events are
    // processed before the next text is set, and drawRunning confirms that the two overlap.
    form->pointsEdit->setText("1000000");
    QVERIFY(doc().view().drawRunning);
    form->pointsEdit->setText("1000001");
    QVERIFY(!doc().view().autoRedrawInForce);
    QVERIFY(waitIdle(*form));
    // The redraw of 1000000 points ends after the label was enabled, and must not write its total
    // there, where it would look like the count for 1000001.
    QCOMPARE(form->iterationLabel->text(), QString("0"));
    QVERIFY(form->iterationLabel->isEnabled());
    QCOMPARE(panelText(*form, 1), QString(notDrawnOverLimit));
    // Drawing it empties the notice.
    form->redrawButton->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString());
  }

  void abortDuringALongDrawKeepsThePictureAndSaysAborted() {
    autoRedrawOff();
    const auto before = pictureBytes(doc());
    form->pointsEdit->setText(longDraw);
    form->redrawButton->click();
    // A label that has left "0" proves that points are being drawn, so Abort meets a draw in
    // mid-course and not one that has yet to start.
    QTRY_VERIFY(form->iterationLabel->text() != "0");
    form->abortButton->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString("Aborted."));
    QVERIFY(pictureBytes(doc()) == before);
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(form->drawProgressBar->isHidden());
  }

  void aLongDrawShowsAProgressBarAndAShortOneNone() {
    autoRedrawOff();
    form->pointsEdit->setText("1000");
    form->redrawButton->click();
    // Nothing shows at the click, because the bar appears after a draw has gone on for a while;
    // 1000 points end before that.
    QVERIFY(form->drawProgressBar->isHidden());
    QVERIFY(waitIdle(*form));
    QVERIFY(form->drawProgressBar->isHidden());

    form->pointsEdit->setText(longDraw);
    form->redrawButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(!form->drawProgressBar->isHidden(), 10000);
    // The bar's range is the number of points itself, 200,000,000, which still fits the int a
    // QProgressBar takes.
    QCOMPARE(form->drawProgressBar->maximum(), longDraw.toInt());
    QTRY_VERIFY(form->drawProgressBar->value() > 0);
    // Aborting spares the test the rest of the long draw and shows that the bar is hidden after an
    // abort too.
    form->abortButton->click();
    QVERIFY(waitIdle(*form));
    QVERIFY(form->drawProgressBar->isHidden());
  }
};

// Makes a main() with a QApplication that runs the private slots in the order they are declared.
// The moc file is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_MAIN(TestDrawCommand)
#include "test_draw_command.moc"
