// The window as a desktop program: its command line and the file it opens at start, the
// translator's place, F11, simple view on a small screen, the animate button's pressed
// look, and the work area in a dark theme.
#include <QCheckBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "widgets/panels.h"
#include "window/command_line.h"
#include "window/file_places.h"
#include "window/options_dialog.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

const int chip = procedureIndexOf("Chip1"), lorenzTwoLobe = procedureIndexOf("twolobe1");

// Draws asked for by a window from its construction on.
struct drawCounter {
  int started = 0;
  void watch(MainWindow &form) {
    QObject::connect(&form.drawController(), &DrawController::drawStarted,
                     [this](quint64) { ++started; });
  }
};

} // namespace

class TestWindowCitizen : public QObject {
  Q_OBJECT

  PrivateHome home;
  QString path(const QString &name) const { return home.filePath(name); }

private slots:
  void initTestCase() { QVERIFY(home.enter()); }
  void cleanupTestCase() { home.leave(); }
  void cleanup() { QFile::remove(path("Kaleidra.ini")); }

  void theCommandLineNamesOneFile() {
    QFile existing(path("picture.cfg"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    struct row {
      QStringList arguments;
      QString file, error;
    };
    const row rows[] = {
        {{"kaleidra"}, "", ""},
        {{"kaleidra", path("picture.cfg")}, QFileInfo(path("picture.cfg")).absoluteFilePath(), ""},
        // The window opens on these and says why it shows them not.
        {{"kaleidra", path("missing.cfg")}, QFileInfo(path("missing.cfg")).absoluteFilePath(), ""},
        {{"kaleidra", home.path()}, QFileInfo(home.path()).absoluteFilePath(), ""},
        {{"kaleidra", "a.cfg", "b.cfg"},
         "",
         "kaleidra: one file at most, not 2\nTry 'kaleidra --help'."},
        {{"kaleidra", "--frames"},
         "",
         "kaleidra: Unknown option 'frames'.\nTry 'kaleidra --help'."},
    };
    for (const row &r : rows) {
      const commandLine line = readCommandLine(r.arguments);
      QCOMPARE(line.file, r.file);
      QCOMPARE(line.error, r.error);
    }
  }

  // The settings file names Chip; the file of the command line wins, and it is the one
  // draw of the start.
  void theStartFileWinsOverTheSettingsAndIsDrawnOnce() {
    {
      auto form = startWindow();
      QVERIFY(form);
      form->onEquationChosen(lorenzTwoLobe);
      QVERIFY(waitIdle(*form));
      form->setParameterText(4, "12");
      QVERIFY(waitIdle(*form));
      form->writeConfiguration(path("lorenz.cfg"));
      form->onEquationChosen(chip);
      QVERIFY(waitIdle(*form));
      form->optionsDialog->saveSettingsCheck->setChecked(true);
      form->close();
    }
    QVERIFY(QFile::exists(path("Kaleidra.ini")));
    MainWindow form;
    drawCounter draws;
    draws.watch(form);
    form.startFile = path("lorenz.cfg");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(QTest::qWaitFor([&] { return !form.firstActivation; }, 5000));
    QVERIFY(waitIdle(form));
    QCOMPARE(form.document().view().currentIndex, lorenzTwoLobe);
    QCOMPARE(form.parameterText(4), QString("12"));
    QVERIFY(form.equationItems[lorenzTwoLobe]->isChecked());
    QCOMPARE(draws.started, 1);
    QCOMPARE(panelText(form, 1), QString("lorenz.cfg"));
  }

  // A file that cannot be read leaves the equation the settings gave, drawn, and says so.
  void anUnreadableStartFileFallsBackToTheSettingsEquation() {
    {
      auto form = startWindow();
      QVERIFY(form);
      form->onEquationChosen(chip);
      QVERIFY(waitIdle(*form));
      form->optionsDialog->saveSettingsCheck->setChecked(true);
      form->close();
    }
    QFile png(path("plain.png"));
    QVERIFY(png.open(QIODevice::WriteOnly));
    png.write("\x89PNG\r\n\x1a\n", 8); // a PNG signature and nothing Kaleidra wrote
    png.close();
    MainWindow form;
    drawCounter draws;
    draws.watch(form);
    form.startFile = path("plain.png");
    form.show();
    QVERIFY(QTest::qWaitFor([&] { return !form.firstActivation; }, 5000));
    QVERIFY(waitIdle(form));
    QCOMPARE(form.document().view().currentIndex, chip);
    QVERIFY(form.currentFrame);
    QCOMPARE(draws.started, 1);
    QCOMPARE(panelText(form, 1), QString("Unable to read file."));
    auto *box = form.findChild<QMessageBox *>("unopenedFileBox");
    QVERIFY(box && box->isVisible());
    QVERIFY(box->informativeText().startsWith("A picture that carries no Kaleidra configuration"));
  }

  // `kaleidra MISSING` opens the window, draws what it would draw without a file and says
  // why in the status bar and in a message box that does not hold the window up.
  void aMissingStartFileOpensTheWindowAndSaysWhy() {
    MainWindow form;
    form.startFile = path("missing.cfg");
    form.show();
    QVERIFY(QTest::qWaitFor([&] { return !form.firstActivation; }, 5000));
    QVERIFY(waitIdle(form));
    QVERIFY(form.currentFrame);
    QCOMPARE(panelText(form, 1), QString("Unable to read file."));
    auto *box = form.findChild<QMessageBox *>("unopenedFileBox");
    QVERIFY(box && box->isVisible());
    QCOMPARE(box->text(), QString("missing.cfg could not be opened."));
    QVERIFY(box->informativeText().startsWith("No such file or directory."));
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == box);
    box->accept();
  }

  void f11TogglesFullScreen() {
    auto form = startWindow();
    QVERIFY(form);
    const QRect normal = form->geometry();
    QTest::keyClick(form.get(), Qt::Key_F11);
    QCOMPARE(form->viewMode, MainWindow::ViewMode::fullScreen);
    QVERIFY(!form->menuBar()->isVisible());
    QTest::keyClick(form.get(), Qt::Key_F11);
    QCOMPARE(form->viewMode, MainWindow::ViewMode::normal);
    QCOMPARE(form->geometry(), normal);
    // From simple view it goes to full screen.
    form->onSimpleViewClicked();
    QTest::keyClick(form.get(), Qt::Key_F11);
    QCOMPARE(form->viewMode, MainWindow::ViewMode::fullScreen);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCOMPARE(form->viewMode, MainWindow::ViewMode::normal);
    QVERIFY(waitIdle(*form));
  }

  // An image taller than the room below the window's top: simple view moves the window
  // up and makes it smaller so that it stays on the screen, frame and all.
  void simpleViewFitsTheScreen() {
    auto form = startWindow();
    QVERIFY(form);
    const QRect room = form->screen()->availableGeometry();
    form->document().setImageSize(room.height(), room.height());
    form->syncFromDocument();
    form->move(room.left() + 20, room.top() + room.height() / 3);
    form->onSimpleViewClicked();
    QTRY_VERIFY(room.contains(form->frameGeometry()));
    QTRY_COMPARE(form->size().width(), form->size().height());
    QVERIFY(waitIdle(*form));
    QCOMPARE(int(form->document().view().geometry.imageWidth), form->width());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QVERIFY(waitIdle(*form));
  }

  void theAnimateButtonLooksPressedWhileItRuns() {
    auto form = startWindow();
    QVERIFY(form);
    QToolButton *button = form->animateButton;
    const QImage released = button->grab().toImage();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(form->animateTimer->isActive());
    QVERIFY(button->isChecked());
    const QImage pressed = button->grab().toImage();
    QVERIFY(pressed != released);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QVERIFY(!form->animateTimer->isActive());
    QVERIFY(!button->isChecked());
    QCOMPARE(button->grab().toImage(), released);
    QVERIFY(waitIdle(*form));
  }

  // The classic grey in a light theme; a dark theme's own shade, dark, in a dark one.
  void theWorkAreaFollowsADarkPalette() {
    auto form = startWindow();
    QVERIFY(form);
    QWidget *client = form->centralWidget();
    // Below the image, left of the control panel.
    const QPoint spot(form->controlPanel->x() - 4, form->statusPanels->y() - 4);
    QVERIFY(!form->imagePanel->geometry().contains(spot));
    auto colourAt = [&] { return client->grab().toImage().pixelColor(spot); };
    QCOMPARE(colourAt(), QColor(171, 171, 171));
    const QPalette light = form->palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    form->setPalette(dark);
    const QColor shade = colourAt();
    form->setPalette(light);
    QVERIFY(shade.lightness() < 64);
    QCOMPARE(colourAt(), QColor(171, 171, 171));
  }
};

QTEST_MAIN(TestWindowCitizen)
#include "test_window_citizen.moc"
