// The draw command: the auto draw limit, the auto switches and their menu items, failures
// in the status bar, abort, close requests during a draw, and draws asked for meanwhile.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <vector>

#include "widgets/delayed_edit.h"
#include "window/options_dialog.h"
#include "render/picture.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace windowtest;

namespace {

std::vector<std::uint8_t> pictureBytes() {
  return {mainImage.bits(), mainImage.bits() + mainImage.stride() * mainImage.height()};
}

// Enough points that a Hopalong draw is sure to report progress many times.
const QString longDraw = "200000000";

} // namespace

class TestDrawCommand : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;

  void autoRedrawOff() {
    form->CheckBox1->setChecked(false);
    QVERIFY(waitIdle(*form));
    QVERIFY(!autoRedrawInForce);
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    QVERIFY(waitIdle(*form));
  }
  void cleanup() { form.reset(); }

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
    form->SlowEdit1->setText(points);
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->withinDrawLimit, within);
    QCOMPARE(autoRedrawInForce, within);
    QVERIFY(form->CheckBox1->isChecked()); // kept checked, only disabled
    QCOMPARE(form->CheckBox1->isEnabled(), within);
    QCOMPARE(form->AutoRedraw1->isChecked(), within);
    QCOMPARE(form->BitBtn2->isEnabled(), !within);
    QCOMPARE(form->Label_Iterations->isEnabled(), !within);
  }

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
    form->SelectEquation(17, form->equationItems[17], false); // Icon: counts hits
    form->CheckBox3->setChecked(true);
    QVERIFY(oversample);
    QVERIFY(!form->Label2->isHidden());
    form->SlowEdit1->setText(points);
    QCOMPARE(form->withinDrawLimit, within);
    QCOMPARE(form->Label2->text(), label);
  }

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
    autoRedrawOff();
    form->SelectEquation(6, form->equationItems[6], false);
    form->SlowEdit1->setText(points);
    // The step's own change handler re-checks the limit, focused or not.
    form->setParameterText(3, step);
    QCOMPARE(form->withinDrawLimit, within);
  }

  void aPointsTextBeyond32BitsIsReportedAndChangesNothing() {
    QVERIFY(form->withinDrawLimit);
    MessageBoxCatcher boxes;
    form->SlowEdit1->setText("99999999999");
    QTRY_COMPARE(boxes.texts.size(), 1);
    QVERIFY(form->withinDrawLimit);
    QVERIFY(autoRedrawInForce);
    QVERIFY(!drewSinceIdle(*form));
  }

  void autoCenterAndAutoResizeFollowEachOther() {
    form->CheckBox4->setChecked(false); // clearing auto center clears auto resize
    QVERIFY(!form->CheckBox2->isChecked());
    QVERIFY(!form->AutoResize1->isChecked());
    QVERIFY(!form->AutoCenter1->isChecked());
    QVERIFY(!autoResize);
    QVERIFY(!autoCenter);
    QVERIFY(waitIdle(*form));
    form->CheckBox2->setChecked(true); // auto resize implies auto center, and draws
    QVERIFY(form->CheckBox4->isChecked());
    QVERIFY(form->AutoCenter1->isChecked());
    QVERIFY(form->AutoResize1->isChecked());
    QVERIFY(autoResize);
    QVERIFY(autoCenter);
    QVERIFY(drewSinceIdle(*form));
  }

  void theMenuItemsDriveTheCheckBoxes() {
    form->AutoCenter1->trigger(); // unchecks
    QVERIFY(!form->CheckBox4->isChecked());
    QVERIFY(!form->CheckBox2->isChecked());
    QVERIFY(!form->AutoResize1->isChecked());
    form->AutoResize1->trigger(); // checks, and with it auto center
    QVERIFY(form->CheckBox2->isChecked());
    QVERIFY(form->CheckBox4->isChecked());
    QVERIFY(form->AutoCenter1->isChecked());
    QVERIFY(waitIdle(*form));
    form->AutoRedraw1->trigger(); // off
    QVERIFY(!form->CheckBox1->isChecked());
    QVERIFY(!autoRedrawInForce);
    QVERIFY(form->BitBtn2->isEnabled());
    QVERIFY(!drewSinceIdle(*form));
    form->AutoRedraw1->trigger(); // on again, and draws
    QVERIFY(form->CheckBox1->isChecked());
    QVERIFY(autoRedrawInForce);
    QVERIFY(drewSinceIdle(*form));
  }

  void autoRedrawFromTheMenuOverridesTheLimitUntilItIsCheckedAgain() {
    form->SlowEdit1->setText("1000001");
    QVERIFY(!autoRedrawInForce);
    QVERIFY(!form->AutoRedraw1->isChecked());
    form->optionsDialog->SlowEdit1->setText("2000000"); // the limit edit re-checks
    QVERIFY(autoRedrawInForce);
    QVERIFY(form->AutoRedraw1->isChecked());
    QVERIFY(waitIdle(*form));
  }

  void checkingOversampleSwitchesAutoRedrawOffWithoutDrawing() {
    form->SelectEquation(17, form->equationItems[17], false);
    QVERIFY(waitIdle(*form));
    form->SlowEdit1->setText("100");
    QVERIFY(autoRedrawInForce);
    QVERIFY(waitIdle(*form));
    form->CheckBox3->setChecked(true);
    QVERIFY(!form->CheckBox1->isChecked());
    QVERIFY(!form->AutoRedraw1->isChecked());
    QVERIFY(!autoRedrawInForce);
    QVERIFY(form->BitBtn2->isEnabled());
    QVERIFY(!drewSinceIdle(*form));
    // A row without hit counts disables the box, and oversampling goes with it.
    form->SelectEquation(2, form->equationItems[2], false);
    QVERIFY(!oversample);
    QVERIFY(form->Label2->isHidden());
  }

  void resizeAndRedrawRefitsOnceAndLeavesAutoResizeOff() {
    form->CheckBox2->setChecked(false);
    QVERIFY(waitIdle(*form));
    const float fitted = imageScale;
    imageScale = fitted * 3;
    form->Resize1->trigger();
    QCOMPARE(imageScale, fitted);
    QVERIFY(!autoResize);
    QVERIFY(!form->CheckBox2->isChecked());
    QVERIFY(!form->AutoResize1->isChecked());
    imageScale = fitted * 3;
    form->Redraw1->trigger();
    QCOMPARE(imageScale, fitted * 3);
  }

  void anInvalidParameterKeepsThePreviousPicture() {
    const auto before = pictureBytes();
    form->setParameterText(3, "abc");
    form->Button1->click();
    QCOMPARE(panelText(*form, 1), QString("Invalid parameter."));
    QVERIFY(pictureBytes() == before);
    form->setParameterText(3, "0.2");
    form->Button1->click();
    QCOMPARE(panelText(*form, 1), QString());
  }

  void theStatusTimerTidiesUpFiftyMillisecondsAfterADraw() {
    form->Button1->click();
    QCOMPARE(drawState, drawStateKind::yes);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    form->pendingStatusText = "loaded.cfg";
    QTRY_COMPARE(drawState, drawStateKind::no);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(panelText(*form, 1), QString("loaded.cfg"));
    QVERIFY(form->pendingStatusText.isEmpty());
  }

  void abortDuringALongDrawKeepsThePictureAndSaysAborted() {
    autoRedrawOff();
    const auto before = pictureBytes();
    form->SlowEdit1->setText(longDraw);
    DuringDraw press(*form, [&] { form->BitBtn2->click(); });
    form->Button1->click();
    QVERIFY(press.done);
    QCOMPARE(panelText(*form, 1), QString("Aborted."));
    QVERIFY(pictureBytes() == before);
    QTRY_VERIFY(!QApplication::overrideCursor());
    QCOMPARE(drawState, drawStateKind::no);
  }

  void aCloseDuringADrawIsRefusedAndTheNextOneAccepted() {
    autoRedrawOff();
    form->SlowEdit1->setText(longDraw);
    bool closed = true;
    DuringDraw request(*form, [&] { closed = form->close(); });
    form->Button1->click();
    QVERIFY(request.done);
    QVERIFY(!closed);
    QVERIFY(form->isVisible());
    QCOMPARE(panelText(*form, 1), QString("Aborted."));
    QVERIFY(waitIdle(*form));
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
  }

  void aCloseRightAfterADrawIsRefusedSilently() {
    form->SlowEdit1->setText("1000");
    form->Button1->click();
    QCOMPARE(drawState, drawStateKind::yes); // until the status timer ticks
    QVERIFY(!form->close());
    QCOMPARE(drawState, drawStateKind::aborted);
    QVERIFY(waitIdle(*form));
    QVERIFY(form->close());
  }

  void aDrawAskedForDuringADrawReplacesItSilently() {
    autoRedrawOff();
    form->SlowEdit1->setText(longDraw);
    DuringDraw redraw(*form, [&] {
      form->SlowEdit1->setText("5000");
      form->Button1->click(); // runs once the long draw has unwound
    });
    form->Button1->click();
    QVERIFY(redraw.done);
    QCOMPARE(panelText(*form, 1), QString());
    QCOMPARE(form->Label_Iterations->text(), QString("5,000"));
    QCOMPARE(maxValue, 5000.0f);
    QCOMPARE(drawState, drawStateKind::yes); // the second draw ended normally
    QVERIFY(!form->drawRunning());
  }

  void anEquationChosenDuringADrawDrawsOnlyTheNewOne() {
    autoRedrawOff();
    form->SlowEdit1->setText(longDraw);
    form->CheckBox1->setChecked(false);
    DuringDraw choose(*form, [&] {
      form->CheckBox1->setChecked(true); // auto redraw back on, so choosing draws
      form->equationItems[1]->trigger();
    });
    form->Button1->click();
    QVERIFY(choose.done);
    QCOMPARE(int(currentIndex), 1);
    QCOMPARE(panelText(*form, 1), QString());
    QCOMPARE(maxValue, 20000.0f); // Chip's number of points
  }
};

QTEST_MAIN(TestDrawCommand)
#include "test_draw_command.moc"
