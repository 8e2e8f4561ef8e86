// File > Save and Load Configuration in the window: a round trip at the default state, a
// missing file, a file that is refused, and loading another equation's file.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include "widgets/delayed_edit.h"
#include "palette/palette_model.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

bool writeFile(const QString &path, const QByteArray &text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

QByteArray readFile(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestConfigurationFiles : public QObject {
  Q_OBJECT

  std::unique_ptr<MainWindow> form;
  QTemporaryDir dir;

  void answer(const QString &path) {
    form->chooseFile = [path](const FileDialogRequest &) { return path; };
  }
  void load(const QString &path) {
    answer(path);
    form->LoadConfiguration1->trigger();
    QVERIFY(waitIdle(*form));
  }
  void choose(int row) {
    form->equationItems[row]->trigger();
    QVERIFY(waitIdle(*form));
  }

private slots:
  void init() {
    form = startWindow();
    QVERIFY(form);
    QVERIFY(waitIdle(*form));
  }
  void cleanup() { form.reset(); }

  void theDefaultStateComesBack() {
    const std::string palette = paletteText;
    const float scale = imageScale, x = xOffset, y = yOffset;
    const int width = imageWidth;
    const QString path = dir.filePath("start.cfg");
    answer(path);
    form->SaveConfiguration1->trigger();
    QCOMPARE(panelText(*form, 1), "Saved as start.cfg.");
    // Hopalong counts no hits: its file has no oversample or histogram line.
    const QByteArray text = readFile(path);
    QVERIFY(text.contains("procedureName=Hopalong1\r\n"));
    QVERIFY(!text.contains("oversample=") && !text.contains("histogram="));

    choose(3);
    form->CustomSpinEdit1->setValue("2.5");
    form->CustomSpinEdit2->setValue("1.5");
    form->TrackBar2->setValue(150);
    load(path);

    QCOMPARE(currentIndex, 2);
    QVERIFY(form->equationItems[2]->isChecked());
    QVERIFY(!form->equationItems[3]->isChecked());
    const QStringList hopalong{"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5"};
    for (int k = 1; k <= 6; ++k) QCOMPARE(form->parameterText(k), hopalong[k - 1]);
    QCOMPARE(form->SlowEdit1->text(), "10000");
    QCOMPARE(form->CustomSpinEdit1->Value(), "1.0");
    QCOMPARE(form->CustomSpinEdit2->Value(), "0.0");
    QCOMPARE(form->TrackBar2->value(), 0);
    QCOMPARE(paletteText, palette);
    QCOMPARE(static_cast<int>(imageWidth), width);
    QCOMPARE(imageScale, scale);
    QCOMPARE(xOffset, x);
    QCOMPARE(yOffset, y);
    QCOMPARE(panelText(*form, 1), "start.cfg");
  }

  void aMissingFileGivesHopalongsDefaults() {
    choose(3);
    form->CustomSpinEdit1->setValue("2.5");
    form->TrackBar2->setValue(300);
    answer(dir.filePath("none.cfg"));
    form->LoadConfiguration1->trigger();
    // The name shows once the draw the load started has finished, not before.
    QVERIFY(panelText(*form, 1) != "none.cfg");
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), "none.cfg");
    QCOMPARE(currentIndex, 2);
    QCOMPARE(form->parameterText(1), "0.55");
    QCOMPARE(form->CustomSpinEdit1->Value(), "1.0");
    QCOMPARE(form->TrackBar2->value(), 0);
    QCOMPARE(paletteText, std::string(defaultPaletteText));
    QCOMPARE(static_cast<int>(imageWidth), 400);
  }

  void aRefusedFileLosesNothing_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("no such row") << "bad.cfg" << QByteArray("[Name]\r\nprocedureIndex=42\r\n");
    QTest::newRow("a palette that does not decode")
        << "bad.cfg"
        << QByteArray("[Name]\r\nprocedureIndex=1\r\n[Display]\r\npalette=nonsense\r\n");
    // The settings file is the program's own; it is not loaded as a configuration.
    QTest::newRow("a settings file")
        << "Kaleidra.ini" << QByteArray("[Name]\r\nprocedureIndex=1\r\n");
  }
  void aRefusedFileLosesNothing() {
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    const QString path = dir.filePath(name);
    QVERIFY(writeFile(path, text));
    choose(3);
    form->setParameterText(3, "2.75");
    form->CustomSpinEdit1->setValue("2.5");
    const std::string palette = paletteText;
    const int width = imageWidth;
    load(path);
    QCOMPARE(panelText(*form, 1), "Unable to read file.");
    QVERIFY(!form->loadingParameters);
    QCOMPARE(currentIndex, 3);
    QCOMPARE(form->parameterText(3), "2.75");
    QCOMPARE(form->CustomSpinEdit1->Value(), "2.5");
    QCOMPARE(paletteText, palette);
    QCOMPARE(static_cast<int>(imageWidth), width);
    QCOMPARE(procedureTable[1].points, std::string("20000")); // Chip's row untouched
    // No file name turns up after a later draw either.
    form->Button1->click();
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString());
  }

  void anotherEquationsFileKeepsTheOldRow() {
    choose(3);
    form->setParameterText(3, "2.75");
    form->SlowEdit1->setText("12345");
    QVERIFY(waitIdle(*form));
    const QString path = dir.filePath("chip.cfg");
    QVERIFY(writeFile(path, "[Name]\r\nprocedureName=Chip1\r\nprocedureIndex=1\r\n"
                            "[Parameters]\r\nx=-0.37\r\ny=0.21\r\na=9.5\r\nb=8.0\r\nc=1.0\r\n"
                            "scrollPosition=1\r\n[Display]\r\npoints=777\r\n"));
    load(path);
    QCOMPARE(currentIndex, 1);
    QCOMPARE(form->SlowEdit1->text(), "777");
    QCOMPARE(form->parameterText(3), "9.5");
    QCOMPARE(procedureTable[3].param(3), std::string("2.75"));
    QCOMPARE(procedureTable[3].points, std::string("12345"));

    choose(3);
    QCOMPARE(form->parameterText(3), "2.75");
    QCOMPARE(form->SlowEdit1->text(), "12345");
    QCOMPARE(procedureTable[1].points, std::string("777"));
  }
};

QTEST_MAIN(TestConfigurationFiles)
#include "test_configuration_files.moc"
