// The window at the screen's pixels per inch: its design at 120 pixels per inch scaled, its
// colours, the Options dialog's place, and the animate glyph chosen for the resolution. Run at 96
// and at 144 pixels per inch.
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include "widgets/design_scale.h"
#include "window/options_dialog.h"
#include "window/parameter_frame.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

class TestWindowScaling : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  int ppi = 0;
  int scaled(int v) const { return mulDiv(v, ppi, 120); }

private slots:
  void initTestCase() {
    ppi = screenPixelsPerInch();
    qInfo("screen at %d pixels per inch", ppi);
    form = startWindow();
    QVERIFY(form);
  }
  void cleanupTestCase() { form.reset(); }

  void theImageAndThePreviewAreScaled() {
    // Scaled, and shrunk to the room beside the panel where the screen is too small for it.
    const int room =
        std::min(form->controlPanel->x(), form->statusPanels->y()) - form->panelFrameWidth;
    const int side = std::min(scaled(400), room);
    QCOMPARE(form->imageView->size(), QSize(side, side));
    QCOMPARE(int(form->document().view().geometry.imageWidth), side);
    QCOMPARE(int(form->previewSize), scaled(160));
    QCOMPARE(form->graphView->size(), QSize(scaled(280), scaled(100)));
    QCOMPARE(form->font().pixelSize(), scaled(13));
    // The histogram graph's picture takes the scaled size.
    QCOMPARE(form->document().view().graphImage.width(), scaled(280));
  }

  void theFrameIsScaledWithItsEdits() {
    QCOMPARE(form->currentFrame->width(), scaled(226));
    QCOMPARE(form->parameterEdits[5]->width(), scaled(112));
    QCOMPARE(form->parameterEdits[0]->width(), scaled(160));
    QCOMPARE(int(form->parameterEdits[0]->ButtonWidth()), 20 * ppi / 120);
    QCOMPARE(int(form->colorCyclesEdit->ButtonWidth()), 20 * ppi / 120);
    QCOMPARE(form->currentFrame->y(),
             form->previewRangeBar->y() + form->previewRangeBar->height() + 20);
  }

  // The workspace colour lies behind the image only; the controls keep the system's colours.
  void theWorkspaceColourStaysBehindTheControls() {
    const QColor face = QApplication::palette().color(QPalette::Window);
    const QColor workspace(171, 171, 171);
    QVERIFY(face != workspace);
    QWidget *client = form->centralWidget();
    const QImage picture = client->grab().toImage();
    const QPoint belowImage = form->imagePanel->geometry().bottomLeft() + QPoint(4, 4);
    QCOMPARE(picture.pixelColor(belowImage), workspace);
    for (QWidget *w : {form->parametersPage, form->displayPage, form->palettePage,
                       static_cast<QWidget *>(form->statusPanels)})
      QCOMPARE(w->palette().color(QPalette::Window), face);
    QCOMPARE(form->controlPanel->color(), face);
    QCOMPARE(form->joyButtonsPanel->color(), face);
  }

  void theOptionsDialogOpensOnTheScreenWithoutBlocking() {
    form->move(0, 0);
    form->optionsItem->trigger();
    QVERIFY(form->optionsDialog->isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(screen.contains(form->optionsDialog->frameGeometry()));
    form->optionsDialog->okButton->click();
    QVERIFY(!form->optionsDialog->isVisible());
  }

  void theAnimateGlyphFitsTheResolution() {
    QVERIFY(!form->animateButton->isHidden());
    const QIcon icon = form->animateButton->icon();
    QVERIFY(!icon.isNull());
    const QSize glyph = icon.availableSizes().value(0);
    if (ppi == 120)
      QCOMPARE(glyph, QSize(52, 52));
    else if (ppi == 96)
      QCOMPARE(glyph, QSize(42, 42));
    else
      QCOMPARE(glyph, form->animateButton->size());
    if (ppi != 120 && ppi != 96) {
      // The rescaled glyph keeps a white frame around the stretched picture.
      const QImage image = icon.pixmap(glyph).toImage();
      QCOMPARE(image.pixelColor(0, 0), QColor(Qt::white));
      QCOMPARE(image.pixelColor(glyph.width() - 1, glyph.height() - 1), QColor(Qt::white));
    }
  }
};

QTEST_MAIN(TestWindowScaling)
#include "test_window_scaling.moc"
