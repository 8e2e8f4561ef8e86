// Equation selection and the parameter frames: values kept across switching, rebuilding
// the same equation, Default Parameters, the preview and its range, and which edits draw.
#include <QCheckBox>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QtTest>

#include "widgets/delayed_edit.h"
#include "window/parameter_frame.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace windowtest;

class TestEquationSelection : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;

  // Selects row `index` as its menu item does.
  void choose(int index) {
    form->equationItems[index]->trigger();
    QVERIFY(waitIdle(*form));
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    QVERIFY(waitIdle(*form));
  }
  void cleanup() { form.reset(); }

  void startsWithHopalongDrawnAndCheckedInAWindowSizedFromTheScreen() {
    QCOMPARE(int(currentIndex), 2);
    QVERIFY(form->equationItems[2]->isChecked());
    for (int row = 1; row <= procedureCount; ++row)
      if (row != 2) QVERIFY(!form->equationItems[row]->isChecked());
    QCOMPARE(form->parameterText(1), QString("0.55"));
    QCOMPARE(form->parameterText(6), QString("0.5"));
    QCOMPARE(form->parameterText(7), QString());
    QCOMPARE(form->SlowEdit1->text(), QString("10000"));
    QCOMPARE(form->Label0->text(), QString("2"));
    QCOMPARE(panelText(*form, 0), QString("Hopalong %1\u00d7%2").arg(imageWidth).arg(imageHeight));
    QCOMPARE(panelText(*form, 1), QString());
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const int w = std::max(std::min(800, screen.width()), int(std::lround(0.75 * screen.width())));
    const int h =
        std::max(std::min(600, screen.height()), int(std::lround(0.75 * screen.height())));
    QCOMPARE(form->size(), QSize(w, h));
  }

  void framesHaveTheirEditsInOrder_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("edits");
    QTest::addColumn<QString>("firstText");
    QTest::newRow("Chip, TFrame3") << 1 << 5 << "-0.37";
    QTest::newRow("KAM Torus, TFrame2") << 6 << 4 << "7.63";
    QTest::newRow("Lorenz two lobe, TFrame4") << 7 << 6 << "0.0";
    QTest::newRow("Latoocarfian, TFrame5") << 12 << 6 << "0.0";
    QTest::newRow("mutation alpha, TFrame7") << 13 << 5 << "0.0";
    QTest::newRow("mutation beta, TFrame6") << 14 << 4 << "0.0";
    QTest::newRow("Icon, TFrame8") << 17 << 8 << "0.0";
    QTest::newRow("Icon 2, TFrame9") << 18 << 9 << "0.0";
  }
  void framesHaveTheirEditsInOrder() {
    QFETCH(int, row);
    QFETCH(int, edits);
    QFETCH(QString, firstText);
    form->CheckBox1->setChecked(false); // shown, not drawn
    form->SelectEquation(row, form->equationItems[row], true);
    QCOMPARE(form->currentFrame->editCount(), edits);
    for (int k = 1; k <= 9; ++k) {
      QCOMPARE(form->parameterEdits[k - 1] != nullptr, k <= edits);
      if (k <= edits)
        QCOMPARE(form->parameterText(k), QString::fromStdString(procedureTable[row].param(k)));
    }
    QCOMPARE(form->parameterText(1), firstText);
    QCOMPARE(!form->PanelJoyButtons1->isHidden(), procedureTable[row].joyButtons);
    QCOMPARE(form->CheckBox3->isEnabled(), procedureTable[row].hitCounts);
    QCOMPARE(form->CheckBox5->isEnabled(), procedureTable[row].hitCounts);
    QCOMPARE(!form->Label3->isHidden(), procedureTable[row].hitCounts);
    QVERIFY(form->equationItems[row]->isChecked());
  }

  void switchingAwayAndBackRestoresTheShownValues() {
    form->setParameterText(3, "0.25");
    form->SlowEdit1->setText("12345");
    form->TrackBar1->setValue(100);
    QCOMPARE(form->Label0->text(), QString("10"));
    choose(1); // Chip
    QCOMPARE(form->parameterText(1), QString("-0.37"));
    QCOMPARE(form->SlowEdit1->text(), QString("20000"));
    QCOMPARE(form->Label0->text(), QString("1"));
    QVERIFY(form->equationItems[1]->isChecked());
    QVERIFY(!form->equationItems[2]->isChecked());
    choose(2); // Hopalong again
    QCOMPARE(form->parameterText(3), QString("0.25"));
    QCOMPARE(form->SlowEdit1->text(), QString("12345"));
    QCOMPARE(form->Label0->text(), QString("10"));
    QCOMPARE(form->TrackBar1->value(), 100);
    QCOMPARE(procedureTable[1].x, std::string("-0.37")); // Chip's row kept its values
  }

  void choosingTheCheckedEquationAgainRestoresTheStoredRow() {
    form->setParameterText(3, "0.3");
    form->SlowEdit1->setText("777");
    choose(2);
    QCOMPARE(form->parameterText(3), QString("0.2"));
    QCOMPARE(form->SlowEdit1->text(), QString("10000"));
    QVERIFY(form->equationItems[2]->isChecked()); // the mark stays where it was
    QCOMPARE(form->checkedEquationItem, form->equationItems[2]);
  }

  void switchingAwayStoresEmptyTextWhereTheFrameHasNoEdit() {
    procedureTable[6].e = "left over";
    choose(6); // KAM torus: four edits
    QCOMPARE(form->currentFrame->editCount(), 4);
    choose(1);
    QCOMPARE(procedureTable[6].e, std::string());
    QCOMPARE(procedureTable[6].c, std::string());
    QCOMPARE(procedureTable[6].x, std::string("7.63"));
  }

  void defaultParametersWithoutAutoRedrawRebuildsWithoutDrawing() {
    form->CheckBox1->setChecked(false);
    QVERIFY(waitIdle(*form));
    form->setParameterText(1, "0.11");
    form->SlowEdit1->setText("555");
    form->TrackBar1->setValue(200);
    form->StatusBar1->setPanelText(0, "");
    form->DefaultParameters1->trigger();
    QVERIFY(!drewSinceIdle(*form));
    QCOMPARE(form->parameterText(1), QString("0.55"));
    QCOMPARE(form->SlowEdit1->text(), QString("10000"));
    QCOMPARE(form->Label0->text(), QString("2"));
    QCOMPARE(panelText(*form, 0), QString("Hopalong %1\u00d7%2").arg(imageWidth).arg(imageHeight));
    // The other rows keep what they hold.
    QCOMPARE(procedureTable[1].x, std::string("-0.37"));
  }

  void defaultParametersWithAutoRedrawDraws() {
    form->setParameterText(1, "0.11");
    form->DefaultParameters1->trigger();
    QVERIFY(drewSinceIdle(*form));
    QCOMPARE(form->parameterText(1), QString("0.55"));
  }

  void trackBarShowsTheRangeRounded_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "1";
    QTest::newRow("30") << 30 << "2";
    QTest::newRow("100") << 100 << "10";
    QTest::newRow("150") << 150 << "32";
    QTest::newRow("200") << 200 << "100";
    QTest::newRow("300") << 300 << "1000";
  }
  void trackBarShowsTheRangeRounded() {
    QFETCH(int, position);
    QFETCH(QString, label);
    form->TrackBar1->setValue(position == 0 ? 1 : 0);
    form->TrackBar1->setValue(position);
    QCOMPARE(form->Label0->text(), label);
    QCOMPARE(form->previewScale, float(form->previewSize / (2 * label.toDouble())));
  }

  void aRangeThatLeavesTheTrackBarWhereItIsStillShowsInLabel0() {
    // Chip's range 1 puts the bar at 0; coming from another row at 0 it must still read "1".
    form->TrackBar1->setValue(0);
    QCOMPARE(form->Label0->text(), QString("1"));
    form->Label0->setText("2");
    choose(1);
    QCOMPARE(form->Label0->text(), QString("1"));
  }

  void previewPicksWithTheLeftButtonInsideOnly() {
    form->CheckBox1->setChecked(false);
    QVERIFY(waitIdle(*form));
    const int cx = form->previewCenterX, cy = form->previewCenterY;
    const float scale = form->previewScale;
    form->PreviewPick(Qt::RightButton, cx + 10, cy + 10);
    QCOMPARE(form->parameterText(1), QString("0.55"));
    form->PreviewPick(Qt::LeftButton, form->previewSize + 1, cy);
    form->PreviewPick(Qt::LeftButton, cx, -1);
    QCOMPARE(form->parameterText(1), QString("0.55"));
    QCOMPARE(form->parameterText(2), QString("0.09"));
    form->PreviewPick(Qt::LeftButton, cx + 16, cy - 8);
    QCOMPARE(form->parameterText(1), QString::number(16.0 / scale, 'f', 2));
    QCOMPARE(form->parameterText(2), QString::number(8.0 / scale, 'f', 2));
    form->PreviewPick(Qt::LeftButton, form->previewSize, 0); // the edges still count
    QCOMPARE(form->parameterText(1), QString::number((form->previewSize - cx) / scale, 'f', 2));
  }

  void previewPickRedrawsWhenAutoRedrawIsInForce() {
    QVERIFY(autoRedrawInForce);
    form->PreviewPick(Qt::LeftButton, form->previewCenterX + 4, form->previewCenterY);
    QVERIFY(drewSinceIdle(*form));
  }

  void theKamPreviewOriginIsAtTheBottomMiddle() {
    choose(6);
    QCOMPARE(int(form->previewCenterY), form->previewSize - 1);
    QCOMPARE(int(form->previewCenterX), int(std::nearbyint(form->previewSize / 2.0)));
    QCOMPARE(form->Label0->text(), QString("10"));
  }

  void typingInAnEditRedrawsButTheSameValueFromCodeDoesNot() {
    DecimalSpinEdit *a = form->parameterEdits[2];
    form->setFocus();
    a->setValue("0.3");
    QVERIFY(!drewSinceIdle(*form));
    a->setFocus();
    QCOMPARE(form->focusWidget(), static_cast<QWidget *>(a));
    a->setCursorPosition(a->text().size());
    QTest::keyClick(a, Qt::Key_1);
    QCOMPARE(a->Value(), QString("0.31"));
    QVERIFY(drewSinceIdle(*form));
  }

  void steppingKeepsTheWrittenDecimalsAndANonNumberEmptiesTheEdit() {
    choose(6);
    DecimalSpinEdit *step = form->parameterEdits[2];
    form->SpinEditStep(step, +1);
    QCOMPARE(step->Value(), QString("0.021"));
    form->SpinEditStep(form->parameterEdits[1], -1);
    QCOMPARE(form->parameterText(2), QString("4.99"));
    form->setParameterText(4, "x");
    form->SpinEditStep(form->parameterEdits[3], +1);
    QCOMPARE(form->parameterText(4), QString());
  }

  void thePaletteTabsSpinEditsStepToo() {
    form->SpinEditStep(form->CustomSpinEdit1, +1);
    QCOMPARE(form->CustomSpinEdit1->Value(), QString("1.1"));
  }

  void aRowWhosePointsDoNotConvertIsShownReportedAndNotDrawn() {
    procedureTable[1].points = "many";
    MessageBoxCatcher boxes;
    form->equationItems[1]->trigger();
    QTRY_COMPARE(boxes.texts.size(), 1);
    QCOMPARE(int(currentIndex), 1);
    QVERIFY(form->equationItems[1]->isChecked());
    QVERIFY(!form->loadingParameters);
    QVERIFY(!drewSinceIdle(*form));
    QCOMPARE(panelText(*form, 0).left(5), QString("Chip "));
  }
};

QTEST_MAIN(TestEquationSelection)
#include "test_equation_selection.moc"
