// File > Save and Load Configuration in the window: a round trip at the default state, a
// missing file, a file that is refused, loading another equation's file, and the names
// configurations refer to, which the window's components carry.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "files/window_names.h"
#include "palette/palette_model.h"
#include "widgets/delayed_edit.h"
#include "window/parameter_frame.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

// True needs both the open and a write of the full length, so callers can QVERIFY it. The file is
// not opened in text mode, so the "\r\n" in the tests goes out unchanged, and it is closed when f
// goes out of scope, before the caller loads it.
bool writeFile(const QString &path, const QByteArray &text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// A file that cannot be opened reads as empty. A check that something is absent would pass on
// that, so the caller first checks for a line that must be there.
QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A string_view need not end in a null character, so the length is passed along.
QString qtext(std::string_view s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

class TestConfigurationFiles : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  QTemporaryDir dir;
  Document &doc() { return form->document(); }

  // Answers in place of the file dialog. The lambda holds its own copy of the path, since it is
  // called after this function has returned, and it stays in place until the next answer() or the
  // end of the window.
  void answer(const QString &path) {
    form->chooseFile = [path](const FileDialogRequest &) { return path; };
  }
  // Returns once the window is idle again, so callers compare a settled state. A QVERIFY that
  // fails in a helper leaves only the helper: the calling test is marked as failed but runs on.
  void load(const QString &path) {
    answer(path);
    form->loadConfigurationItem->trigger();
    QVERIFY(waitIdle(*form));
  }
  // Chooses the Equation menu item of that object name.
  void choose(const char *item) {
    form->equationItems[static_cast<std::size_t>(procedureIndexOf(item))]->trigger();
    QVERIFY(waitIdle(*form));
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
  }
  void cleanup() { form.reset(); }

  void theDefaultStateComesBack() {
    // Copies, because the document's own values may be replaced by the load they are compared
    // with.
    const std::string palette = doc().view().coloring.palette->paletteText;
    const imageGeometry geometry = doc().view().geometry;
    const QString path = dir.filePath("start.cfg");
    answer(path);
    form->saveConfigurationItem->trigger();
    QCOMPARE(panelText(*form, 1), "Saved as start.cfg.");
    // Hopalong counts no hits: its file has no oversample or histogram line.
    const QByteArray text = readFile(path);
    QVERIFY(text.contains("procedureName=Hopalong1\r\n"));
    QVERIFY(!text.contains("oversample=") && !text.contains("histogram="));

    // Moves the equation, the colour fields and the slider away from the defaults. Without this
    // the comparisons after the load would pass even if loading did nothing.
    choose("Martin1");
    form->colorCyclesEdit->setText("2.5");
    form->stretchEdit->setText("1.5");
    form->startPositionBar->setValue(150);
    QCOMPARE(doc().view().coloring.startPosition, 150);
    load(path);

    QCOMPARE(doc().view().currentIndex, 2);
    QVERIFY(form->equationItems[procedureIndexOf("Hopalong1")]->isChecked());
    QVERIFY(!form->equationItems[procedureIndexOf("Martin1")]->isChecked());
    // parameterText() counts from 1 and the list from 0: k = 1 compares with "0.55", k = 6 with
    // "0.5". Texts are compared, not numbers, so "0.550" would fail.
    const QStringList hopalong{"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5"};
    for (int k = 1; k <= 6; ++k) QCOMPARE(form->parameterText(k), hopalong[k - 1]);
    QCOMPARE(form->pointsEdit->text(), "10000");
    QCOMPARE(form->colorCyclesEdit->text(), "1.0");
    QCOMPARE(form->stretchEdit->text(), "0.0");
    QCOMPARE(form->startPositionBar->value(), 0);
    QCOMPARE(form->startPositionLabel->text(), "0");
    QCOMPARE(doc().view().coloring.palette->paletteText, palette);
    QCOMPARE(doc().view().geometry.imageWidth, geometry.imageWidth);
    QCOMPARE(doc().view().geometry.imageScale, geometry.imageScale);
    QCOMPARE(doc().view().geometry.xOffset, geometry.xOffset);
    QCOMPARE(doc().view().geometry.yOffset, geometry.yOffset);
    QCOMPARE(panelText(*form, 1), "start.cfg");
  }

  // A missing file is no configuration: the load changes nothing and says so.
  void aMissingFileIsRefusedAndChangesNothing() {
    choose("Martin1");
    form->colorCyclesEdit->setText("2.5");
    QVERIFY(waitIdle(*form));
    answer(dir.filePath("none.cfg"));
    form->loadConfigurationItem->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), "Unable to read file.");
    QCOMPARE(doc().view().currentIndex, procedureIndexOf("Martin1"));
    QCOMPARE(form->colorCyclesEdit->text(), "2.5");
    QCOMPARE(doc().view().loadFailureReason, std::string("No such file or directory"));
  }

  void aLargeImageIsShrunkToTheRoomBesideThePanel() {
    const QString path = dir.filePath("large.cfg");
    QVERIFY(
        writeFile(path, "[Name]\r\nprocedureIndex=2\r\n[Size&Position]\r\nimageWidth=5000\r\n"));
    load(path);
    // The image is square, so the tighter direction decides: the space left of the control panel
    // or above the status panels, less the frame. With the control panel at x = 700, the status
    // panels at y = 600 and a frame of 4, the 5000 asked for would become 596.
    const int room =
        std::min(form->controlPanel->x(), form->statusPanels->y()) - form->panelFrameWidth;
    QCOMPARE(int(doc().view().geometry.imageWidth), room);
    QCOMPARE(form->imageView->size(), QSize(room, room));
    QCOMPARE(form->imagePanel->width(), room + form->panelFrameWidth);
  }

  void aRefusedFileLosesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no such row") << "bad.cfg" << QByteArray("[Name]\r\nprocedureIndex=42\r\n");
    QTest::newRow("a palette that does not decode")
        << "bad.cfg"
        << QByteArray("[Name]\r\nprocedureIndex=1\r\n[Display]\r\npalette=nonsense\r\n");
    QTest::newRow("a name that is another component's")
        << "bad.cfg" << QByteArray("[Name]\r\nprocedureName=Button1\r\nprocedureIndex=1\r\n");
    // A settings file loads with its window keys; one naming a component that is no tab
    // sheet is refused like any unusable file.
    // Files that are no configuration: nothing of theirs is taken for Hopalong.
    QTest::newRow("an empty file") << "garbage.cfg" << QByteArray();
    QTest::newRow("a README") << "README.cfg" << QByteArray("# Kaleidra\n\nSee [the help].\n");
    QTest::newRow("random bytes") << "noise.cfg" << QByteArray("\x93\x00\xfe=\x01[\x7f", 8);
    QTest::newRow("a settings file naming no tab sheet")
        << "Kaleidra.ini"
        << QByteArray("[Name]\r\nprocedureIndex=1\r\n[Form]\r\ntabSheet=Hopalong1\r\n");
  }
  void aRefusedFileLosesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, text));
    choose("Martin1");
    form->setParameterText(3, "2.75");
    form->colorCyclesEdit->setText("2.5");
    const std::string palette = doc().view().coloring.palette->paletteText;
    const int width = doc().view().geometry.imageWidth;
    load(path);
    QCOMPARE(panelText(*form, 1), "Unable to read file.");
    QVERIFY(!doc().view().loadingParameters);
    QCOMPARE(doc().view().currentIndex, 3);
    QCOMPARE(form->parameterText(3), "2.75");
    QCOMPARE(form->colorCyclesEdit->text(), "2.5");
    QCOMPARE(doc().view().coloring.palette->paletteText, palette);
    QCOMPARE(int(doc().view().geometry.imageWidth), width);
    QCOMPARE(doc().view().rows[procedureIndexOf("Chip1")].points,
             std::string("20000")); // Chip's row untouched
    // No file name turns up after a later draw either.
    form->redrawButton->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString());
  }

  // Saving a settings file says so too, so that an earlier "Saved as" does not stay.
  void savingASettingsFileSaysSo() {
    form->writeConfiguration(dir.filePath("first.cfg"));
    QCOMPARE(panelText(*form, 1), "Saved as first.cfg.");
    form->writeConfiguration(dir.filePath("second.ini"));
    QCOMPARE(panelText(*form, 1), "Saved as second.ini.");
  }

  void anotherEquationsFileKeepsTheOldRow() {
    choose("Martin1");
    form->setParameterText(3, "2.75");
    form->pointsEdit->setText("12345");
    QVERIFY(waitIdle(*form));
    const QString path = dir.filePath("chip.cfg");
    QVERIFY(writeFile(path, "[Name]\r\nprocedureName=Chip1\r\nprocedureIndex=1\r\n"
                            "[Parameters]\r\nx=-0.37\r\ny=0.21\r\na=9.5\r\nb=8.0\r\nc=1.0\r\n"
                            "scrollPosition=1\r\n[Display]\r\npoints=777\r\n"));
    load(path);
    QCOMPARE(doc().view().currentIndex, 1);
    QCOMPARE(form->pointsEdit->text(), "777");
    // The file lists x, y and a in that order, so the third parameter is a, 9.5.
    QCOMPARE(form->parameterText(3), "9.5");
    // Edits belong to the row they were made in: the load fills Chip's row and switches to it, and
    // Martin's texts stay as typed.
    QCOMPARE(doc().view().rows[procedureIndexOf("Martin1")].param(3), std::string("2.75"));
    QCOMPARE(doc().view().rows[procedureIndexOf("Martin1")].points, std::string("12345"));

    choose("Martin1");
    QCOMPARE(form->parameterText(3), "2.75");
    QCOMPARE(form->pointsEdit->text(), "12345");
    QCOMPARE(doc().view().rows[procedureIndexOf("Chip1")].points, std::string("777"));
  }

  // The names a configuration's "procedureName" is checked against are the window's own:
  // each is carried by exactly one object, the Equation items by their rows' items.
  void theWindowCarriesTheNamesConfigurationsReferTo() {
    // Counts the objects of that name at any depth below the window, so a result of 1 means
    // present and unique; 0 and 2 both fail.
    auto carriers = [&](const QString &name) {
      int count = 0;
      for (QObject *o : form->findChildren<QObject *>(name)) {
        // The frame's edits share the palette tab's first two names, as designed.
        if (!o->parent() || o->parent()->objectName() != "parameterFrame") ++count;
      }
      return count;
    };
    for (std::string_view name : otherComponentNames())
      QVERIFY2(carriers(qtext(name)) == 1, name.data());
    // Starts at 1: the first entry of tabSheetNames is not looked for.
    for (int t = 1; t < int(tabSheetNames.size()); ++t)
      QCOMPARE(carriers(qtext(tabSheetNames[static_cast<std::size_t>(t)])), 1);
    for (const procedureDefinition &p : procedureDefinitions()) {
      // A definition's index is also its place in equationItems, so table and menu have to agree
      // on the numbering.
      QAction *item = form->equationItems[static_cast<std::size_t>(p.index)];
      QCOMPARE(item->objectName(), QString(p.menuItemName));
      QCOMPARE(item->text(), QString::fromUtf8(p.menuCaption));
      // The way back from name to row must give the same index.
      QCOMPARE(findWindowComponent(p.menuItemName).number, p.index);
      // A group's rows share its one submenu wherever they stand in the table.
      const QString group = p.submenuName ? QString(p.submenuName) : QString("Equation1");
      QCOMPARE(carriers(group), 1);
      QVERIFY(item->associatedObjects().contains(form->findChild<QMenu *>(group)));
    }
    // Objects the table does not know (the frame's edits aside) are not named like its
    // components.
    for (QObject *o : form->findChildren<QObject *>()) {
      const QString name = o->objectName();
      if (name.isEmpty() || name.startsWith("qt_") || o->parent() == form->currentFrame) continue;
      const windowComponent c = findWindowComponent(name.toStdString());
      // An unknown name fails if it ends in a capital letter, further letters or underscores and
      // one digit, as "Button7" does. A name like "imageView" passes.
      if (c.kind == componentKind::none)
        QVERIFY2(!name.contains(QRegularExpression("[A-Z][A-Za-z_]*[0-9]$")), qPrintable(name));
    }
  }
};

QTEST_MAIN(TestConfigurationFiles)
#include "test_configuration_files.moc"
