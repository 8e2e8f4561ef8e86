// Help > Help (F1): the help document, our own HTML pages, shown in the help window (which
// hands a page to the desktop's browser on request); Help > About... shows the About box.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "window/about_box.h"
#include "window/file_places.h"
#include "window/help_window.h"
#include "window/main_window.h"
#include "window/window_placement.h"

namespace kaleidra::gui {

using namespace kaleidra::gui;

namespace {

// Beside the program (the build tree, a portable copy), then where an installed program
// keeps its documents.
QStringList helpDocumentPlaces() {
  const QDir program(programFolder());
  const QDir executable(QCoreApplication::applicationDirPath());
  QStringList places{program.filePath("help/index.html")};
  for (const char *installed :
       {"../share/doc/kaleidra/help/index.html", "../share/kaleidra/help/index.html"})
    places << QDir::cleanPath(executable.filePath(installed));
  places.removeDuplicates();
  return places;
}

} // namespace

QString MainWindow::helpDocumentPath(bool *found) {
  const QStringList places = helpDocumentPlaces();
  for (const QString &place : places)
    if (QFileInfo(place).isFile()) {
      if (found) *found = true;
      return QFileInfo(place).absoluteFilePath();
    }
  if (found) *found = false;
  return places.first();
}

void MainWindow::onHelpClicked() {
  bool found = false;
  const QString path = helpDocumentPath(&found);
  if (!found) {
    QMessageBox::warning(this, tr("Kaleidra Help"),
                         tr("The help document was not found. Looked for:\n") +
                             helpDocumentPlaces().join('\n'));
    return;
  }
  // In a window of our own: a desktop without a browser shows the pages all the same.
  if (!helpWindow)
    helpWindow = new HelpWindow(this, [this](const QUrl &address) {
      return openUrl ? openUrl(address) : QDesktopServices::openUrl(address);
    });
  helpWindow->showPage(QUrl::fromLocalFile(path));
}

void MainWindow::onAboutClicked() { showBeside(aboutBox, this); }

} // namespace kaleidra::gui
