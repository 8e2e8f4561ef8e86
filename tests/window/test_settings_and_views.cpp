// The settings file through the real window (a round trip of every window key,
// saveSettings=False, the user's folders when the program's folder is not writable), the
// Options switches, and the view modes with their keys.
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "widgets/delayed_edit.h"
#include "window/about_box.h"
#include "window/file_places.h"
#include "window/options_dialog.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

// A file that can't be opened gives the same empty array as an empty file, so the contains()
// checks below fail on it. It is opened without the Text flag, which keeps the "\r\n" line ends
// that closingInAViewModeSavesTheNormalWindow looks for.
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Looked up during static initialisation, before the application object exists. The one index
// serves both equationItems and the document's currentIndex.
const int latoocarfian = procedureIndexOf("original1");

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() before each test.
// Every test therefore starts with an empty program folder, while the XDG folders under home are
// shared by the whole class. A test whose settings land there has to remove them again.
class TestSettingsAndViews : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  // The current test's own folder. A test may point setProgramFolder elsewhere without restoring
  // it, since the next init() sets it anew.
  QString program;

private slots:
  void initTestCase() {
    QVERIFY(home.isValid());
    // Nothing of the machine's own configuration is read or written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
    // The pictures folder as xdg-user-dirs records it.
    QVERIFY(QDir().mkpath(home.filePath("config")));
    // QStandardPaths looks for this file in the folder that XDG_CONFIG_HOME names, so it has to
    // lie in the same "config" folder.
    QFile userDirs(home.filePath("config/user-dirs.dirs"));
    QVERIFY(userDirs.open(QIODevice::WriteOnly));
    userDirs.write("XDG_PICTURES_DIR=\"" + QFile::encodeName(home.filePath("pictures-folder")) +
                   "\"\n");
    // Closing flushes the line to disk, where the later lookups of the pictures folder read it.
    userDirs.close();
  }
  void init() {
    // Counts the calls across tests: the first test gets "program1", the second "program2", so no
    // Kaleidra.ini carries over.
    static int run = 0;
    program = home.filePath(QStringLiteral("program%1").arg(++run));
    QVERIFY(QDir().mkpath(program));
    // startWindow() puts in its own temporary folder only while the program folder is still the
    // executable's, so the one set here stays in force.
    setProgramFolder(program);
  }
  // Runs while home still exists, so the program folder never names a path inside a deleted
  // directory.
  void cleanupTestCase() { setProgramFolder(QString()); }

  // Three windows run one after the other on one settings file. Each block destroys its window
  // before the next one starts, so state can pass between them only through the file.
  void theWindowComesBackAsItWasLeft() {
    const QString settings = QDir(program).filePath("Kaleidra.ini");
    {
      auto form = startWindow();
      QVERIFY(form);
      form->equationItems[latoocarfian]->trigger();
      QVERIFY(waitIdle(*form));
      form->controlTabs->setCurrentWidget(form->palettePage);
      form->resize(720, 700); // within the test screen, frame included
      form->saveFolder = home.filePath("pictures");
      form->optionsDialog->autoDrawLimitEdit->setText("123456");
      form->optionsDialog->doNotRotateCheck->setChecked(true);
      form->optionsDialog->paletteDialogsOffCheck->setChecked(true);
      form->optionsDialog->saveSettingsCheck->setChecked(true);
      // The default is checked first because only a change away from it proves that the key is
      // stored; a value equal to the default would come back even if the key were ignored.
      QVERIFY(form->optionsDialog->draftPicturesCheck->isChecked()); // on by default
      form->optionsDialog->draftPicturesCheck->setChecked(false);
      // The check boxes act on the document at once, without the dialog's OK button.
      QVERIFY(form->document().view().options.saveSettings &&
              form->document().view().options.noPaletteDialogs);
      QVERIFY(!form->document().view().options.draftPictures);
      form->close();
    }
    QVERIFY(QFile::exists(settings));
    {
      auto form = startWindow();
      QVERIFY(form);
      const Document &doc = form->document();
      QCOMPARE(doc.view().currentIndex, latoocarfian);
      QVERIFY(form->equationItems[latoocarfian]->isChecked());
      QCOMPARE(form->controlTabs->currentWidget(), form->palettePage);
      QCOMPARE(form->size(), QSize(720, 700));
      QCOMPARE(form->saveFolder, home.filePath("pictures"));
      QCOMPARE(form->optionsDialog->autoDrawLimitEdit->text(), QString("123456"));
      QVERIFY(form->optionsDialog->doNotRotateCheck->isChecked());
      QVERIFY(form->optionsDialog->paletteDialogsOffCheck->isChecked());
      QVERIFY(form->optionsDialog->saveSettingsCheck->isChecked());
      QVERIFY(!form->optionsDialog->draftPicturesCheck->isChecked());
      QVERIFY(doc.view().options.doNotRotate && doc.view().options.noPaletteDialogs &&
              !doc.view().options.draftPictures);

      // Unchecked: closing writes saveSettings=False alone.
      form->controlTabs->setCurrentWidget(form->displayPage);
      form->optionsDialog->saveSettingsCheck->setChecked(false);
      // Read after the tab was switched to displayPage but before closing, so it still holds the
      // palette tab. A close that wrote every key would change the tab too and fail the comparison
      // of the whole file.
      const QByteArray before = readFile(settings);
      form->close();
      QByteArray expected = before;
      expected.replace("saveSettings=True", "saveSettings=False");
      QCOMPARE(readFile(settings), expected);
    }
    {
      auto form = startWindow();
      QVERIFY(form);
      // The state of the last run that saved, the box as the last run left it.
      QCOMPARE(form->controlTabs->currentWidget(), form->palettePage);
      QVERIFY(!form->optionsDialog->saveSettingsCheck->isChecked());
    }
  }

  void aMaximizedWindowKeepsItsNormalBounds() {
    {
      auto form = startWindow();
      QVERIFY(form);
      form->setGeometry(40, 50, 820, 610);
      const QRect normal = form->geometry();
      form->showMaximized();
      // The window system may apply the maximized state later, so the test waits for it before
      // closing.
      QVERIFY(QTest::qWaitFor([&] { return form->isMaximized(); }));
      form->optionsDialog->saveSettingsCheck->setChecked(true);
      form->close();
      QCOMPARE(form->normalRect, normal);
    }
    const QByteArray text = readFile(QDir(program).filePath("Kaleidra.ini"));
    QVERIFY(text.contains("maximized=True"));
    QVERIFY(text.contains("normalLeft=40"));
    // The right edge is stored as left plus width, 40 + 820 = 860; QRect::right() would give 859.
    QVERIFY(text.contains("normalRight=860"));
    auto form = startWindow();
    QVERIFY(form);
    QVERIFY(form->isMaximized());
    QCOMPARE(form->normalRect, QRect(40, 50, 820, 610));
  }

  void anInstalledProgramNeverWritesBesideItself() {
    // A writable bin folder with a share/kaleidra beside it, as root's /usr/bin.
    QVERIFY(QDir().mkpath(home.filePath("prefix/bin")));
    QVERIFY(QDir().mkpath(home.filePath("prefix/share/kaleidra")));
    setProgramFolder(home.filePath("prefix/bin"));
    QVERIFY(isInstalledProgramFolder(home.filePath("prefix/bin")));
    // Asked for only after setProgramFolder, because the answer depends on the folder in force at
    // the time of the call.
    const filePlaces places = programFilePlaces();
    QVERIFY(!places.besideProgram);
    QCOMPARE(places.settingsFile, home.filePath("config/kaleidra/Kaleidra.ini"));
    QCOMPARE(places.paletteFolder, home.filePath("data/kaleidra/Kaleidra Palette Files"));
    // "pictures-folder" can come only from the user-dirs.dirs file written in initTestCase.
    QCOMPARE(places.imageFolder, home.filePath("pictures-folder/Kaleidra"));
    {
      auto form = startWindow();
      QVERIFY(form);
      form->optionsDialog->saveSettingsCheck->setChecked(true);
      form->close();
    }
    QVERIFY(QFileInfo::exists(places.settingsFile));
    QCOMPARE(QDir(home.filePath("prefix/bin")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList());
    // aProgramFolderThatCannotBeWrittenUsesTheUsersFolders uses this same path and would otherwise
    // start from these settings.
    QFile::remove(places.settingsFile);
  }

  void aProgramFolderThatCannotBeWrittenUsesTheUsersFolders() {
    // A path through a plain file is no writable folder, whoever runs the test.
    QFile blocker(QDir(program).filePath("not-a-folder"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder would have to lie inside a plain file, so creating it fails even for root, whom
    // permission bits would not stop.
    setProgramFolder(blocker.fileName() + "/bin");
    const filePlaces places = programFilePlaces();
    QVERIFY(!places.besideProgram);
    QCOMPARE(places.settingsFile, home.filePath("config/kaleidra/Kaleidra.ini"));
    QCOMPARE(places.imageFolder, home.filePath("pictures-folder/Kaleidra"));
    QCOMPARE(places.configurationFolder,
             home.filePath("data/kaleidra/Kaleidra Configuration Files"));
    QCOMPARE(MainWindow::DefaultImageFolder(), places.imageFolder);
    {
      auto form = startWindow();
      QVERIFY(form);
      form->controlTabs->setCurrentWidget(form->displayPage);
      form->optionsDialog->saveSettingsCheck->setChecked(true);
      form->close();
    }
    QVERIFY(readFile(places.settingsFile).contains("tabSheet=TabSheet2"));
    auto form = startWindow();
    QVERIFY(form);
    QCOMPARE(form->controlTabs->currentWidget(), form->displayPage);
    // The Options dialog's reset goes to the user's image folder.
    form->saveFolder = "/elsewhere";
    // click() works on a button whose dialog was never shown, and the new folder is in saveFolder
    // as soon as it returns.
    form->optionsDialog->resetImageFolderButton->click();
    QCOMPARE(form->saveFolder, places.imageFolder);
    form->close();
    // Removed only after the close: this window read saveSettings as on, so closing writes the
    // file once more.
    QFile::remove(places.settingsFile);
  }

  void closingInAViewModeSavesTheNormalWindow() {
    {
      auto form = startWindow();
      QVERIFY(form);
      form->optionsDialog->saveSettingsCheck->setChecked(true);
      // Side and geometry are noted before full screen changes them; the file must hold these
      // values although the window closes while still in the mode.
      const int side = form->document().view().geometry.imageWidth;
      const QRect normal = form->geometry();
      form->onFullScreenClicked();
      QVERIFY(waitIdle(*form));
      form->close();
      const QByteArray text = readFile(QDir(program).filePath("Kaleidra.ini"));
      // The line end is part of the search so that a shorter number can't match a longer one:
      // "imageWidth=40" alone would also be found in "imageWidth=400".
      QVERIFY(text.contains("imageWidth=" + QByteArray::number(side) + "\r\n"));
      // The search is case-sensitive, so "width=" does not match inside "imageWidth=".
      QVERIFY(text.contains("width=" + QByteArray::number(normal.width()) + "\r\n"));
    }
  }

  void aSettingsFileThatCannotBeWrittenIsReportedAndTheProgramCloses() {
    // A folder where the file should be: the write fails whoever runs the test.
    QVERIFY(QDir(program).mkdir("Kaleidra.ini"));
    auto form = startWindow();
    QVERIFY(form);
    form->optionsDialog->saveSettingsCheck->setChecked(true);
    // Has to exist before close(), since its 5 ms timer is what answers a modal box that opens
    // during the call.
    MessageBoxCatcher catcher;
    form->close();
    QTRY_COMPARE(catcher.texts.size(), 1);
    QVERIFY(catcher.texts.first().contains("Unable to write to " +
                                           QDir(program).filePath("Kaleidra.ini")));
    QVERIFY(!form->isVisible());
  }

  void simpleViewKeepsTheWindowSquareAndEscRestoresIt() {
    auto form = startWindow();
    QVERIFY(form);
    const QRect normal = form->geometry();
    form->onSimpleViewClicked();
    QCOMPARE(form->viewMode, MainWindow::ViewMode::simple);
    QVERIFY(!form->menuBar()->isVisible());
    QVERIFY(!form->statusPanels->isVisible());
    QVERIFY(!form->controlPanel->isVisible());
    QCOMPARE(form->size(), form->imageView->size());
    form->resize(500, 300);
    // The longer side wins: 500 x 300 becomes 500 x 500, not 300 x 300. The correction may come
    // after resize() returns, hence the retrying comparison.
    QTRY_COMPARE(form->size(), QSize(500, 500));
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->document().view().geometry.imageWidth, 500);
    QCOMPARE(form->document().view().geometry.imageHeight, 500);
    QCOMPARE(form->imageView->size(), QSize(500, 500));

    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCOMPARE(form->viewMode, MainWindow::ViewMode::normal);
    QVERIFY(form->menuBar()->isVisible());
    QVERIFY(form->statusPanels->isVisible());
    QVERIFY(form->controlPanel->isVisible());
    // Compares position and size, so the 500 x 500 of simple view must leave no trace.
    QCOMPARE(form->geometry(), normal);
    QVERIFY(waitIdle(*form));
  }

  void fullScreenTakesTheScreensSizeAndGivesTheImageBack() {
    auto form = startWindow();
    QVERIFY(form);
    Document &doc = form->document();
    const int side = doc.view().geometry.imageWidth;
    const QSize screen = form->screen()->geometry().size();
    form->onFullScreenClicked();
    QCOMPARE(form->viewMode, MainWindow::ViewMode::fullScreen);
    QCOMPARE(int(doc.view().geometry.imageWidth), screen.width());
    QCOMPARE(int(doc.view().geometry.imageHeight), screen.height());
    // drewSinceIdle() only tells that the window is not idle now, so it must be asked before
    // waitIdle(), which would make it false.
    QVERIFY(drewSinceIdle(*form)); // auto redraw and auto resize: drawn at the screen's size
    QVERIFY(waitIdle(*form));
    QCOMPARE(doc.view().mainImage.width(), screen.width());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCOMPARE(int(doc.view().geometry.imageWidth), side);
    QVERIFY(waitIdle(*form));

    // Without auto resize the picture is kept, centred on the background.
    doc.setAutoResizeBox(false);
    // The setting was changed directly in the document, so the window has to be brought into line
    // with it.
    form->syncFromDocument();
    const std::uint32_t middle = doc.view().mainImage.pixel(side / 2, side / 2);
    form->onFullScreenClicked();
    QVERIFY(!drewSinceIdle(*form));
    // The old middle is shifted by the margin on each axis. With a side of 400 on a screen 1024
    // wide the margin is 312, and the middle moves from 200 to 512.
    QCOMPARE(doc.view().mainImage.pixel((screen.width() - side) / 2 + side / 2,
                                        (screen.height() - side) / 2 + side / 2),
             middle);
    QCOMPARE(doc.view().mainImage.pixel(0, 0), doc.view().coloring.palette->paletteBackground.rgb);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCOMPARE(doc.view().mainImage.pixel(side / 2, side / 2), middle);
  }

  void theModeKeysActOnlyInAMode() {
    auto form = startWindow();
    QVERIFY(form);
    int saveDialogs = 0;
    // Stands in for the real file dialog, which would wait for a user, and counts only the
    // requests to save an image.
    form->chooseFile = [&](const FileDialogRequest &request) {
      if (request.title == "Save Image As") ++saveDialogs;
      return QString();
    };
    for (int key : {Qt::Key_R, Qt::Key_A, Qt::Key_S}) QTest::keyClick(form.get(), key);
    QVERIFY(!drewSinceIdle(*form));
    QVERIFY(!form->animateTimer->isActive());
    QCOMPARE(saveDialogs, 0);

    form->onSimpleViewClicked();
    QVERIFY(waitIdle(*form));
    QTest::keyClick(form.get(), Qt::Key_R);
    QVERIFY(drewSinceIdle(*form));
    // R asks for a draw and leaves auto resize switched on.
    QVERIFY(form->document().view().autoResize);
    QVERIFY(waitIdle(*form));
    QTest::keyClick(form.get(), Qt::Key_S);
    QCOMPARE(saveDialogs, 1);
    QTest::keyClick(form.get(), Qt::Key_A);
    QVERIFY(form->animateTimer->isActive());
    QVERIFY(form->animateItem->isChecked());
    QTest::keyClick(form.get(), Qt::Key_A);
    QVERIFY(!form->animateTimer->isActive());
    // The second A stops the animation and turns its direction round, so the next run would go
    // backwards; leaving the mode sets it to 1 again.
    QCOMPARE(form->document().view().animationDirection, -1);
    // With Alt held, the same key opens the About box instead of starting the animation.
    QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(form->aboutBox->isVisible());
    form->aboutBox->hide();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCOMPARE(form->viewMode, MainWindow::ViewMode::normal);
    QCOMPARE(form->document().view().animationDirection, 1);
  }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSettingsAndViews)
#include "test_settings_and_views.moc"
