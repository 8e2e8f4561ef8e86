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
#include "window/image_navigation.h"
#include "window/main_window.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

const QString configurationFilter = QStringLiteral("Configuration File (*.cfg)");
// A picture Kaleidra saved carries the configuration that made it.
const QString loadableFilter = QStringLiteral("Configuration File (*.cfg *.png)");

std::string localPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

// The settings file is read and written by the program itself at start and exit; through
// these dialogs it would get window and option keys nobody chose.
bool refusedSettingsPath(const QString &path) { return isSettingsPath(localPath(path)); }

} // namespace

QString MainWindow::configurationFolder() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("Kaleidra Configuration Files");
}

QString MainWindow::askConfigurationPath(bool save, const QString &title) {
  const QString folder = configurationFolder();
  ensureFolder(folder);
  FileDialogRequest request;
  request.kind = save ? FileDialogRequest::Kind::save : FileDialogRequest::Kind::open;
  request.title = title;
  request.filter = save ? configurationFilter : loadableFilter;
  request.defaultSuffix = QStringLiteral("cfg");
  request.folder = folder;
  return chooseFile ? chooseFile(request) : runFileDialog(this, request);
}

void MainWindow::onSaveConfigurationClicked() {
  const QString path = askConfigurationPath(true, QStringLiteral("Save Configuration As"));
  if (!path.isEmpty()) writeConfiguration(path);
}

void MainWindow::onLoadConfigurationClicked() {
  const QString path = askConfigurationPath(false, QStringLiteral("Load Configuration"));
  if (!path.isEmpty()) readConfiguration(path);
}

void MainWindow::writeConfiguration(const QString &path) {
  if (refusedSettingsPath(path))
    throw FileError("Unable to write to " + path.toStdString() +
                    ": the settings file is written by the program itself; save "
                    "configurations under a name ending in .cfg.");
  act([&] { document_->saveConfiguration(localPath(path), localPath(DefaultImageFolder())); });
}

void MainWindow::readConfiguration(const QString &path) {
  act([&] {
    Document &doc = *document_;
    if (refusedSettingsPath(path)) {
      doc.pendingStatusText.clear();
      doc.statusMessage = unableToReadFile;
      return;
    }
    // The loaded image must fit beside the control panel and above the status bar; it is
    // shrunk to the room there (never grown), as resizing the window does.
    doc.loadConfiguration(localPath(path), false, localPath(DefaultImageFolder()),
                          imageNavigation->imageRoomSide());
  });
}
