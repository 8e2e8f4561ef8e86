// The window on a screen of device pixel ratio 2 (QT_SCALE_FACTOR=2): the picture is drawn
// one image pixel per device pixel, gestures are read in image pixels, and the window fits
// the screen.
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "window/file_places.h"
#include "window/image_navigation.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

class TestDevicePixels : public QObject {
  Q_OBJECT

  PrivateHome home;

private slots:
  void initTestCase() { QVERIFY(home.enter()); }
  void cleanupTestCase() { home.leave(); }

  void thePictureTakesOneDevicePixelPerImagePixel() {
    auto form = startWindow();
    QVERIFY(form);
    QCOMPARE(form->imageView->devicePixelRatioF(), 2.0);
    const Document &doc = form->document();
    QCOMPARE(int(doc.view().geometry.imageWidth), 2 * form->imageView->width());
    QCOMPARE(int(doc.view().geometry.imageHeight), 2 * form->imageView->height());
    // What the widget paints, in device pixels, is the picture itself.
    QImage shown = form->imageView->grab().toImage().convertToFormat(QImage::Format_RGB888);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown.size(), QSize(doc.view().mainImage.width(), doc.view().mainImage.height()));
    const QImage picture(
        doc.view().mainImage.bits(), doc.view().mainImage.width(), doc.view().mainImage.height(),
        static_cast<qsizetype>(doc.view().mainImage.stride()), QImage::Format_RGB888);
    QCOMPARE(shown, picture);
    // The frame and the status bar stay on the screen.
    QVERIFY(form->screen()->availableGeometry().contains(form->frameGeometry()));
  }

  void gesturesAreReadInImagePixels() {
    auto form = startWindow();
    QVERIFY(form);
    QTest::mousePress(form->imageView, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(form->imageView, QPoint(60, 40));
    QCOMPARE(form->imageNavigation->focusRect(), QRect(QPoint(20, 20), QPoint(120, 80)));
    QTest::mouseRelease(form->imageView, Qt::LeftButton, {}, QPoint(60, 40));
    QVERIFY(waitIdle(*form));
  }
};

QTEST_MAIN(TestDevicePixels)
#include "test_device_pixels.moc"
