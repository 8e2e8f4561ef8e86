// The live palette tab on the real window: the strip and the picture follow the colour
// controls without a recompute, the readout, the repaint button, the animate button's
// clicks (left, right, the latch), Display > Animate and the timer's ticks.
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "render/draw_picture.h"
#include "window_fixture.h"

using namespace kaleidra::gui;

using namespace kaleidra;
using namespace windowtest;

namespace {

// Drives the colour controls, the repaint button and the animation of a real window, and compares
// the picture shown with a full draw of the same state. That reference comes from drawn(), which
// builds its request anew from the document; samePicture() checks the sizes first and then the
// pixel bytes of each row. Where a draw may be running, waitIdle() comes before the comparison,
// since mainImage could still change. Where busy() is false right after a change, the repaint took
// place at once.
bool samePicture(const RgbImage &a, const RgbImage &b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (!std::equal(a.row(y), a.row(y) + 3 * a.width(), b.row(y))) return false;
  return true;
}

} // namespace

class TestPaletteTabWindow : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  Document &doc() { return form->document(); }

  // The picture a full draw of the window's state gives.
  RgbImage drawn() { return drawPicture(doc().makeRequest(), {}).picture.image; }

  // Real mouse events are sent because Qt's buttons emit no clicked() for the right button, so
  // calling click() could not stand for it.
  void click(Qt::MouseButton button) {
    QTest::mouseClick(form->animateButton, button, {}, form->animateButton->rect().center());
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    // The tests that expect an immediate repaint or a running animation need this from the start.
    QVERIFY(doc().view().autoRedrawInForce);
  }
  void cleanup() { form.reset(); }

  void theStripShowsThePaletteAtStart() {
    const RgbImage &strip = doc().view().stripImage;
    QCOMPARE(strip.width(), form->stripView->width());
    // With the start position at 0, the strip's left pixel is the first entry of the colour table.
    QCOMPARE(strip.pixel(0, 0), doc().view().coloring.palette->colorTable[0].rgb);
    QVERIFY(!form->stripView->picture().isNull());
    QVERIFY(form->repaintButton->isEnabled());
    QVERIFY(form->animateButton->isEnabled());
    QVERIFY(form->animateItem->isEnabled());
    QVERIFY(form->paletteEditorItem->isEnabled());
  }

  void theColourControlsRepaintTheStripAndThePictureWithoutRecomputing() {
    const std::uint32_t before = doc().view().stripImage.pixel(0, 0);
    form->startPositionBar->setValue(300);
    // The label shows the bar's value divided by 100, without trailing zeros: 300 reads 3 and 50
    // reads 0.5.
    QCOMPARE(form->startPositionLabel->text(), "3");
    QVERIFY(doc().view().stripImage.pixel(0, 0) != before);
    QVERIFY(!form->drawController().busy()); // repainted at once, nothing queued
    form->colorCyclesEdit->setText("2.5");
    form->stretchEdit->setText("0.5");
    QVERIFY(!form->drawController().busy());
    QVERIFY(samePicture(doc().view().mainImage, drawn()));
    form->startPositionBar->setValue(50);
    QCOMPARE(form->startPositionLabel->text(), "0.5");
    form->startPositionBar->setValue(600);
    QCOMPARE(form->startPositionLabel->text(), "6");
  }

  void theSpinButtonsStepTheColourTexts() {
    form->SpinEditStep(form->colorCyclesEdit, +1);
    QCOMPARE(form->colorCyclesEdit->text(), "1.1");
    QCOMPARE(doc().view().coloring.colorCycles, "1.1");
    form->SpinEditStep(form->stretchEdit, -1);
    QCOMPARE(doc().view().coloring.stretch, "-0.1");
  }

  void aBadTextLeavesTheStripAndTheRepaintButtonReportsIt() {
    // A copy, since a reference would compare the strip with itself.
    const RgbImage strip = doc().view().stripImage;
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    form->colorCyclesEdit->setText("abc");
    QVERIFY(samePicture(doc().view().stripImage, strip));
    MessageBoxCatcher catcher;
    form->repaintButton->click();
    QTRY_COMPARE(catcher.texts.size(), 1);
  }

  void theRepaintButtonPaintsTheLastBuffersAgain() {
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    form->startPositionBar->setValue(200); // the picture is not repainted yet
    // Confirms that the picture is out of date; otherwise the match after the repaint would prove
    // nothing.
    QVERIFY(!samePicture(doc().view().mainImage, drawn()));
    form->repaintButton->click();
    QVERIFY(!form->drawController().busy());
    QVERIFY(samePicture(doc().view().mainImage, drawn()));
  }

  void aLeftClickStartsForwardAndTheNextStops() {
    click(Qt::LeftButton);
    QVERIFY(form->animateTimer->isActive());
    QVERIFY(form->animateItem->isChecked());
    QVERIFY(form->animateButton->isDown());
    QCOMPARE(int(doc().view().animationDirection), 1);
    // Ticks cycle the palette: 12 of 600 each.
    QTRY_VERIFY(doc().view().coloring.startPosition >= 24);
    // The value may have passed 24 by now, but timer ticks need the event loop, which does not run
    // between these checks. The bar and the document are therefore read at the same tick.
    QCOMPARE(doc().view().coloring.startPosition % 12, 0);
    QCOMPARE(form->startPositionBar->value(), doc().view().coloring.startPosition);
    click(Qt::LeftButton);
    QVERIFY(!form->animateTimer->isActive());
    QVERIFY(!form->animateItem->isChecked());
    QVERIFY(!form->animateButton->isDown());
    QVERIFY(waitIdle(*form));
    QVERIFY(samePicture(doc().view().mainImage, drawn()));
  }

  void aRightClickRunsBackward() {
    click(Qt::RightButton);
    QVERIFY(form->animateTimer->isActive());
    QVERIFY(form->animateButton->isDown());
    QCOMPARE(int(doc().view().animationDirection), -1);
    QTRY_VERIFY(doc().view().coloring.startPosition != 0);
    QCOMPARE(doc().view().coloring.startPosition % 12, 0);
    // From 0 one step back wraps to 600 - 12 = 588, while a forward run would begin at 12. The
    // bound leaves room for 24 ticks, down to 312, before this check is reached.
    QVERIFY(doc().view().coloring.startPosition > 300); // 588, 576, ...
    click(Qt::RightButton);
    QVERIFY(!form->animateTimer->isActive());
    QVERIFY(!form->animateButton->isDown());
  }

  void withoutAutoRedrawNothingStarts() {
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    click(Qt::LeftButton);
    QVERIFY(!form->animateTimer->isActive());
    form->animateItem->trigger();
    QVERIFY(!form->animateTimer->isActive());
    // Triggering a checkable action ticks it by itself, so the tick has to be taken back when the
    // animation does not start.
    QVERIFY(!form->animateItem->isChecked());
  }

  void theMenuItemTogglesTheAnimation() {
    form->animateItem->trigger();
    QVERIFY(form->animateTimer->isActive());
    QVERIFY(form->animateItem->isChecked());
    QVERIFY(form->animateButton->isDown());
    form->animateItem->trigger();
    QVERIFY(!form->animateTimer->isActive());
    QVERIFY(!form->animateButton->isDown());
  }

  void rotatingTheViewDrawsEachTickAndSkipsWhileADrawRuns() {
    form->onEquationChosen(procedureIndexOf("twolobe1")); // rotateView
    QVERIFY(waitIdle(*form));
    // Sets a known start angle, so that a change of the text shows the first step.
    form->setParameterText(1, "0.00");
    QVERIFY(waitIdle(*form));
    form->animateItem->trigger();
    QTRY_VERIFY(form->parameterText(1) != "0.00");
    form->animateItem->trigger();
    // The animation is stopped before this wait, so no further tick can start a draw and the angle
    // text and the picture belong together.
    QVERIFY(waitIdle(*form));
    // Each shown step is one of 0.05, and the picture is the draw of the angle shown.
    const double theta = form->parameterText(1).toDouble();
    // The number of ticks is not fixed, so the check asks for at least one step of 0.05, with a
    // little room for rounding.
    QVERIFY(theta > 0.04);
    QVERIFY(samePicture(doc().view().mainImage, drawn()));
  }
};

QTEST_MAIN(TestPaletteTabWindow)
#include "test_palette_tab_window.moc"
