// The program's file places, chosen afresh at every use: a folder may become writable or
// read-only while the program runs.
#include "window/file_places.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kaleidra::gui {

namespace {

QString &standInFolder() {
  static QString folder;
  return folder;
}

QString userFolder(QStandardPaths::StandardLocation location) {
  return QDir(QStandardPaths::writableLocation(location)).filePath("kaleidra");
}

} // namespace

filePlaces filePlacesFor(const QString &programFolder) {
  const QFileInfo info(programFolder);
  filePlaces places;
  places.besideProgram = info.isDir() && info.isWritable();
  const QDir settings(places.besideProgram ? programFolder
                                           : userFolder(QStandardPaths::GenericConfigLocation));
  const QDir data(places.besideProgram ? programFolder
                                       : userFolder(QStandardPaths::GenericDataLocation));
  places.settingsFile = settings.filePath("Kaleidra.ini");
  places.paletteFolder = data.filePath("Kaleidra Palette Files");
  places.configurationFolder = data.filePath("Kaleidra Configuration Files");
  places.imageFolder = data.filePath("Kaleidra Image Files");
  return places;
}

QString programFolder() {
  const QString &standIn = standInFolder();
  return standIn.isEmpty() ? QCoreApplication::applicationDirPath() : standIn;
}

filePlaces programFilePlaces() { return filePlacesFor(programFolder()); }

void setProgramFolder(const QString &folder) { standInFolder() = folder; }

} // namespace kaleidra::gui
