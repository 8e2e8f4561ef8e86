// Drafts while exploring and progressive draws in the window: a gesture's step shows a
// draft at once and says "Draft", the exact picture replaces it once the input rests, and
// the document never holds a draft; without the option every step draws exactly; a long
// exact draw shows its plot pass as it fills and ends on the same picture.
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

#include "render/draw_picture.h"
#include "window/draft_host.h"
#include "window/image_navigation.h"
#include "window/options_dialog.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

QByteArray pixels(const RgbImage &image) {
  return QByteArray(reinterpret_cast<const char *>(image.bits()),
                    static_cast<qsizetype>(image.stride()) * image.height());
}

} // namespace

class TestDrafts : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  Document &doc() { return form->document(); }
  QByteArray exactPixels() { return pixels(drawPicture(doc().makeRequest(), {}).picture.image); }

  // The rest after which the exact draw follows a gesture is wall-clock time: on a busy
  // machine the next step can come later than that. While the rest is held, an exact draw
  // starts only when the gesture ends, so the steps between are seen at any load.
  QTimer *restTimer() { return form->draftHost().findChild<QTimer *>("draftRestTimer"); }
  void holdTheRest() { restTimer()->setInterval(24 * 3600 * 1000); }
  void releaseTheRest() { restTimer()->setInterval(DraftHost::restMs); }

  void wheel(int notches) {
    QWidget *image = form->imageView;
    const QPoint at(image->width() / 2, image->height() / 2);
    QWheelEvent event(at, image->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image, &event);
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    doc().setPointsText("200000");
    QVERIFY(waitIdle(*form));
  }
  void cleanup() { form.reset(); }

  void aGestureShowsADraftAndTheExactPictureFollowsAtRest() {
    QVERIFY(form->optionsDialog->draftPicturesCheck->isChecked());
    QSignalSpy exactDraws(&form->drawController(), &DrawController::drawStarted);
    QVERIFY(restTimer());
    holdTheRest();
    for (int n = 0; n < 3; ++n) {
      wheel(1);
      // Each notch shows its draft while the exact draw waits for the input to rest.
      QTRY_VERIFY_WITH_TIMEOUT(form->showsDraft(), 60000);
      QCOMPARE(panelText(*form, 1), QString("Draft"));
      QVERIFY(form->draftHost().exactDeferred());
      QCOMPARE(exactDraws.count(), 0);
    }
    releaseTheRest();
    QVERIFY(waitIdle(*form));
    // One exact draw, of the view the last notch left; the draft is gone.
    QCOMPARE(exactDraws.count(), 1);
    QVERIFY(!form->showsInterimPicture());
    QVERIFY(panelText(*form, 1) != QString("Draft"));
    QCOMPARE(pixels(doc().view().mainImage), exactPixels());
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(form->imageView->picture().constBits()),
                        form->imageView->picture().sizeInBytes()),
             pixels(doc().view().mainImage));
  }

  void withoutTheOptionEveryBurstDrawsExactly() {
    form->optionsDialog->draftPicturesCheck->setChecked(false);
    QVERIFY(!doc().view().options.draftPictures);
    QSignalSpy exactDraws(&form->drawController(), &DrawController::drawStarted);
    wheel(1);
    QVERIFY(!form->draftHost().exactDeferred());
    QTRY_COMPARE_WITH_TIMEOUT(exactDraws.count(), 1, 5000);
    QVERIFY(waitIdle(*form));
    QVERIFY(!form->showsDraft());
    QCOMPARE(pixels(doc().view().mainImage), exactPixels());
  }

  void theAngleButtonsAndAnimationTicksDraftWhileTheyGoOn() {
    form->onEquationChosen(procedureIndexOf("twolobe1"));
    QVERIFY(waitIdle(*form));
    QSignalSpy exactDraws(&form->drawController(), &DrawController::drawStarted);
    QVERIFY(restTimer());
    holdTheRest();
    form->animateItem->trigger();
    // Several ticks are shown as drafts while no exact draw has run.
    const QString first = form->parameterText(1);
    QTRY_VERIFY_WITH_TIMEOUT(form->showsDraft(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(form->parameterText(1).toDouble() > first.toDouble() + 0.1, 60000);
    QCOMPARE(exactDraws.count(), 0);
    // The animation stops: the exact draw of its last tick follows once the rest is over.
    releaseTheRest();
    form->animateItem->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(exactDraws.count(), 1);
    QCOMPARE(pixels(doc().view().mainImage), exactPixels());
  }

  void aLongExactDrawShowsItsPlotPassAsItFills() {
    form->autoRedrawCheck->setChecked(false);
    doc().setPointsText("12000000");
    QVERIFY(waitIdle(*form));
    int snapshots = 0, shownInstead = 0;
    connect(&form->drawController(), &DrawController::drawSnapshot, form.get(), [&] {
      ++snapshots;
      shownInstead += form->showsInterimPicture() && !form->showsDraft();
    });
    form->redrawButton->click();
    QVERIFY(waitIdle(*form));
    if (snapshots == 0) QSKIP("the draw ended before its first snapshot was due");
    QCOMPARE(shownInstead, snapshots);
    QVERIFY(!form->showsInterimPicture());
    QCOMPARE(pixels(doc().view().mainImage), exactPixels());
  }
};

QTEST_MAIN(TestDrafts)
#include "test_drafts.moc"
