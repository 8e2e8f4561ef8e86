// The About box (its colour table, figures, pictures and auto-close), help opened in the
// browser, the menus' shortcuts, the recent configurations with a file that has gone, a
// dropped configuration, and a tooltip on every control.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "window/about_box.h"
#include "window/file_places.h"
#include "window/help_window.h"
#include "window/options_dialog.h"
#include "window_fixture.h"

using namespace kaleidra;
using namespace kaleidra::gui;
using namespace windowtest;

namespace {

// True only when the file opened and took all the bytes, so an empty text counts as written. The
// QFile closes on return, so a window can read the whole file straight after the call.
bool writeFile(const QString &path, const QByteArray &text) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Rows are looked up by menu item name. The configuration texts below name the same rows by
// number, 1 for Chip1 and 3 for Martin1, so renumbering the table means changing those texts too.
const int chip = procedureIndexOf("Chip1"), martin = procedureIndexOf("Martin1");

} // namespace

// Each test that needs a window starts its own, but all share one home folder for the whole run. A
// file left there is still present for the tests after it, which Qt Test runs in order of
// declaration.
class TestDesktopHabits : public QObject {
  Q_OBJECT

  PrivateHome home;

private slots:
  // The private home is entered before any window starts. If this check fails, Qt Test runs none
  // of the tests.
  void initTestCase() { QVERIFY(home.enter()); }
  void cleanupTestCase() { home.leave(); }

  void theAboutColorTableIsTheRainbow() {
    const TColorArray table = buildAboutColorTable();
    QCOMPARE(table.size(), std::size_t(1536));
    // Widens the three channels to int, so that an entry compares with a plain array of numbers.
    auto rgb = [&](std::size_t i) {
      return std::array<int, 3>{table[i].red, table[i].green, table[i].blue};
    };
    // The table is six runs of 256 entries, and the four samples are the starts of runs 0, 1, 2
    // and 5: yellow, green, cyan and red. The extra parentheses keep the macro from splitting its
    // arguments at the commas inside the braces.
    QCOMPARE(rgb(0), (std::array<int, 3>{255, 255, 0}));
    QCOMPARE(rgb(256), (std::array<int, 3>{0, 255, 0}));
    QCOMPARE(rgb(512), (std::array<int, 3>{0, 255, 255}));
    QCOMPARE(rgb(1280), (std::array<int, 3>{255, 0, 0}));
  }

  void theFiguresAreRoundedAsShown() {
    systemFigures f;
    f.totalMemory = 512ull << 20;
    f.availableMemory = (200ull << 20) + (1ull << 19); // 200.5 MB: ties go to even
    // Sizes are divided by powers of 1024: 80000000000 / 2^30 is about 74.506, shown as 74.5 GB.
    // The free space is exactly 2^30 bytes and shows as 1 GB, without a decimal.
    f.driveSize = 80000000000ull;
    f.driveFree = 1ull << 30;
    QCOMPARE(systemFiguresText(f), QString("Total RAM:  512 MB\r\nAvailable RAM:  200 MB\r\n"
                                           "Drive size:  74.5 GB\r\nSpace available:  1 GB"));
  }

  void thePictureIsTheMapsOrbitsAndChangesWithTheAngle() {
    const TColorArray table = buildAboutColorTable();
    // The two pictures differ only in the third argument, 0.3 against 0.9, so any pixel that
    // differs comes from it.
    const RgbImage a = drawAboutPicture(0.1, 0.2, 0.3, 120, 300, 300, table);
    const RgbImage b = drawAboutPicture(0.1, 0.2, 0.9, 120, 300, 300, table);
    int lit = 0, different = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) {
        lit += a.pixel(x, y) != 0;
        different += a.pixel(x, y) != b.pixel(x, y);
      }
    // Of the 90000 pixels, more than 2000 and fewer than 45000 must be lit, which rules out both a
    // nearly empty picture and a flooded one.
    QVERIFY2(lit > 2000, "the orbits fill a good part of the picture");
    QVERIFY(lit < 300 * 300 / 2);
    QVERIFY(different > 500);
    // Every lit pixel is a colour of the rainbow table.
    for (int y = 0; y < 300; y += 7)
      for (int x = 0; x < 300; x += 7)
        if (const std::uint32_t p = a.pixel(x, y))
          QVERIFY(std::any_of(table.begin(), table.end(),
                              [&](const colorEntry &c) { return c.rgb == p; }));
  }

  void theBoxShowsFiguresClosesItselfAndDrawsAnewWhenHidden() {
    auto form = startWindow();
    QVERIFY(form);
    AboutBox &box = *form->aboutBox;
    QVERIFY(!box.isVisible());
    QCOMPARE(box.closeTimer->interval(), 60000);
    form->aboutItem->trigger();
    QVERIFY(box.isVisible());
    QVERIFY(box.closeTimer->isActive());
    QVERIFY(box.figuresLabel->text().startsWith("Total RAM:  "));
    QCOMPARE(box.figuresLabel->text().split("\r\n").size(), 4);
    QVERIFY(box.testAttribute(Qt::WA_ShowModal) == false);
    // Kept as a value of its own, to compare with the picture the box holds after it has been
    // hidden.
    const QImage first = box.picture();
    box.okButton->click();
    QVERIFY(!box.isVisible());
    QVERIFY(!box.closeTimer->isActive());
    QVERIFY(box.picture() != first);

    box.closeTimer->setInterval(30); // the minute, shortened
    form->aboutItem->trigger();
    // The timer can only fire while events are processed, which qWaitFor does. The 2000 ms are an
    // upper limit, not a fixed delay.
    QVERIFY(QTest::qWaitFor([&] { return !box.isVisible(); }, 2000));

    // The link opens the help pages' address through the desktop.
    QList<QUrl> opened;
    // Takes the place of the desktop's opener: the address is recorded and reported as opened, and
    // no browser starts.
    form->openUrl = [&](const QUrl &url) {
      opened << url;
      return true;
    };
    // The signal carries only the word "help", yet the address opened must be the box's own
    // linkAddress().
    emit box.linkLabel->linkActivated("help");
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().toString(), box.linkAddress());
    QVERIFY(opened.first().isLocalFile());
  }

  void helpOpensTheDocumentOrSaysWhereItLooked() {
    auto form = startWindow();
    QVERIFY(form);
    QList<QUrl> opened;
    form->openUrl = [&](const QUrl &url) {
      opened << url;
      return true;
    };
    {
      MessageBoxCatcher catcher;
      form->helpItem->trigger();
      QVERIFY(QTest::qWaitFor([&] { return !catcher.texts.isEmpty(); }, 2000));
      // This part relies on the home having no help page yet, so it must come before the pages are
      // written below.
      QVERIFY(catcher.texts.first().contains(home.filePath("help/index.html")));
      QVERIFY(opened.isEmpty());
    }
    QVERIFY(QDir().mkpath(home.filePath("help")));
    QVERIFY(writeFile(home.filePath("help/index.html"),
                      "<html><head><title>Kaleidra Help</title></head><body><p>Start.</p>"
                      "<a href=\"two.html\">Two</a> <a href=\"https://example.org/\">web</a>"
                      "</body></html>"));
    QVERIFY(writeFile(home.filePath("help/two.html"),
                      "<html><head><title>Page two</title></head><body>Second</body></html>"));
    // The pages open in the program's own window, without a browser.
    form->helpItem->trigger();
    QVERIFY(form->helpWindow && form->helpWindow->isVisible());
    QVERIFY(opened.isEmpty());
    QVERIFY(form->helpWindow->browser->toPlainText().contains("Start."));
    // A link between the pages stays in the window; Back returns.
    emit form->helpWindow->browser->anchorClicked(QUrl("two.html"));
    // The link was relative, so it has to be resolved against the folder of the page shown.
    QCOMPARE(form->helpWindow->shownPage(), QUrl::fromLocalFile(home.filePath("help/two.html")));
    QCOMPARE(form->helpWindow->windowTitle(), QString("Page two"));
    QVERIFY(opened.isEmpty());
    // "Open in browser" hands the page shown to the browser, and a web address goes there.
    form->helpWindow->browserButton->click();
    // Comparing the whole list also proves that nothing else was opened up to this point.
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(home.filePath("help/two.html"))});
    // Goes back to the index first, so that the check after the web link can tell that the window
    // stayed on that page.
    form->helpWindow->backButton->click();
    emit form->helpWindow->browser->anchorClicked(QUrl("https://example.org/"));
    QCOMPARE(opened.last(), QUrl("https://example.org/"));
    QCOMPARE(form->helpWindow->shownPage(), QUrl::fromLocalFile(home.filePath("help/index.html")));
    form->helpWindow->close();
    // Removes the pages because the home outlives this test; the empty help folder stays.
    QFile::remove(home.filePath("help/index.html"));
    QFile::remove(home.filePath("help/two.html"));
  }

  void theMenusShowTheirShortcuts() {
    auto form = startWindow();
    QVERIFY(form);
    const struct {
      QAction *item;
      QKeySequence keys;
    } items[] = {{form->saveImageItem, QKeySequence("Ctrl+S")},
                 {form->loadConfigurationItem, QKeySequence("Ctrl+O")},
                 {form->saveConfigurationItem, QKeySequence("Ctrl+Shift+S")},
                 {form->redrawItem, QKeySequence("F5")},
                 {form->helpItem, QKeySequence("F1")},
                 {form->exitItem, QKeySequence("Ctrl+Q")}};
    for (const auto &i : items) QCOMPARE(i.item->shortcut(), i.keys);

    QStringList titles;
    // Records each request's title and returns an empty path, so no file is named. The order of
    // the titles shows which shortcut led to which dialog.
    form->chooseFile = [&](const FileDialogRequest &request) {
      titles << request.title;
      return QString();
    };
    QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(titles, QStringList({"Load Configuration", "Save Image As", "Save Configuration As"}));
    QTest::keyClick(form.get(), Qt::Key_F5);
    QVERIFY(drewSinceIdle(*form));
    QVERIFY(waitIdle(*form));
  }

  void escAbortsARunningDraw() {
    auto form = startWindow();
    QVERIFY(form);
    Document &doc = form->document();
    // With automatic redraw off, typing the number of points does not start a draw; the button
    // does. The document is changed directly, so the window has to be synchronised with it.
    doc.setAutoRedrawBox(false);
    form->syncFromDocument();
    form->pointsEdit->setText("200000000");
    form->redrawButton->click();
    QVERIFY(doc.view().drawRunning);
    // The key goes to the edit field rather than the window, so Esc must work while the user is
    // typing there.
    QTest::keyClick(form->pointsEdit, Qt::Key_Escape);
    QVERIFY(waitIdle(*form));
    QCOMPARE(panelText(*form, 1), QString("Aborted."));
  }

  void recentConfigurationsReopenAndDropFilesThatHaveGone() {
    auto form = startWindow();
    QVERIFY(form);
    const QString kept = home.filePath("kept.cfg"), gone = home.filePath("gone.cfg");
    QVERIFY(writeFile(kept, "[Name]\r\nprocedureIndex=1\r\n"));
    QVERIFY(writeFile(gone, "[Name]\r\nprocedureIndex=3\r\n"));
    form->readConfiguration(gone);
    form->readConfiguration(kept);
    QVERIFY(waitIdle(*form));
    // The newest comes first: gone.cfg was read before kept.cfg and so stands second.
    QCOMPARE(form->recentConfigurations, QStringList({kept, gone}));
    QCOMPARE(form->recentMenu->actions().size(), 2);
    QCOMPARE(form->recentMenu->actions()[0]->text(), QString("&1 kept.cfg"));

    // Moves away from Chip first; otherwise the reopened file would select the row that was
    // already current and prove nothing.
    form->equationItems[martin]->trigger();
    QVERIFY(waitIdle(*form));
    form->recentMenu->actions()[0]->trigger();
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->document().view().currentIndex, chip);

    QFile::remove(gone);
    // Entry 1 is still gone.cfg, since reopening kept.cfg left it at the front. No wait is needed,
    // as the list and the message must change at once.
    form->recentMenu->actions()[1]->trigger();
    QCOMPARE(form->recentConfigurations, QStringList({kept}));
    QCOMPARE(panelText(*form, 1), QString("gone.cfg is gone; removed from the recent list."));
    QCOMPARE(form->document().view().currentIndex, chip);
  }

  void aDroppedConfigurationIsLoaded() {
    auto form = startWindow();
    QVERIFY(form);
    const QString path = home.filePath("dropped.cfg");
    QVERIFY(writeFile(path, "[Name]\r\nprocedureIndex=3\r\n"));
    // The drag and drop events keep only a pointer to this data, so it has to outlive both of
    // them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QVERIFY(waitIdle(*form));
    QCOMPARE(form->document().view().currentIndex, martin);

    // Other files are not taken.
    QMimeData picture;
    picture.setUrls({QUrl::fromLocalFile(home.filePath("image.png"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &picture, Qt::LeftButton,
                            Qt::NoModifier);
    // Cleared before sending, so that an accepted state afterwards could only come from the
    // window.
    refused.setAccepted(false);
    QApplication::sendEvent(form.get(), &refused);
    QVERIFY(!refused.isAccepted());
  }

  void everyControlHasATooltip() {
    auto form = startWindow();
    QVERIFY(form);
    QList<QWidget *> controls;
    for (QWidget *root :
         {static_cast<QWidget *>(form.get()), static_cast<QWidget *>(form->optionsDialog)})
      for (QWidget *w : root->findChildren<QWidget *>()) {
        // Qt's own parts: the menu bar's extension button, the tab bar's scroll arrows.
        if (w->objectName().startsWith("qt_") || qobject_cast<QTabBar *>(w->parentWidget()))
          continue;
        auto *label = qobject_cast<QLabel *>(w);
        // Among labels only those showing "!" need a tooltip; captions and figures are left out.
        const bool mark = label && label->text() == "!";
        if (mark || qobject_cast<QAbstractButton *>(w) || qobject_cast<QSlider *>(w) ||
            qobject_cast<QLineEdit *>(w) || qobject_cast<ImageView *>(w))
          controls << w;
      }
    // Guards the check below, which would pass on an empty list if the search found no controls.
    QVERIFY(controls.size() > 30);
    QStringList without;
    // Gathers all the offenders before failing, so that one run names every control without a
    // tooltip.
    for (QWidget *w : controls)
      if (w->toolTip().isEmpty())
        without << w->objectName() + " (" + w->metaObject()->className() + ")";
    QVERIFY2(without.isEmpty(), qPrintable(without.join(", ")));
  }
};

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not a header.
QTEST_MAIN(TestDesktopHabits)
#include "test_desktop_habits.moc"
