// File > Save Configuration... and Load Configuration...: the dialogs, the refusal of the
// settings file, and the room the loaded image may take; the document reads, applies and
// writes the file.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdint>

#include "files/configuration_file.h"
#include "numbers/errors.h"
#include "widgets/panels.h"
#include "window/file_places.h"
#include "window/image_navigation.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// A name ending in ".ini" is a settings file, with the window's and the options' keys; a
// picture Kaleidra saved carries the configuration that made it.
QString configurationFilter() {
  return QCoreApplication::translate("MainWindow",
                                     "Configuration File (*.cfg);;Settings File (*.ini)");
}
QString loadableFilter() {
  return QCoreApplication::translate("MainWindow",
                                     "Configuration File (*.cfg *.png);;Settings File (*.ini)");
}

std::string localPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

} // namespace

QString MainWindow::configurationFolder() { return programFilePlaces().configurationFolder; }

QString MainWindow::askConfigurationPath(bool save, const QString &title) {
  const QString folder = configurationFolder();
  ensureFolder(folder);
  FileDialogRequest request;
  request.kind = save ? FileDialogRequest::Kind::save : FileDialogRequest::Kind::open;
  request.title = title;
  request.filter = save ? configurationFilter() : loadableFilter();
  request.defaultSuffix = QStringLiteral("cfg");
  request.folder = folder;
  return chooseFile ? chooseFile(request) : runFileDialog(this, request);
}

void MainWindow::onSaveConfigurationClicked() {
  const QString path = askConfigurationPath(true, tr("Save Configuration As"));
  if (!path.isEmpty()) writeConfiguration(path);
}

void MainWindow::onLoadConfigurationClicked() {
  const QString path = askConfigurationPath(false, tr("Load Configuration"));
  if (!path.isEmpty()) readConfiguration(path);
}

void MainWindow::writeConfiguration(const QString &path) {
  act([&] {
    if (isSettingsPath(localPath(path))) {
      writeSettingsFile(*document_, captureWindowSettings(), localPath(path),
                        localPath(DefaultImageFolder()));
      // Said as for a configuration: the message of an earlier save must not stay.
      document_->showStatus("Saved as " + fileNameOf(localPath(path)) + '.');
    } else
      document_->saveConfiguration(localPath(path), localPath(DefaultImageFolder()));
    noteRecentConfiguration(path);
  });
}

void MainWindow::readConfiguration(const QString &path) {
  act([&] {
    Document &doc = *document_;
    // The loaded image must fit beside the control panel and above the status bar; it is
    // shrunk to the room there (never grown), as resizing the window does.
    const int side = imageNavigation->imageRoomSide();
    // A settings file loaded while the program runs also takes the window's keys, and its
    // equation is selected at once (the first activation is long past).
    const bool settingsFile = isSettingsPath(localPath(path));
    configuration record;
    if (!doc.loadConfiguration(localPath(path), settingsFile, localPath(DefaultImageFolder()), side,
                               true, &record))
      return;
    if (settingsFile) applyWindowSettings(windowPartOf(record));
    noteRecentConfiguration(path);
  });
}

} // namespace kaleidra::gui
