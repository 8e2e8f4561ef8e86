// Exploring the picture with real mouse, wheel and key events on the image and its frame:
// the zoom rectangle, hold-to-zoom, the right button, panning, the size handle, the angle
// buttons, the wheel's one draw per burst, the keys, fitting the window, Back and Forward,
// and a load that the draw limit keeps from drawing.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <cmath>

#include "document/navigation.h"
#include "window/image_navigation.h"
#include "window/options_dialog.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

// The equation used by the tests that turn the view; its parameters 1 and 2 hold the two angles as
// text.
const int lorenz = procedureIndexOf("twolobe1");

// Copies the whole buffer, with whatever padding ends a row, so the result stays as it was when a
// later draw changes the image. The cast comes before the product so that it is computed in the
// wider type.
QByteArray pixels(const RgbImage &image) {
  return QByteArray(reinterpret_cast<const char *>(image.bits()),
                    static_cast<qsizetype>(image.stride()) * image.height());
}

} // namespace

// Every test drives a window of its own, made in init(). Gestures go in as events to the image or
// its frame, or through the window's own controls, and the results are read back from the
// document's view, the navigation's state and the status panels. Zooms and pans change the
// geometry at once while the picture follows later, so tests check the geometry directly but wait
// for idle before they look at pixels.
class TestImageNavigation : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  ImageView *image() { return form->imageView; }
  ImageNavigation &navigation() { return *form->imageNavigation; }
  Document &doc() { return form->document(); }
  // A reference to the live view: a test that needs the values from before a gesture has to copy
  // them first.
  const imageGeometry &geometry() { return form->document().view().geometry; }

  // A double click whose second press is held, as the window system reports it.
  void holdDoubleClick(QPoint at) {
    // This click is complete, press and release; the double click event after it is sent by hand
    // because QTest::mouseDClick would release the button again.
    QTest::mouseClick(image(), Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, image()->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image(), &second);
  }

  // The held second press's moves and release, which the window system sends to the image.
  void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, image()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(image(), &event);
  }

  // One notch is 120 units of angle delta, as Qt counts them. Positive notches zoom in, negative
  // ones zoom out, and several can go into one event.
  void wheel(QPoint at, int notches) {
    QWheelEvent event(at, image()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image(), &event);
  }

  // Auto center off: the zoom steps then keep the pressed point under the pointer.
  // Waits for the draw that a burst of notches or keys gives once it pauses.
  bool waitBurstDrawn() {
    // The order matters: the draw comes when the burst timer has run out, so a window that is idle
    // while the timer still runs has not drawn the burst yet. False after five seconds without a
    // pause.
    return QTest::qWaitFor([&] { return !navigation().burstTimer()->isActive(); }, 5000) &&
           waitIdle(*form);
  }

  // Ends with the window idle, so that a draw noticed afterwards comes from the test's own
  // gesture. A failed QVERIFY here returns from this helper alone; the calling test runs on but is
  // still counted as failed.
  void centreByHand() {
    form->autoCenterCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
  }

private slots:
  // Qt Test calls this before each test and each data row, and skips the test if it fails.
  void init() {
    form = startWindow();
    QVERIFY(form);
  }
  // Runs after a failed test too, so no window is left over for the next one.
  void cleanup() { form.reset(); }

  // The first two rows lie on either side of the five pixel limit; the third has its end above and
  // to the left of its start, so the corners have to be put in order.
  void aRectangleAboveFivePixelsZoomsToIt_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("zooms");
    QTest::newRow("3 x 3 is ignored") << QPoint(50, 60) << QPoint(53, 63) << false;
    QTest::newRow("6 x 6 zooms") << QPoint(50, 60) << QPoint(56, 66) << true;
    QTest::newRow("dragged up and left") << QPoint(150, 140) << QPoint(40, 90) << true;
  }
  void aRectangleAboveFivePixelsZoomsToIt() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, zooms);
    // A copy, since the expected scale and centre are worked out from the view as it was before
    // the drag.
    const imageGeometry before = geometry();
    QTest::mousePress(image(), Qt::LeftButton, {}, from);
    QVERIFY(navigation().zoomTimer());
    QTest::mouseMove(image(), (from + to) / 2);
    QTest::mouseMove(image(), to);
    QVERIFY(navigation().zoomRectActive());
    QVERIFY(!navigation().zoomTimer()); // moved two pixels or more: no hold-to-zoom
    // A QRect made from two points includes both corners, so the drag from 50 to 56 gives a
    // rectangle seven pixels wide, although its length counts as six.
    QCOMPARE(navigation().focusRect(),
             QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                   QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))));
    QTest::mouseRelease(image(), Qt::LeftButton, {}, to);
    QVERIFY(!navigation().zoomRectActive());
    // Any release of a rectangle sets the view by hand.
    QVERIFY(!doc().view().autoResizeBox && !doc().view().autoCenterBox);
    QVERIFY(!form->autoResizeCheck->isChecked() && !form->autoCenterCheck->isChecked());
    QCOMPARE(drewSinceIdle(*form), zooms);
    // The longer side decides, so that the whole rectangle stays in view. The third row is 110
    // wide and 50 high: the scale grows by the image height over 110, and the new centre is the
    // world point at pixel (95, 115).
    const long double side = std::max(std::abs(to.y() - from.y()), std::abs(to.x() - from.x()));
    if (zooms) {
      QCOMPARE(geometry().imageScale,
               static_cast<float>(before.imageHeight / side * before.imageScale));
      const worldPoint middle =
          worldAt(before, (from.x() + to.x()) / 2.0L, (from.y() + to.y()) / 2.0L);
      QCOMPARE(geometry().xOffset, middle.x);
      QCOMPARE(geometry().yOffset, middle.y);
      QVERIFY(waitIdle(*form));
      QCOMPARE(doc().view().buffers.valueGrid != nullptr, true);
      // Drawn with the view set here, not refitted.
      QCOMPARE(geometry().imageScale,
               static_cast<float>(before.imageHeight / side * before.imageScale));
    } else {
      // A rectangle too small to zoom still switches the two automatic settings off, as checked
      // above, but leaves scale and centre alone.
      QCOMPARE(geometry().imageScale, before.imageScale);
      QCOMPARE(geometry().xOffset, before.xOffset);
    }
  }

  void holdingStillZoomsAtItsSpeedAroundThePressedPoint() {
    // With auto center on, the draw would choose the centre and the pressed point could drift from
    // the pointer.
    centreByHand();
    form->optionsDialog->heldZoomSpeedSpin->setValue(4);
    QCOMPARE(doc().view().options.heldZoomSpeed, 4.0);
    const QPoint at(60, 50);
    const float scale = geometry().imageScale;
    const worldPoint pressed = worldAt(geometry(), at.x(), at.y());
    QElapsedTimer held;
    // Started before the press, so the time measured is never shorter than the real hold and the
    // limit below stays an upper one.
    held.start();
    // However many pictures were drawn, the zoom is at most the speed's for the time held
    // since the hold delay (and a repeat, the first step's lead); a coarse timer may end
    // the delay up to 5 % early.
    auto mostSince = [&] {
      // The added 1 makes up for elapsed() cutting off part of a millisecond. With a delay of 500
      // and a repeat of 40, an elapsed time of 1000 gives (1000 + 1 - 475 + 40) / 1000 = 0.566
      // seconds of zooming. The factor 1 + 1e-5 below leaves room for float rounding.
      const double seconds =
          (held.elapsed() + 1 - 0.95 * ImageNavigation::holdDelayMs + ImageNavigation::repeatMs) /
          1000.0;
      return static_cast<float>(scale * heldZoomFactor(4, seconds) * (1 + 1e-5));
    };
    QTest::mousePress(image(), Qt::LeftButton, {}, at);
    QCOMPARE(navigation().zoomTimer()->interval(), 500);
    // A move of one pixel keeps the hold.
    QTest::mouseMove(image(), at + QPoint(1, 1));
    QVERIFY(navigation().zoomTimer());
    QTRY_VERIFY_WITH_TIMEOUT(geometry().imageScale != scale, 2000);
    QVERIFY(geometry().imageScale > scale && geometry().imageScale <= mostSince());
    QVERIFY(!navigation().zoomRectActive());
    QVERIFY(!doc().view().autoResizeBox && !doc().view().autoCenterBox);
    const worldPoint after = worldAt(geometry(), at.x(), at.y());
    // The offsets are floats and are recomputed at every step, so the point is compared within a
    // tolerance.
    QVERIFY(std::fabs(after.x - pressed.x) < 1e-5f && std::fabs(after.y - pressed.y) < 1e-5f);
    // Then again after each draw and 40 ms, while auto redraw is in force (a little sooner
    // while drafts show the steps).
    QCOMPARE(navigation().zoomTimer()->interval(), doc().view().options.draftPictures
                                                       ? ImageNavigation::draftRepeatMs
                                                       : ImageNavigation::repeatMs);
    // Reaching one and a half times the scale takes further steps after the first, so this shows
    // that the hold repeats.
    QTRY_VERIFY_WITH_TIMEOUT(geometry().imageScale > scale * 1.5f, 5000);
    QTest::mouseRelease(image(), Qt::LeftButton, {}, at);
    QVERIFY(geometry().imageScale <= mostSince());
    QVERIFY(!navigation().zoomTimer());
    // Taken right after the release; a step that came later would show as a difference once the
    // window is idle.
    const float released = geometry().imageScale;
    const worldPoint still = worldAt(geometry(), at.x(), at.y());
    QVERIFY(std::fabs(still.x - pressed.x) < 1e-5f && std::fabs(still.y - pressed.y) < 1e-5f);
    // No step can follow: the hold's timer went with the release and no draw is left.
    QVERIFY(waitIdle(*form));
    QVERIFY(!navigation().zoomTimer());
    QCOMPARE(geometry().imageScale, released);
    // The exact picture of the view held shows the orbit, not an empty middle.
    const RgbImage &picture = doc().view().mainImage;
    const std::uint32_t background = doc().view().coloring.palette->paletteBackground.rgb;
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        // Three bytes a pixel, rows one stride apart. The first byte goes into the lowest bits, to
        // match the layout of the palette's background value.
        const std::uint8_t *p = picture.bits() + y * picture.stride() + 3 * x;
        lit += static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) != background;
      }
    QVERIFY2(lit > 100, qPrintable(QString::number(lit)));
  }

  // The counterpart of the hold around a fixed point: here the hold switches auto resize off but
  // must leave auto center on, both in the view and in its check box.
  void withAutoCenterAHoldLeavesTheCentringToTheDraw() {
    QVERIFY(doc().view().autoCenterBox);
    const float scale = geometry().imageScale;
    QTest::mousePress(image(), Qt::LeftButton, {}, QPoint(60, 50));
    QTRY_VERIFY_WITH_TIMEOUT(geometry().imageScale > scale * 1.2f, 5000);
    QTest::mouseRelease(image(), Qt::LeftButton, {}, QPoint(60, 50));
    QVERIFY(waitIdle(*form));
    QVERIFY(!doc().view().autoResizeBox);
    QVERIFY(doc().view().autoCenterBox && form->autoCenterCheck->isChecked());
  }

  void withoutAutoRedrawAHoldZoomsOnce() {
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    const float scale = geometry().imageScale;
    QTest::mousePress(image(), Qt::LeftButton, {}, QPoint(30, 30));
    QTRY_VERIFY_WITH_TIMEOUT(geometry().imageScale != scale, 2000);
    QVERIFY(waitIdle(*form));
    // The draw's end did not arm the next step: the hold stays at one, of a repeat's worth
    // of the speed (× 2 a second by default).
    QVERIFY(navigation().zoomTimer());
    // The timer object lives as long as the button is held; what shows that no further step will
    // come is that it is not running.
    QVERIFY(!navigation().zoomTimer()->isActive());
    // The two bounds allow one step worth 40 to 60 ms of zooming at speed 2.
    QVERIFY(geometry().imageScale >= static_cast<float>(scale * heldZoomFactor(2, 0.040)));
    QVERIFY(geometry().imageScale <= static_cast<float>(scale * heldZoomFactor(2, 0.060)));
    QTest::mouseRelease(image(), Qt::LeftButton, {}, QPoint(30, 30));
  }

  void theRightButtonZoomsOutAtOnceAndRepeatsOnlyInAutoRedraw() {
    centreByHand();
    const QPoint at(200, 40);
    const float scale = geometry().imageScale;
    QTest::mousePress(image(), Qt::RightButton, {}, at);
    // Checked without waiting: unlike the left button, the right one takes its first step on the
    // press itself.
    QCOMPARE(geometry().imageScale, static_cast<float>(scale / 1.1L));
    QVERIFY(drewSinceIdle(*form));
    QVERIFY(navigation().zoomTimer()->isActive());
    QTest::mouseRelease(image(), Qt::RightButton, {}, at);
    QVERIFY(!navigation().zoomTimer());

    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    QTest::mousePress(image(), Qt::RightButton, {}, at);
    QVERIFY(!navigation().zoomTimer()->isActive());
    QTest::mouseRelease(image(), Qt::RightButton, {}, at);
    // Two presses, two steps, about scale / 1.21 in total. The inner cast repeats the rounding to
    // float after the first step, which a single division would miss.
    QCOMPARE(geometry().imageScale, static_cast<float>(static_cast<float>(scale / 1.1L) / 1.1L));
  }

  void aHeldDoubleClickPansThePictureUnderThePointer() {
    QVERIFY(waitIdle(*form));
    // The expected offsets are counted from this copy, taken once the first draw has settled the
    // view.
    const imageGeometry before = geometry();
    const QPoint from(120, 100), to(150, 84);
    holdDoubleClick(from);
    QVERIFY(navigation().panning());
    QVERIFY(!navigation().zoomTimer());
    sendMouse(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, to, Qt::LeftButton);
    QVERIFY(!doc().view().autoResizeBox && !doc().view().autoCenterBox);
    // The picture moves with the pointer before anything is drawn.
    const QImage shown = image()->grab().toImage().convertToFormat(QImage::Format_RGB888);
    const QImage picture = image()->picture().convertToFormat(QImage::Format_RGB888);
    const QPoint shift = to - from;
    int same = 0, checked = 0;
    // The margins keep the shifted pixel inside the image. The shift is (30, -16): y starts at 20,
    // so the lowest row read is 4, and x stops 40 short of the width, so x + 30 stays within it.
    for (int y = 20; y < picture.height() - 20; y += 7)
      for (int x = 0; x < picture.width() - 40; x += 5, ++checked)
        same += picture.pixel(x, y) == shown.pixel(x + shift.x(), y + shift.y());
    QCOMPARE(same, checked);
    sendMouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QVERIFY(!navigation().panning());
    QVERIFY(drewSinceIdle(*form));
    // The centre moves against the picture. Dragging 30 pixels right lowers xOffset by 30 / scale;
    // dragging 16 pixels up lowers yOffset by 16 / scale, because pixel rows count downwards and
    // world y upwards.
    const float dx = static_cast<float>(-shift.x() / (long double)before.imageScale);
    const float dy = static_cast<float>(shift.y() / (long double)before.imageScale);
    QVERIFY(std::fabs(geometry().xOffset - (before.xOffset + dx)) < 1e-5f);
    QVERIFY(std::fabs(geometry().yOffset - (before.yOffset + dy)) < 1e-5f);
    QVERIFY(waitIdle(*form));
  }

  void aMovingPanSaysDraftWhileItsDraftShows() {
    QVERIFY(doc().view().options.draftPictures);
    const QPoint from(120, 100);
    holdDoubleClick(from);
    // A draft needs time to be drawn, so the pan moves on in up to six steps, waits at each one
    // and stops as soon as a draft is shown.
    for (int step = 1; step <= 6 && !navigation().showsPanDraft(); ++step) {
      sendMouse(QEvent::MouseMove, from + QPoint(5 * step, 3 * step), Qt::LeftButton);
      (void)QTest::qWaitFor([&] { return navigation().showsPanDraft(); }, 2000);
    }
    QVERIFY(navigation().showsPanDraft());
    QCOMPARE(panelText(*form, 1), QString("Draft"));
    // The same point as the sixth step, wherever the loop ended.
    sendMouse(QEvent::MouseButtonRelease, from + QPoint(30, 18), Qt::NoButton);
    QVERIFY(waitIdle(*form));
    QVERIFY(!navigation().showsPanDraft());
    QVERIFY(panelText(*form, 1) != QString("Draft"));
  }

  void aDragWithTheMiddleButtonOrCtrlTurnsTheViewAsOneStepBack() {
    form->SelectEquation(lorenz, true);
    QVERIFY(waitIdle(*form));
    struct Case {
      Qt::MouseButton button;
      Qt::KeyboardModifiers modifiers;
    } cases[] = {{Qt::MiddleButton, Qt::NoModifier}, {Qt::LeftButton, Qt::ControlModifier}};
    for (const Case &c : cases) {
      // Read again in each round: the first case ends with Forward, so the second starts from
      // angles already turned.
      const QString theta = form->parameterText(1), phi = form->parameterText(2);
      const int side = std::min(geometry().imageWidth, geometry().imageHeight);
      const QPoint from(100, 120);
      // QTest's mouse helpers are replaced by hand-built events here, so that each one carries the
      // button, the buttons held and the modifiers of the case.
      auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, image()->mapToGlobal(at), c.button, held, c.modifiers);
        QApplication::sendEvent(image(), &event);
      };
      send(QEvent::MouseButtonPress, from, c.button);
      QVERIFY(navigation().turning());
      QVERIFY(!navigation().zoomTimer() && !navigation().zoomRectActive());
      bool draftSeen = false;
      for (int step = 1; step <= 8; ++step) {
        send(QEvent::MouseMove, from + QPoint(10 * step, -4 * step), c.button);
        // Drafts show while it moves.
        draftSeen = draftSeen || QTest::qWaitFor([&] { return form->showsDraft(); }, 500);
      }
      QVERIFY(draftSeen);
      // Eight moves of (10, -4) add up to (80, -32). The result must equal one turn by the whole
      // distance from the starting texts, so rounding the angles to text at every move must not
      // add up.
      const viewAngles expected =
          draggedAngles({theta.toStdString(), phi.toStdString()}, 80, -32, side);
      QCOMPARE(form->parameterText(1), QString::fromStdString(expected.theta));
      QCOMPARE(form->parameterText(2), QString::fromStdString(expected.phi));
      // Parameters are numbered from 1, their edit fields from 0.
      QCOMPARE(form->parameterEdits[0]->text(), QString::fromStdString(expected.theta));
      send(QEvent::MouseButtonRelease, from + QPoint(80, -32), Qt::NoButton);
      QVERIFY(!navigation().turning());
      // The exact picture follows at rest, and one Back undoes the whole drag.
      QVERIFY(waitIdle(*form));
      QVERIFY(!form->showsDraft());
      // It is the exact picture of the last angles: drawing them again changes nothing.
      const QByteArray turned = pixels(doc().view().mainImage);
      form->redrawItem->trigger();
      QVERIFY(waitIdle(*form));
      QCOMPARE(pixels(doc().view().mainImage), turned);
      // One step has to reach the angles from before the press; a history entry for each move
      // would stop at an angle in between.
      navigation().backItem->trigger();
      QVERIFY(waitIdle(*form));
      QCOMPARE(form->parameterText(1), theta);
      QCOMPARE(form->parameterText(2), phi);
      navigation().forwardItem->trigger();
      QVERIFY(waitIdle(*form));
      QCOMPARE(form->parameterText(1), QString::fromStdString(expected.theta));
    }
  }

  void aPlanarPictureDoesNotTurn() {
    QVERIFY(!turnsByHand(doc()));
    // auto makes this a copy, so it still holds the old texts after the drag.
    const auto params = doc().view().parameterTexts;
    QTest::mousePress(image(), Qt::MiddleButton, {}, QPoint(50, 50));
    QVERIFY(!navigation().turning());
    QMouseEvent move(QEvent::MouseMove, QPoint(120, 90), image()->mapToGlobal(QPoint(120, 90)),
                     Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(image(), &move);
    QTest::mouseRelease(image(), Qt::MiddleButton, {}, QPoint(120, 90));
    QCOMPARE(doc().view().parameterTexts, params);
    // The middle button has no gesture on such a picture: no angle changes and no draw starts.
    QVERIFY(!drewSinceIdle(*form));
    // Ctrl and the left button keep the left button's gestures: here a zoom rectangle.
    QTest::mousePress(image(), Qt::LeftButton, Qt::ControlModifier, QPoint(50, 50));
    QVERIFY(!navigation().turning());
    QVERIFY(navigation().zoomRectActive());
    QTest::mouseRelease(image(), Qt::LeftButton, Qt::ControlModifier, QPoint(50, 50));
  }

  void theSizeHandleKeepsTheImageSquareWithinItsLimits() {
    QWidget *frame = form->imagePanel;
    // The handle is grabbed slightly inside the frame's edge, so the image side is the pointer's
    // position less the grab offset.
    const int band = form->panelFrameWidth, grab = form->panelGrabOffset;
    const QPoint corner(frame->width() - 2, frame->height() - 2);
    QTest::mouseMove(frame, corner);
    QCOMPARE(frame->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(frame, Qt::LeftButton, {}, corner);
    QVERIFY(navigation().resizingImage());
    // The larger coordinate sets the side: (300, 250) gives a square of 300 less the grab offset,
    // not one of 250. It applies during the drag, before the release.
    QTest::mouseMove(frame, QPoint(300, 250));
    QCOMPARE(int(geometry().imageWidth), 300 - grab);
    QCOMPARE(int(geometry().imageHeight), 300 - grab);
    QCOMPARE(image()->size(), QSize(300 - grab, 300 - grab));
    QVERIFY(drewSinceIdle(*form));
    QTest::mouseMove(frame, QPoint(5000, 10));
    // The upper limit: the image and its frame must reach neither the control panel to the right
    // nor the status panels below, whichever is nearer.
    const int room = std::min(form->controlPanel->x(), form->statusPanels->y()) - band;
    QCOMPARE(int(geometry().imageWidth), room);
    QTest::mouseMove(frame, QPoint(3, 2));
    // The lower limit: a pointer at (3, 2) would ask for less than nothing, and the side stops at
    // 8 pixels.
    QCOMPARE(int(geometry().imageWidth), 8);
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(3, 2));
    QVERIFY(!navigation().resizingImage());
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc().view().mainImage.width(), 8);
    QVERIFY(panelText(*form, 0).endsWith(QString::fromUtf8("8×8")));
  }

  void theAngleButtonsTurnByQuarterTurns() {
    form->SelectEquation(lorenz, true);
    QVERIFY(waitIdle(*form));
    QVERIFY(form->joyButtonsPanel->isVisible());
    QVERIFY(!form->viewUpButton->icon().isNull());
    // The angles wrap around. Up from 3.00 gives 3.00 + 1.571 = 4.571, which less a full turn of
    // 6.283 is -1.71; down from -3.00 mirrors it. Right and left from 0.0 need no wrapping and
    // give the quarter turn itself. The edit member is the number of the parameter, 2 for up and
    // down, 1 for left and right.
    struct Case {
      QPushButton *button;
      int edit;
      const char *before, *after;
    } cases[] = {{form->viewUpButton, 2, "3.00", "-1.71"},
                 {form->viewDownButton, 2, "-3.00", "1.71"},
                 {form->viewRightButton, 1, "0.0", "1.57"},
                 {form->viewLeftButton, 1, "0.0", "-1.57"}};
    for (const Case &c : cases) {
      form->setParameterText(c.edit, c.before);
      // The draw for the text set here has to end first, or it could be taken for the one the
      // click should start.
      QVERIFY(waitIdle(*form));
      QTest::mouseClick(c.button, Qt::LeftButton);
      QCOMPARE(form->parameterText(c.edit), QString(c.after));
      QCOMPARE(form->parameterEdits[c.edit - 1]->text(), QString(c.after));
      QVERIFY(drewSinceIdle(*form));
      QVERIFY(waitIdle(*form));
    }
    // They draw even when auto redraw is not in force.
    form->autoRedrawCheck->setChecked(false);
    QVERIFY(waitIdle(*form));
    QTest::mouseClick(form->viewCenterButton, Qt::LeftButton);
    QCOMPARE(form->parameterText(1), QString("0.00"));
    QCOMPARE(form->parameterText(2), QString("0.00"));
    QVERIFY(drewSinceIdle(*form));
    QVERIFY(waitIdle(*form));
  }

  void aBurstOfWheelNotchesZoomsAroundThePointerWithOneDraw() {
    centreByHand();
    const QPoint at(90, 250);
    const float scale = geometry().imageScale;
    const worldPoint pointed = worldAt(geometry(), at.x(), at.y());
    // Counts from here on for the rest of the test, so the second burst is expected to bring the
    // total to 2.
    QSignalSpy draws(&form->drawController(), &DrawController::drawStarted);
    for (int n = 0; n < 5; ++n) wheel(at, 1);
    QVERIFY(waitBurstDrawn());
    QCOMPARE(draws.count(), 1);
    // Five notches give 1.1^5 = 1.61051 times the scale. The comparison is relative because each
    // notch rounds to float.
    QVERIFY(std::fabs(geometry().imageScale / (scale * std::pow(1.1, 5)) - 1) < 1e-6);
    const worldPoint after = worldAt(geometry(), at.x(), at.y());
    QVERIFY(std::fabs(after.x - pointed.x) < 1e-4f && std::fabs(after.y - pointed.y) < 1e-4f);
    QVERIFY(!doc().view().autoResizeBox);
    // Two notches back in one event: 1.1^5 / 1.1^2 leaves 1.1^3 = 1.331 times the first scale.
    wheel(at, -2);
    QVERIFY(waitBurstDrawn());
    QCOMPARE(draws.count(), 2);
    QVERIFY(std::fabs(geometry().imageScale / (scale * std::pow(1.1, 3)) - 1) < 1e-6);
  }

  void keysZoomAroundTheCentreAndPanByATenth() {
    QTest::mouseClick(image(), Qt::MiddleButton, {}, QPoint(10, 10)); // focus, no gesture
    QVERIFY(image()->hasFocus());
    QVERIFY(waitIdle(*form));
    const imageGeometry before = geometry();
    QTest::keyClick(image(), Qt::Key_Plus);
    // The key changes the geometry at once; just the draw waits for the burst to pause.
    QCOMPARE(geometry().imageScale, static_cast<float>(before.imageScale * 1.1L));
    QCOMPARE(geometry().xOffset, before.xOffset);
    QVERIFY(waitBurstDrawn());
    // Taken after the draw, which may still move the centre while auto center is on. The arrow
    // keys below switch that off.
    const imageGeometry zoomed = geometry();
    QTest::keyClick(image(), Qt::Key_Right);
    QTest::keyClick(image(), Qt::Key_Up);
    QVERIFY(!doc().view().autoCenterBox);
    // A tenth of the image in world units: on an image 300 pixels wide, Right moves the centre by
    // 30 / scale. Up raises yOffset, as world y grows upwards.
    QVERIFY(std::fabs(geometry().xOffset -
                      (zoomed.xOffset + zoomed.imageWidth / 10.0 / zoomed.imageScale)) < 1e-5);
    QVERIFY(std::fabs(geometry().yOffset -
                      (zoomed.yOffset + zoomed.imageHeight / 10.0 / zoomed.imageScale)) < 1e-5);
    QTest::keyClick(image(), Qt::Key_Minus);
    // Compared with the scale from before the arrows, so this also shows that panning leaves the
    // scale alone.
    QCOMPARE(geometry().imageScale, static_cast<float>(zoomed.imageScale / 1.1L));
    QVERIFY(waitBurstDrawn());
  }

  void backAndForwardRedrawExactlyTheEarlierPictures() {
    QVERIFY(waitIdle(*form));
    // The history built here has three views: the start, the rectangle's zoom and the wheel's
    // zoom. The pixels of the first two are kept to compare with after going back.
    const QByteArray first = pixels(doc().view().mainImage);
    const imageGeometry start = geometry();
    QTest::mousePress(image(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseMove(image(), QPoint(100, 100));
    QTest::mouseRelease(image(), Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(waitIdle(*form));
    const QByteArray second = pixels(doc().view().mainImage);
    const imageGeometry zoomed = geometry();
    QVERIFY(second != first);
    wheel(QPoint(70, 70), 2);
    QVERIFY(waitBurstDrawn());

    QVERIFY(navigation().backItem->isEnabled());
    // Back and Forward are each tried with the keyboard on the window itself; Back is then also
    // tried through its menu item.
    QTest::keyClick(form.get(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY(waitIdle(*form));
    QCOMPARE(geometry().imageScale, zoomed.imageScale);
    QCOMPARE(pixels(doc().view().mainImage), second);
    navigation().backItem->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(geometry().imageScale, start.imageScale);
    // The rectangle had switched both settings off, so going back has to restore them along with
    // the geometry.
    QVERIFY(doc().view().autoResizeBox && form->autoCenterCheck->isChecked());
    QCOMPARE(pixels(doc().view().mainImage), first);
    // The start is the oldest entry: nothing is left to go back to.
    QVERIFY(!navigation().backItem->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Right, Qt::AltModifier);
    QVERIFY(waitIdle(*form));
    QCOMPARE(pixels(doc().view().mainImage), second);
    // Forward has reached the rectangle's view; the wheel's view still lies ahead.
    QVERIFY(navigation().forwardItem->isEnabled());
  }

  void theImageShrinksWithTheWindowAndFitsOnRequest() {
    const int side = geometry().imageWidth;
    const QSize large = form->size();
    form->resize(large.width() - 200, large.height() - 250);
    QVERIFY(waitIdle(*form));
    const int room =
        std::min(form->controlPanel->x(), form->statusPanels->y()) - form->panelFrameWidth;
    // Makes sure that the smaller window really leaves less room than the image had; otherwise the
    // test would pass without any shrinking.
    QVERIFY(room < side);
    QCOMPARE(int(geometry().imageWidth), room);
    QCOMPARE(doc().view().mainImage.width(), room);
    // Enlarging leaves the image as it is; View > Fit Image to Window grows it.
    form->resize(large);
    // The window system may apply the new size later, so this waits for it before checking that
    // the image did not grow.
    QTRY_COMPARE(form->size(), large);
    QCOMPARE(int(geometry().imageWidth), room);
    navigation().fitImageItem->trigger();
    // Worked out again, because the panels have moved with the enlarged window.
    const int grown =
        std::min(form->controlPanel->x(), form->statusPanels->y()) - form->panelFrameWidth;
    QCOMPARE(int(geometry().imageWidth), grown);
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc().view().mainImage.width(), grown);
    // No smaller than the size that keeps the control panel off the image.
    form->resize(50, 50);
    // Whether the window accepts 50 x 50 or stops at a larger minimum, the panel must begin to the
    // right of the image's frame.
    QVERIFY(form->controlPanel->x() >= form->imagePanel->width());
  }

  // A load over the limit starts no exact draw: a draft stands in for the file until F5
  // draws the exact picture; the status says so, whole where the window has room.
  void aLoadOverTheDrawLimitShowsADraftUntilTheRedraw() {
    QTemporaryDir dir;
    const QString path = dir.filePath("big.cfg");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The point count is what puts the file over the limit. It names a width alone, and the
    // picture is expected to be 200 x 200, so the height follows the width.
    f.write("[Name]\nprocedureIndex=2\n[Display]\npoints=9000000\n[Size&Position]\n"
            "imageWidth=200\n");
    // Closing writes out what is still buffered, so the load reads the whole file.
    f.close();
    form->readConfiguration(path);
    QVERIFY(!form->drawController().busy());
    // The load takes auto redraw out of force; the draft below therefore comes without an exact
    // draw being started.
    QVERIFY(!doc().view().autoRedrawInForce);
    QCOMPARE(image()->picture().size(), QSize(200, 200));
    QVERIFY(QTest::qWaitFor([&] { return form->showsStandInDraft(); }, 10000));
    QVERIFY(!form->drawController().busy());
    auto drawnCells = [&] {
      const QImage picture = image()->picture();
      int cells = 0;
      // Counts the pixels that differ from the frame's colour. An empty picture would give few or
      // none; the draft must fill more than 1000 of its 40000.
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          cells += picture.pixelColor(x, y) != form->imagePanel->color();
      return cells;
    };
    QVERIFY(drawnCells() > 1000);
    QCOMPARE(panelText(*form, 1), QString(draftOverLimit));
    QVERIFY(form->statusPanels->panelTextFits(1));
    QVERIFY(form->statusPanels->panelTextFits(0));
    // New colours draw it again: the stand-in stays, and then shows them.
    const QImage firstColours = image()->picture().copy();
    form->densityCheck->setChecked(true);
    // Checked at once: the old draft has to stay until the recoloured one is ready, without a gap
    // in between.
    QVERIFY(form->showsStandInDraft());
    QVERIFY(QTest::qWaitFor(
        [&] { return form->showsStandInDraft() && image()->picture() != firstColours; }, 10000));
    QCOMPARE(panelText(*form, 1), QString(draftOverLimit));
    // The exact picture replaces it.
    form->redrawItem->trigger();
    QVERIFY(waitIdle(*form));
    QVERIFY(!form->showsDraft());
    // The expected image wraps the document's buffer without copying it, using that buffer's own
    // stride. Both sides are in the same format, so the comparison is pixel by pixel.
    QCOMPARE(image()->picture().convertToFormat(QImage::Format_RGB888),
             QImage(doc().view().mainImage.bits(), 200, 200,
                    static_cast<qsizetype>(doc().view().mainImage.stride()),
                    QImage::Format_RGB888));
    // A draft never outlives the picture it stood in for.
    form->readConfiguration(path);
    // Chosen right after the load, while the draft for the file may still be under way.
    form->onEquationChosen(procedureIndexOf("Chip1"));
    // Time for a late draft to arrive; a check made straight away could pass before it did.
    QTest::qWait(400);
    QVERIFY(!form->showsStandInDraft());
  }
};

QTEST_MAIN(TestImageNavigation)
#include "test_image_navigation.moc"
