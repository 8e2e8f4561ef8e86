// The program's file places, chosen afresh at every use: a folder may become writable or
// read-only while the program runs.
#include "window/file_places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "files/install_layout.h"

namespace kaleidra::gui {

namespace {

QString &standInFolder() {
  static QString folder;
  return folder;
}

QString userFolder(QStandardPaths::StandardLocation location) {
  return QDir(QStandardPaths::writableLocation(location)).filePath("kaleidra");
}

// The user's pictures folder ($(xdg-user-dir PICTURES), else ~/Pictures), "" without one.
QString picturesFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace

bool isInstalledProgramFolder(const QString &programFolder) {
  return !installedDataFolder(QFile::encodeName(programFolder).toStdString()).empty();
}

filePlaces filePlacesFor(const QString &programFolder) {
  const QFileInfo info(programFolder);
  filePlaces places;
  // An installed program never writes into its bin folder, even one its user may write
  // (root's /usr/bin), where nothing would ever remove what it left.
  places.besideProgram =
      info.isDir() && info.isWritable() && !isInstalledProgramFolder(programFolder);
  const QDir settings(places.besideProgram ? programFolder
                                           : userFolder(QStandardPaths::GenericConfigLocation));
  const QDir data(places.besideProgram ? programFolder
                                       : userFolder(QStandardPaths::GenericDataLocation));
  places.settingsFile = settings.filePath("Kaleidra.ini");
  places.paletteFolder = data.filePath("Kaleidra Palette Files");
  places.configurationFolder = data.filePath("Kaleidra Configuration Files");
  const QString pictures = places.besideProgram ? QString() : picturesFolder();
  places.imageFolder = pictures.isEmpty() ? data.filePath("Kaleidra Image Files")
                                          : QDir(pictures).filePath("Kaleidra");
  return places;
}

QString programFolder() {
  const QString &standIn = standInFolder();
  return standIn.isEmpty() ? QCoreApplication::applicationDirPath() : standIn;
}

filePlaces programFilePlaces() { return filePlacesFor(programFolder()); }

void setProgramFolder(const QString &folder) { standInFolder() = folder; }

} // namespace kaleidra::gui
