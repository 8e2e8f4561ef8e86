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

using namespace kaleidra::gui;

using namespace kaleidra;
using namespace windowtest;

// Two ways of counting meet in these tests: rows and the numbers given to parameterText,
// setParameterText and param start at 1, while parameterEdits and parameterTexts start at 0.
// Parameter 3 is thus parameterEdits[2]. A new window is made for each test and data row, so
// stored rows do not carry over.
class TestEquationSelection : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  Document &doc() { return form->document(); }

  // Selects row `index` as its menu item does.
  // Chooses the Equation menu item of that object name.
  void choose(const char *item) {
    // Triggering the action takes the same path as a click in the menu. The draw that may follow
    // is waited for, so callers find the new frame and picture in place.
    form->equationItems[static_cast<std::size_t>(procedureIndexOf(item))]->trigger();
    QVERIFY(waitIdle(*form));
  }
  // Builds the text expected in the first status panel from the size the document has at the time
  // of the call, such as "Hopalong 640×480" for a picture of that size. It should be called once
  // the window has settled, as a later resize would change the size.
  QString imageStatus(const char *name) {
    return QString("%1 %2\u00d7%3")
        .arg(name)
        .arg(doc().view().geometry.imageWidth)
        .arg(doc().view().geometry.imageHeight);
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void startsWithHopalongDrawnAndCheckedInAWindowFittedToThePicture() {
    QCOMPARE(doc().view().currentIndex, 2);
    // Rows count from 1, and exactly one item may carry the mark, so the others are checked to be
    // clear as well.
    for (int row = 1; row <= procedureCount; ++row)
      QCOMPARE(form->equationItems[static_cast<std::size_t>(row)]->isChecked(), row == 2);
    QCOMPARE(form->parameterText(1), QString("0.55"));
    QCOMPARE(form->parameterText(6), QString("0.5"));
    // Hopalong has no seventh edit, and a parameter without an edit reads as empty text.
    QCOMPARE(form->parameterText(7), QString());
    QCOMPARE(form->pointsEdit->text(), QString("10000"));
    QCOMPARE(form->previewRangeLabel->text(), QString("2"));
    QCOMPARE(panelText(*form, 0), imageStatus("Hopalong"));
    QCOMPARE(panelText(*form, 1), QString());
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // The width is three quarters of the screen, but at least 800 where the screen has that much.
    // A screen 1920 wide gives 1440, one 1000 wide gives 800 and one 640 wide gives 640. The
    // height follows the same rule with 600.
    const int w = std::max(std::min(800, screen.width()), int(std::lround(0.75 * screen.width())));
    const int h =
        std::max(std::min(600, screen.height()), int(std::lround(0.75 * screen.height())));
    // The window the screen gives (and that fits it) is made as small as the picture
    // beside the control panel needs, never below the window's design width.
    const QSize frame = form->frameGeometry().size() - form->size();
    // The title bar and borders lie outside size(), so they are taken from the available area
    // before the window is compared with it.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size() - frame;
    QVERIFY(form->width() <= std::min(w, room.width()) &&
            form->height() <= std::min(h, room.height()));
    // This is the empty strip between the picture and the control panel. It is there when the two
    // together are narrower than the design width: at scale 1, a picture of 400 and a panel of 300
    // leave 88 of the 788, and a picture of 600 leaves none.
    const int besidePicture = form->controlPanel->x() - form->imagePanel->width();
    QVERIFY(besidePicture >= 0);
    QCOMPARE(besidePicture, std::max(0, form->designScale()(788) - form->imagePanel->width() -
                                            form->controlPanel->width()));
    QVERIFY(form->statusPanels->y() >= form->imagePanel->height());
  }

  // Every row's frame follows its registry entry: labels, edits, widths, the warning mark.
  void framesFollowTheRegistry() {
    // Going through the whole registry in one window also tests the rebuilding, since each frame
    // replaces that of the row before and must leave none of its edits, labels or marks behind.
    for (const procedureDefinition &p : procedureDefinitions()) {
      const QByteArray row = p.name;
      form->SelectEquation(p.index, false); // shown, not drawn
      QVERIFY2(!drewSinceIdle(*form), row);
      QCOMPARE(form->currentFrame->editCount(), p.fieldCount);
      QStringList labels;
      // The warning mark is a QLabel too; it is left out here and counted by itself further down.
      for (QLabel *label : form->currentFrame->findChildren<QLabel *>())
        if (label->text() != "!") labels << label->text();
      for (int k = 1; k <= 9; ++k) {
        DecimalSpinEdit *edit = form->parameterEdits[static_cast<std::size_t>(k - 1)];
        // All nine places are checked, not just those in use: past the row's field count the
        // pointer must be null, or it would still refer to an edit of an earlier frame.
        QCOMPARE(edit != nullptr, k <= p.fieldCount);
        if (!edit) continue;
        const parameterField &field = p.fields[static_cast<std::size_t>(k - 1)];
        QCOMPARE(edit->objectName(), QString("CustomSpinEdit%1").arg(k));
        QCOMPARE(edit->IntegerOnly(), field.integerOnly);
        // Scaled by its edges, so the width may round one pixel either way.
        QVERIFY(std::abs(edit->width() - form->designScale()(field.editWidth)) <= 1);
        // The first two parameters have a repeat interval of 0, unlike the others with 200.
        QCOMPARE(edit->RepeatInterval(), k <= 2 ? 0 : 200);
        QVERIFY2(labels.contains(QString::fromUtf8(field.label)), field.label);
        QCOMPARE(form->parameterText(k),
                 QString::fromStdString(doc().view().rows[p.index].param(k)));
      }
      int marks = 0;
      for (QLabel *label : form->currentFrame->findChildren<QLabel *>())
        marks += label->text() == "!";
      // A warningField of 0 means the row has no marked field, as fields are numbered from 1.
      QCOMPARE(marks, p.warningField ? 1 : 0);
      QCOMPARE(!form->joyButtonsPanel->isHidden(), p.joyButtons);
      QCOMPARE(form->oversampleCheck->isEnabled(), p.hitCounts());
      QCOMPARE(form->histogramCheck->isEnabled(), p.hitCounts());
      QCOMPARE(!form->hitMaxLabel->isHidden(), p.hitCounts());
      QVERIFY(form->equationItems[static_cast<std::size_t>(p.index)]->isChecked());
    }
  }

  void switchingAwayAndBackRestoresTheShownValues() {
    form->setParameterText(3, "0.25");
    form->pointsEdit->setText("12345");
    // The bar is logarithmic: position 100 stands for 10 to the power 100/100, a range of 10.
    form->previewRangeBar->setValue(100);
    QCOMPARE(form->previewRangeLabel->text(), QString("10"));
    // Leaving Hopalong stores the texts of its frame in its row before Chip's are loaded; without
    // that the return below would bring back 0.2 and 10000.
    choose("Chip1");
    QCOMPARE(form->parameterText(1), QString("-0.37"));
    QCOMPARE(form->pointsEdit->text(), QString("20000"));
    QCOMPARE(form->previewRangeLabel->text(), QString("1"));
    QVERIFY(form->equationItems[procedureIndexOf("Chip1")]->isChecked());
    QVERIFY(!form->equationItems[procedureIndexOf("Hopalong1")]->isChecked());
    choose("Hopalong1"); // again
    QCOMPARE(form->parameterText(3), QString("0.25"));
    QCOMPARE(form->pointsEdit->text(), QString("12345"));
    QCOMPARE(form->previewRangeLabel->text(), QString("10"));
    QCOMPARE(form->previewRangeBar->value(), 100);
    QCOMPARE(doc().view().rows[procedureIndexOf("Chip1")].param(1),
             std::string("-0.37")); // Chip's row kept its values
  }

  void choosingTheCheckedEquationAgainRestoresTheStoredRow() {
    form->setParameterText(3, "0.3");
    form->pointsEdit->setText("777");
    // Choosing the equation already shown does not store the frame first, as switching to another
    // one does. It is rebuilt from its row, so the typed 0.3 and 777 are dropped.
    choose("Hopalong1");
    QCOMPARE(form->parameterText(3), QString("0.2"));
    QCOMPARE(form->pointsEdit->text(), QString("10000"));
    QVERIFY(form->equationItems[procedureIndexOf("Hopalong1")]
                ->isChecked()); // the mark stays where it was
  }

  void switchingAwayStoresEmptyTextWhereTheFrameHasNoEdit() {
    {
      const int torus = procedureIndexOf("KAMTorus1");
      procedureRow row = doc().view().rows[static_cast<std::size_t>(torus)];
      // The frame of this row has four edits, so a seventh value can get in through the document
      // but cannot be seen or changed in the window.
      row.param(7) = "left over";
      doc().setRow(torus, row);
    }
    choose("KAMTorus1"); // four edits
    QCOMPARE(form->currentFrame->editCount(), 4);
    // Leaving the row writes all its parameters back, and those without an edit become empty. The
    // leftover in 7 is gone, while 1, which has an edit, keeps 7.63.
    choose("Chip1");
    QCOMPARE(doc().view().rows[procedureIndexOf("KAMTorus1")].param(7), std::string());
    QCOMPARE(doc().view().rows[procedureIndexOf("KAMTorus1")].param(5), std::string());
    QCOMPARE(doc().view().rows[procedureIndexOf("KAMTorus1")].param(1), std::string("7.63"));
  }

  void defaultParametersWithoutAutoRedrawRebuildsWithoutDrawing() {
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    form->setParameterText(1, "0.11");
    form->pointsEdit->setText("555");
    form->previewRangeBar->setValue(200);
    // The panel already holds the expected text, so it is emptied first; otherwise the check below
    // would pass even if the rebuilding never wrote it.
    form->statusPanels->setPanelText(0, "");
    form->defaultParametersItem->trigger();
    QVERIFY(!drewSinceIdle(*form));
    QCOMPARE(form->parameterText(1), QString("0.55"));
    QCOMPARE(form->pointsEdit->text(), QString("10000"));
    QCOMPARE(form->previewRangeLabel->text(), QString("2"));
    QCOMPARE(panelText(*form, 0), imageStatus("Hopalong"));
    // The other rows keep what they hold.
    QCOMPARE(doc().view().rows[procedureIndexOf("Chip1")].param(1), std::string("-0.37"));
  }

  void defaultParametersWithAutoRedrawDraws() {
    form->setParameterText(1, "0.11");
    form->defaultParametersItem->trigger();
    QVERIFY(drewSinceIdle(*form));
    QCOMPARE(form->parameterText(1), QString("0.55"));
  }

  // The range is 10 to the power position/100, rounded to a whole number. Position 30 gives 1.995,
  // shown as 2, and 150 gives 31.6, shown as 32.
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
    // A slider reports a value only when it changes, so the bar is first moved somewhere else.
    // Otherwise a row that matches the starting position would test nothing.
    form->previewRangeBar->setValue(position == 0 ? 1 : 0);
    form->previewRangeBar->setValue(position);
    QCOMPARE(form->previewRangeLabel->text(), label);
    // The scale comes from the rounded range on the label, so picture and label agree. For a
    // preview 200 pixels wide, position 30 gives 200 / (2 * 2) = 50 pixels per unit, where the
    // unrounded 1.995 would give about 50.1.
    QCOMPARE(doc().previewScale(), float(form->previewSize / (2 * label.toDouble())));
  }

  void aRangeThatLeavesTheTrackBarWhereItIsStillShowsInItsLabel() {
    // Chip's range 1 puts the bar at 0; coming from another row at 0 it must still read "1".
    form->previewRangeBar->setValue(0);
    QCOMPARE(form->previewRangeLabel->text(), QString("1"));
    // The label is given a wrong text on purpose. The bar is already at 0 and sends no change when
    // Chip is chosen, so "1" can return only if selecting the row writes the label directly.
    form->previewRangeLabel->setText("2");
    choose("Chip1");
    QCOMPARE(form->previewRangeLabel->text(), QString("1"));
  }

  void previewPicksWithTheLeftButtonInsideOnly() {
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    const int cx = doc().view().previewCenterX, cy = doc().view().previewCenterY;
    const float scale = doc().previewScale();
    form->PreviewPick(Qt::RightButton, cx + 10, cy + 10);
    QCOMPARE(form->parameterText(1), QString("0.55"));
    // One pixel past the right edge and one above the top are both outside, and neither parameter
    // may change, not even the one whose coordinate was inside.
    form->PreviewPick(Qt::LeftButton, form->previewSize + 1, cy);
    form->PreviewPick(Qt::LeftButton, cx, -1);
    QCOMPARE(form->parameterText(1), QString("0.55"));
    QCOMPARE(form->parameterText(2), QString("0.09"));
    // Pixel rows grow downwards and the second parameter upwards, so 8 pixels above the center
    // give a positive value. At 50 pixels per unit the pick would read 0.32 and 0.16, written with
    // two decimals.
    form->PreviewPick(Qt::LeftButton, cx + 16, cy - 8);
    QCOMPARE(form->parameterText(1), QString::number(16.0 / scale, 'f', 2));
    QCOMPARE(form->parameterText(2), QString::number(8.0 / scale, 'f', 2));
    form->PreviewPick(Qt::LeftButton, form->previewSize, 0); // the edges still count
    QCOMPARE(form->parameterText(1), QString::number((form->previewSize - cx) / scale, 'f', 2));
    // Auto redraw was switched off at the start, so picking changes the parameters and leaves the
    // picture alone.
    QVERIFY(!drewSinceIdle(*form));
  }

  void previewPickRedrawsWhenAutoRedrawIsInForce() {
    QVERIFY(doc().view().autoRedrawInForce);
    form->PreviewPick(Qt::LeftButton, doc().view().previewCenterX + 4, doc().view().previewCenterY);
    QVERIFY(drewSinceIdle(*form));
  }

  // The marker sits where the first two parameters put it on the cross of axes.
  void thePreviewShowsTheMarkerAtTheParameters() {
    const QImage preview = form->previewView->picture();
    const float scale = doc().previewScale();
    // The position is worked out from the starting parameters 0.55 and 0.09 and rounded to the
    // nearest pixel. The second one is subtracted because pixel rows count from the top.
    const int px = int(std::nearbyint(0.55 * scale + doc().view().previewCenterX));
    const int py = int(std::nearbyint(doc().view().previewCenterY - 0.09 * scale));
    // The background is read from the palette and not taken as white, so the test also holds under
    // a dark theme.
    const QColor base = form->palette().color(QPalette::Base);
    QVERIFY(preview.pixelColor(px + 3, py) != base);                     // on the ring
    QCOMPARE(preview.pixelColor(px, py), base);                          // not filled
    QVERIFY(preview.pixelColor(2, doc().view().previewCenterY) != base); // the horizontal axis
  }

  void theKamPreviewOriginIsAtTheBottomMiddle() {
    choose("KAMTorus1");
    // The origin is on the last row of pixels, previewSize - 1, so the whole height is left for
    // positive values of the second parameter.
    QCOMPARE(int(doc().view().previewCenterY), form->previewSize - 1);
    QCOMPARE(int(doc().view().previewCenterX), int(std::nearbyint(form->previewSize / 2.0)));
    QCOMPARE(form->previewRangeLabel->text(), QString("10"));
  }

  void typingInAnEditRedrawsButTheSameValueFromCodeDoesNot() {
    DecimalSpinEdit *a = form->parameterEdits[2];
    // Focus is moved off the edit first. A text set by code in an edit without focus reaches the
    // document but starts no draw, which is how the window tells its own changes from typing.
    form->setFocus();
    a->setText("0.3");
    QCOMPARE(doc().view().parameterTexts[2], std::string("0.3"));
    QVERIFY(!drewSinceIdle(*form));
    a->setFocus();
    QCOMPARE(form->focusWidget(), static_cast<QWidget *>(a));
    // The cursor is put at the end so that the key appends its digit and makes 0.31.
    a->setCursorPosition(a->text().size());
    QTest::keyClick(a, Qt::Key_1);
    QCOMPARE(a->text(), QString("0.31"));
    QCOMPARE(doc().view().parameterTexts[2], std::string("0.31"));
    QVERIFY(drewSinceIdle(*form));
    // Typing on while the draw runs keeps the cursor where the user left it.
    QTest::keyClick(a, Qt::Key_2);
    QTest::keyClick(a, Qt::Key_Left);
    QTest::keyClick(a, Qt::Key_5);
    QCOMPARE(a->text(), QString("0.3152"));
    QVERIFY(waitIdle(*form));
  }

  void steppingKeepsTheWrittenDecimalsAndANonNumberEmptiesTheEdit() {
    choose("KAMTorus1");
    DecimalSpinEdit *step = form->parameterEdits[2];
    form->SpinEditStep(step, +1);
    QCOMPARE(step->text(), QString("0.021"));
    form->SpinEditStep(form->parameterEdits[1], -1);
    QCOMPARE(form->parameterText(2), QString("4.99"));
    form->setParameterText(4, "x");
    // "x" has no value to step from, so the edit ends up empty instead of keeping the text or
    // starting again from 0.
    form->SpinEditStep(form->parameterEdits[3], +1);
    QCOMPARE(form->parameterText(4), QString());
  }

  void thePaletteTabsSpinEditsStepIntoTheDocument() {
    // This edit is outside the parameter frame, so the document is checked too: stepping it has to
    // reach the coloring, not a parameter.
    form->SpinEditStep(form->colorCyclesEdit, +1);
    QCOMPARE(form->colorCyclesEdit->text(), QString("1.1"));
    QCOMPARE(doc().view().coloring.colorCycles, std::string("1.1"));
  }

  void aRowWhosePointsDoNotConvertIsShownReportedAndNotDrawn() {
    {
      const int chip = procedureIndexOf("Chip1");
      procedureRow row = doc().view().rows[static_cast<std::size_t>(chip)];
      // A points text that is no number is put straight into the row, so the failure happens while
      // the row is being loaded and not while somebody types.
      row.points = "many";
      doc().setRow(chip, row);
    }
    MessageBoxCatcher boxes;
    form->equationItems[procedureIndexOf("Chip1")]->trigger();
    QTRY_COMPARE(boxes.texts.size(), 1);
    // The selection goes through in spite of the failed conversion: the row is current and
    // checked, and its text is shown as it stands so that the user can correct it.
    QCOMPARE(doc().view().currentIndex, 1);
    QVERIFY(form->equationItems[procedureIndexOf("Chip1")]->isChecked());
    QCOMPARE(form->pointsEdit->text(), QString("many"));
    // The loading flag has to be cleared on the failing path too, or the document would go on
    // counting as in the middle of a load.
    QVERIFY(!doc().view().loadingParameters);
    QVERIFY(!drewSinceIdle(*form));
    // The panel is compared up to the space after the name, which leaves the picture's size out of
    // the test.
    QCOMPARE(panelText(*form, 0).left(5), QString("Chip "));
  }
};

// Runs the tests above in a QApplication, which they need for their widgets. The include that
// follows brings in the meta-object code for the class, through which Qt Test finds the slots and
// their _data functions by name.
QTEST_MAIN(TestEquationSelection)
#include "test_equation_selection.moc"
