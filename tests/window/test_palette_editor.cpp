// The palette editor window on the real main window: shown from the applied palette, the
// grid's insert and delete (with and without the confirmation), the colour dialog, the cell
// editors' key filter, generate and the close prompt, load and save, the shipped palettes
// and apply, which re-colours the picture.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "render/draw_picture.h"
#include "window/options_dialog.h"
#include "window/palette_editor.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

// Works the palette editor by calling its press handlers, clicking its buttons and typing into a
// cell, then reads the result from the grid, the labels, the model and the document. init() builds
// a new window for each test and puts callbacks in place of the question box and the file dialog
// before the editor opens. The callbacks read answer and chosenPath when they run, so a test can
// change these between clicks. Item rows of the grid count from 0, while gridPressed() counts them
// from 1.
class TestPaletteEditor : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  PaletteEditor *editor = nullptr;
  QTemporaryDir dir;
  QStringList questions;
  // init() does not reset this, so the last value carries over to the next test. A test that
  // depends on the reply sets it first.
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  QString chosenPath;

  Document &doc() { return form->document(); }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    editor = form->paletteEditor;
    questions.clear();
    editor->ask = [this](const QString &text, QMessageBox::StandardButtons) {
      questions << text;
      return answer;
    };
    editor->chooseFile = [this](const FileDialogRequest &) { return chosenPath; };
    form->paletteEditorItem->trigger();
    QVERIFY(editor->isVisible());
  }
  void cleanup() {
    editor->paletteDialogsOff = true;
    form.reset();
  }

  void showingStartsFromTheAppliedPalette() {
    QCOMPARE(editor->grid->rowCount(), 7);
    QCOMPARE(editor->grid->item(1, 2)->text(), "FFFF00");
    QCOMPARE(editor->grid->item(1, 0)->text(), "2");
    QCOMPARE(editor->grid->item(0, 1)->background().color(), QColor(255, 0, 0));
    // Neighbouring rows span 256 colours, so seven rows give 6 * 256 = 1536. The two rows of the
    // save test give 256 in the same way.
    QCOMPARE(editor->colorCountLabel->text(), "1536 colors");
    QCOMPARE(editor->paletteNameLabel->text(), "current palette");
    QVERIFY(editor->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!editor->isModal());
    // The markers: one tick per row on the background.
    const QImage markers = editor->markerPicture;
    QCOMPARE(markers.pixelColor(0, 0), QColor(255, 0, 0));
    QCOMPARE(markers.pixelColor(markers.width() - 1, 0), QColor(255, 0, 0));
  }

  void rowsAreInsertedAndDeletedWithTheConfirmation() {
    // Row 2 here is item row 1, the yellow one. The new row goes in below it with the same colour,
    // which is why item row 2 then reads FFFF00, and the last row is renumbered to 8.
    editor->gridPressed(2, 0, Qt::LeftButton);
    QCOMPARE(editor->grid->rowCount(), 8);
    QCOMPARE(editor->grid->item(2, 2)->text(), "FFFF00");
    QCOMPARE(editor->grid->item(7, 0)->text(), "8");
    answer = QMessageBox::Cancel;
    editor->gridPressed(3, 0, Qt::RightButton);
    QCOMPARE(questions, QStringList{"Delete row 3?"});
    QCOMPARE(editor->grid->rowCount(), 8);
    answer = QMessageBox::Yes;
    editor->gridPressed(3, 0, Qt::RightButton);
    QCOMPARE(editor->grid->rowCount(), 7);
    // With the Options switch set, nothing is asked.
    form->optionsDialog->paletteDialogsOffCheck->setChecked(true);
    // The switch is stored in the document's options. With it set, the next press goes from 7 rows
    // to 6 without a question.
    QVERIFY(doc().view().options.noPaletteDialogs);
    questions.clear();
    editor->gridPressed(1, 0, Qt::RightButton);
    QCOMPARE(editor->grid->rowCount(), 6);
    QVERIFY(questions.isEmpty());
  }

  void theSwatchOpensTheColourDialog() {
    // Gives a colour only when the dialog starts from the cell's present red; with another start
    // colour it acts as cancelled and the checks below fail.
    editor->chooseColor = [](const QColor &initial) -> std::optional<QColor> {
      if (initial != QColor(255, 0, 0)) return std::nullopt;
      return QColor(0, 0, 255);
    };
    editor->gridPressed(1, 1, Qt::LeftButton);
    QCOMPARE(editor->grid->item(0, 2)->text(), "0000FF");
    QCOMPARE(editor->grid->item(0, 1)->background().color(), QColor(0, 0, 255));
    editor->chooseColor = [](const QColor &) -> std::optional<QColor> { return QColor(1, 2, 3); };
    editor->backgroundPressed(Qt::LeftButton);
    // Red sits in the lowest byte: 1 + 2 * 256 + 3 * 65536 = 0x030201, the reverse of the order in
    // the cell texts.
    QCOMPARE(editor->model.editBackground.rgb, 0x030201u);
  }

  void theColourCellTakesNoSeventhDigit() {
    editor->grid->setCurrentCell(0, 2);
    editor->grid->editItem(editor->grid->item(0, 2));
    QLineEdit *line = nullptr;
    for (QLineEdit *e : editor->grid->findChildren<QLineEdit *>())
      if (e->property("paletteColumn").toInt() == 2 && e->isVisible()) line = e;
    QVERIFY(line);
    // End drops a selection and puts the cursor last; typing over selected text would replace it
    // and not try a seventh digit.
    QTest::keyClick(line, Qt::Key_End);
    // A would be a seventh digit and g is no hex digit, so both are refused. Backspace then leaves
    // FF000, which has room for one more, and its lower case is kept.
    QTest::keyClicks(line, "Ag");
    QCOMPARE(line->text(), "FF0000");
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, "a");
    QCOMPARE(line->text(), "FF000a");
    // The model follows the typing while the cell editor is still open, with no Enter pressed.
    QCOMPARE(editor->model.grid[0].colorText, "FF000a");
  }

  void generateMakesThePaletteUnsavedAndClosingAsks() {
    editor->model.setPositionText(1, "7");
    editor->generateButton->click();
    QCOMPARE(editor->grid->item(6, 2)->text(), "FF0000");
    QCOMPARE(editor->paletteNameLabel->text(), "");
    answer = QMessageBox::Cancel;
    editor->closeButton->click();
    QCOMPARE(questions, QStringList{"Do you want to save this palette?"});
    QVERIFY(editor->isVisible());
    answer = QMessageBox::No;
    editor->closeButton->click();
    QVERIFY(!editor->isVisible());
  }

  void saveLoadAndApplyRecolourThePicture() {
    editor->model.grid = {{"000000", "0"}, {"FFFFFF", "1"}};
    editor->generateButton->click();
    chosenPath = dir.filePath("greys2.map");
    editor->saveButton->click();
    QCOMPARE(editor->paletteNameLabel->text(), "greys2");
    QVERIFY(QFile::exists(chosenPath));
    // Without this the two rows would still be in the grid, and the check after the load would
    // pass even if nothing was read.
    editor->restoreDefault();
    editor->loadButton->click();
    QCOMPARE(editor->grid->rowCount(), 2);
    QCOMPARE(editor->colorCountLabel->text(), "256 colors");
    editor->applyButton->click();
    QCOMPARE(doc().view().coloring.palette->paletteText, "000000, 0|FFFFFF, 1|000000");
    QCOMPARE(doc().view().stripImage.pixel(0, 0), 0u);
    QVERIFY(waitIdle(*form));
    // Re-colouring must give the same bytes as a complete draw of the same request. The wait comes
    // first so that no running draw changes mainImage during the comparison.
    const RgbImage expected = drawPicture(doc().makeRequest(), {}).picture.image;
    QCOMPARE(doc().view().mainImage.height(), expected.height());
    for (int y = 0; y < expected.height(); ++y)
      QVERIFY(std::equal(expected.row(y), expected.row(y) + 3 * expected.width(),
                         doc().view().mainImage.row(y)));
  }

  void theShippedPalettesAreOfferedInThePaletteFolder() {
    const QStringList names = PaletteEditor::shippedPaletteNames();
    QVERIFY(names.size() >= 10);
    for (const char *name : {"fire", "ice", "spectral", "greys", "pastel"})
      QVERIFY2(names.contains(name), name);
    // Has to run before the path is used, as it sees to it that the shipped palettes are in the
    // folder as .map files.
    PaletteEditor::ensurePaletteFolder();
    chosenPath = QDir(PaletteEditor::paletteFolder()).filePath("fire.map");
    QVERIFY(QFile::exists(chosenPath));
    editor->loadButton->click();
    QCOMPARE(editor->paletteNameLabel->text(), "fire");
    QVERIFY(editor->grid->rowCount() >= 3);
    // Every shipped palette loads and expands.
    for (const QString &name : names) {
      chosenPath = QDir(PaletteEditor::paletteFolder()).filePath(name + ".map");
      editor->loadButton->click();
      // The names differ from one pass to the next, so a refused load would leave the previous
      // name in the label and fail here.
      QCOMPARE(editor->paletteNameLabel->text(), name);
    }
  }

  void anUnknownExtensionIsRefused() {
    chosenPath = dir.filePath("palette.txt");
    QFile f(chosenPath);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("FF0000, 0\r\n000000");
    f.close();
    MessageBoxCatcher catcher;
    editor->loadButton->click();
    QTRY_COMPARE(catcher.texts.size(), 1);
    QCOMPARE(editor->grid->rowCount(), 7);
  }

  void theHeaderSortsTheGrid() {
    editor->model.grid = {{"0000FF", "2"}, {"FF0000", "0"}};
    // Position 0 goes above position 2 and takes its colour along, so red comes first.
    editor->sortByPosition();
    QCOMPARE(editor->model.grid[0].colorText, "FF0000");
  }
};

QTEST_MAIN(TestPaletteEditor)
#include "test_palette_editor.moc"
