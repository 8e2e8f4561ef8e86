// The German translation: every entry translated with the marks the program relies on, and
// the Options dialog, whose captions are placed by hand, showing them whole.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include <string>
#include <vector>

#include "document/document.h"
#include "engine/failure.h"
#include "files/configuration_file.h"
#include "window/options_dialog.h"

using kaleidra::gui::OptionsDialog;

namespace {

// The list is sorted because a translation may change the order of its arguments: "%2 von %1" and
// "%1 of %2" both give %1, %2. Repeats stay in the list, so a mark used twice must be used twice
// in German too.
QStringList placeholders(const QString &text) {
  QStringList found;
  for (const auto &m : QRegularExpression("%\\d").globalMatch(text)) found << m.captured();
  found.sort();
  return found;
}

// Accelerator marks, not counting a written ampersand ("&&").
qsizetype accelerators(QString text) { return text.remove("&&").count('&'); }

// The ending a caption's kind is seen by: a dialog follows "...", a field's caption ":".
QString ending(const QString &text) {
  for (const char *end : {"...", ":", "\n", "?"})
    if (text.endsWith(QLatin1String(end))) return end;
  // Two texts without such an ending both give a null string and so compare equal.
  return {};
}

} // namespace

// The first test parses the translation source as XML; the other two load the compiled catalogue,
// so they also see whether an entry reaches the program.
class TestGerman : public QObject {
  Q_OBJECT

private slots:
  void everyEntryIsTranslatedAndKeepsItsMarks() {
    QFile file(KALEIDRA_SOURCE_DIR "/translations/kaleidra_de.ts");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString source;
    int entries = 0;
    while (!xml.atEnd()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == QLatin1String("source")) {
        // Kept until the translation element that follows it in the same message, which is checked
        // against it. readElementText leaves the reader on the end tag, so the loop goes on from
        // there.
        source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      } else if (xml.name() == QLatin1String("translation")) {
        // The attributes have to be read first: readElementText moves the reader on to the end
        // tag, where they are gone.
        const QString state = xml.attributes().value("type").toString();
        const QString german = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        ++entries;
        // Qt Linguist leaves the type attribute out of a finished entry and writes one such as
        // "unfinished" otherwise.
        QVERIFY2(state.isEmpty(), qPrintable(state + ": " + source));
        QVERIFY2(!german.isEmpty(), qPrintable(source));
        QCOMPARE(placeholders(german), placeholders(source));
        QVERIFY2(accelerators(german) == accelerators(source), qPrintable(source));
        QVERIFY2(ending(german) == ending(source), qPrintable(source));
      }
    }
    // atEnd() is also true after a parse error, so without this a file broken halfway would pass
    // on its first entries.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // A file with few or no messages would otherwise pass, as the checks run once per entry.
    QVERIFY(entries > 200);
  }

  // The window passes these texts of the core through its translator; a text changed in the
  // core but not in translations/core_texts.cpp would show in English.
  void theCoreStatusTextsAreTranslated() {
    QTranslator german;
    QVERIFY(german.load(KALEIDRA_TRANSLATIONS_DIR "/kaleidra_de.qm"));
    std::vector<std::string> texts = {kaleidra::notDrawnOverLimit, kaleidra::draftOverLimit,
                                      kaleidra::notEnoughMemoryToLoad, kaleidra::unableToReadFile};
    for (auto kind : {kaleidra::FailureKind::Conversion, kaleidra::FailureKind::Overflow,
                      kaleidra::FailureKind::ZeroDivide, kaleidra::FailureKind::Abort,
                      kaleidra::FailureKind::OutOfMemory, kaleidra::FailureKind::Other})
      texts.push_back(kaleidra::failureMessage(kind, true));
    for (const std::string &text : texts) {
      const QString shown = german.translate("kaleidra::gui::MainWindow", text.c_str());
      // translate() gives a null string when the catalogue has no entry for this context and text.
      // An entry that merely repeats the English fails as well.
      QVERIFY2(!shown.isEmpty() && shown != QString::fromStdString(text), text.c_str());
    }
  }

  void theGermanOptionsShowWholeCaptions() {
    QTranslator german;
    QVERIFY(german.load(KALEIDRA_TRANSLATIONS_DIR "/kaleidra_de.qm"));
    QVERIFY(QCoreApplication::installTranslator(&german));
    OptionsDialog dialog;
    // Shows that the translator took effect; measuring English captions would prove nothing.
    QCOMPARE(dialog.saveSettingsCheck->text(), QString("Einstellungen beim Beenden speichern"));
    QList<QWidget *> captioned;
    // Direct children have their geometry in the dialog's own coordinates, so it can be compared
    // with the dialog's rectangle and with that of the siblings.
    for (QWidget *w : dialog.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
      if (!qobject_cast<QLabel *>(w) && !qobject_cast<QCheckBox *>(w) &&
          !qobject_cast<QAbstractSpinBox *>(w))
        continue;
      QVERIFY2(w->width() >= w->sizeHint().width(), qPrintable(w->objectName()));
      QVERIFY2(dialog.rect().contains(w->geometry()), qPrintable(w->objectName()));
      // Comparing with the widgets already accepted covers every pair once.
      for (const QWidget *other : captioned)
        QVERIFY2(!w->geometry().intersects(other->geometry()),
                 qPrintable(w->objectName() + " " + other->objectName()));
      captioned << w;
    }
    QCoreApplication::removeTranslator(&german);
  }
};

QTEST_MAIN(TestGerman)
#include "test_german.moc"
