// File > Save Image As...: the file's form follows its extension, the status text, the
// folder the next save opens in, cancelling, and a file that cannot be written.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "widgets/delayed_edit.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

// Saves the picture of a real main window through its menu item and compares the file with the
// window's own image, pixel by pixel. answer() stands in for the file dialog: it installs a
// callback that returns a fixed path and records the request, so it must come before the trigger.
// The tests then look at the file, the status panel, the save folder and the recorded requests. A
// file that cannot be opened reads as an empty array, so the check of its first bytes fails.
QByteArray head(const QString &path, int n) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The file's pixels are the window's picture.
bool holdsPicture(const QString &path, const RgbImage &mainImage) {
  // An unreadable file gives a null image of width 0, which fails the size check. Converting to
  // RGB888 brings bitmaps and PNGs alike to three bytes a pixel, as the comparison expects.
  const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB888);
  if (saved.width() != static_cast<int>(mainImage.width()) ||
      saved.height() != static_cast<int>(mainImage.height()))
    return false;
  // Rows are compared one at a time because QImage pads its lines to four bytes and mainImage has
  // its own stride. At a width of 101, 303 bytes count and the 304th is padding.
  for (int y = 0; y < saved.height(); ++y)
    if (std::memcmp(saved.constScanLine(y), mainImage.bits() + y * mainImage.stride(),
                    3 * mainImage.width()) != 0)
      return false;
  return true;
}

} // namespace

class TestImageSaving : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  // One folder serves the whole run, as QtTest calls the slots on a single object. Files from
  // earlier tests stay in it, so a test that needs an empty folder makes its own.
  QTemporaryDir dir;
  QList<FileDialogRequest> requests;

  // The dialog answers with `answer` (empty: cancelled) and keeps what it was asked.
  void answer(const QString &path) {
    form->chooseFile = [this, path](const FileDialogRequest &r) {
      requests.append(r);
      return path;
    };
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    requests.clear();
  }
  void cleanup() { form.reset(); }

  void theExtensionDecidesTheForm_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("png") << "orbit.png" << QByteArray("\x89PNG", 4);
    QTest::newRow("bmp") << "orbit.bmp" << QByteArray("BM");
    QTest::newRow("PNG in capitals is a bitmap") << "orbit.PNG" << QByteArray("BM");
    QTest::newRow("any other extension is a bitmap") << "orbit.jpg" << QByteArray("BM");
  }
  void theExtensionDecidesTheForm() {
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    const QString path = dir.filePath(name);
    answer(path);
    form->saveImageItem->trigger();
    QCOMPARE(head(path, magic.size()), magic);
    QVERIFY(holdsPicture(path, form->document().view().mainImage));
    QCOMPARE(panelText(*form, 1), "Saved as " + name + ".");
    QCOMPARE(form->saveFolder, QFileInfo(path).absolutePath());
    // overrideCursor() is null when no override is left, so a busy cursor that was not restored
    // would show here.
    QVERIFY(!QApplication::overrideCursor());

    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].kind, FileDialogRequest::Kind::save);
    QCOMPARE(requests[0].title, "Save Image As");
    QCOMPARE(requests[0].defaultSuffix, "png");
    QVERIFY(requests[0].filter.startsWith("Portable Network Graphics (*.png)"));
  }

  void cancellingChangesNothing() {
    const QString folder = dir.filePath("cancel");
    QVERIFY(QDir().mkdir(folder));
    form->saveFolder = folder;
    const QString status = panelText(*form, 1);
    answer(QString());
    form->saveImageItem->trigger();
    QCOMPARE(panelText(*form, 1), status);
    QCOMPARE(form->saveFolder, folder);
    QVERIFY(QDir(folder).isEmpty());
  }

  void theNextSaveOpensWhereTheLastWent() {
    const QString other = dir.filePath("other");
    QVERIFY(QDir().mkdir(other));
    answer(other + "/a.png");
    form->saveImageItem->trigger();
    answer(other + "/b.png");
    form->saveImageItem->trigger();
    QCOMPARE(requests[1].folder, other);

    // A folder that has gone: the default folder, created when missing.
    QVERIFY(QDir(other).removeRecursively());
    const QString fallback = MainWindow::DefaultImageFolder();
    QDir().rmdir(fallback); // when empty, so that its creation shows
    // True if rmdir() left the folder standing, for example because it holds pictures; the last
    // line then leaves it alone.
    const bool existed = QFileInfo(fallback).isDir();
    // Cancelling keeps the test from writing into the real default folder. The fallback still
    // becomes saveFolder, although no file was chosen.
    answer(QString());
    form->saveImageItem->trigger();
    QCOMPARE(requests[2].folder, fallback);
    QCOMPARE(form->saveFolder, fallback);
    QVERIFY(QFileInfo(fallback).isDir());
    if (!existed) QDir().rmdir(fallback);
  }

  // The picture being saved is the one shown, while a new one is being drawn.
  void aSaveDuringADrawWritesTheShownPicture() {
    form->autoRedrawCheck->setChecked(false);
    // So many points keep the draw running until the save is done, which busy() confirms
    // afterwards. Had the draw ended first, the picture check would prove nothing about saving
    // during a draw.
    form->pointsEdit->setText("50000000");
    form->redrawButton->click();
    const QString path = dir.filePath("during.png");
    answer(path);
    form->saveImageItem->trigger();
    QVERIFY(form->drawController().busy());
    QVERIFY(holdsPicture(path, form->document().view().mainImage));
    form->abortButton->click();
    QVERIFY(waitIdle(*form));
  }

  // A saved PNG carries its configuration: loading it draws the same picture again.
  void aSavedPictureLoadsBackAsTheSamePicture() {
    form->equationItems[procedureIndexOf("twolobe1")]
        ->trigger(); // a spatial flow: its view is fitted by the draw
    QVERIFY(waitIdle(*form));
    const QString path = dir.filePath("lorenz.png");
    answer(path);
    form->saveImageItem->trigger();
    // Another equation replaces the picture first, and the check below confirms that it differs,
    // so the later match must come from the load.
    form->equationItems[procedureIndexOf("Chip1")]->trigger();
    QVERIFY(waitIdle(*form));
    QVERIFY(!holdsPicture(path, form->document().view().mainImage));

    answer(path);
    form->loadConfigurationItem->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->document().view().currentIndex, 7);
    QVERIFY(holdsPicture(path, form->document().view().mainImage));
    QVERIFY(requests.last().filter.contains("*.png"));
  }

  void aFileThatCannotBeWrittenIsReported() {
    form->saveFolder = dir.path();
    form->statusPanels->setPanelText(1, "before");
    const QString path = dir.filePath("missing/folder/orbit.png");
    answer(path);
    // Has to exist before the trigger, as the failure is reported while trigger() runs.
    MessageBoxCatcher boxes;
    form->saveImageItem->trigger();
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY2(boxes.texts[0].contains("orbit.png"), qPrintable(boxes.texts[0]));
    QCOMPARE(panelText(*form, 1), "before");
    QCOMPARE(form->saveFolder, dir.path());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!QFile::exists(path));
  }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code that moc makes for it is
// included below.
QTEST_MAIN(TestImageSaving)
#include "test_image_saving.moc"
