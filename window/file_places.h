// Where the program's files go: beside the executable while its folder is writable and it
// is not an installed copy (the build tree, a portable copy), otherwise in the user's
// configuration folder (the settings file) and data folder (palettes, configurations), as
// the desktop's conventions place them ($XDG_CONFIG_HOME/kaleidra, $XDG_DATA_HOME/kaleidra),
// and images in $(xdg-user-dir PICTURES)/Kaleidra.
#pragma once

#include <QString>

namespace kaleidra::gui {

struct filePlaces {
  QString settingsFile;        // "Kaleidra.ini"
  QString paletteFolder;       // "Kaleidra Palette Files"
  QString configurationFolder; // "Kaleidra Configuration Files"
  QString imageFolder;         // "Kaleidra Image Files", or the pictures folder's "Kaleidra"
  bool besideProgram = true;
};

// True for a bin folder with a share/kaleidra beside it: an installed program.
bool isInstalledProgramFolder(const QString &programFolder);

// The places for a program whose executable is in programFolder.
filePlaces filePlacesFor(const QString &programFolder);

// The places of the running program: those of the executable's folder, or of the folder
// standing in for it (tests).
filePlaces programFilePlaces();

// The executable's folder, or the folder standing in for it.
QString programFolder();

// Makes folder stand in for the executable's folder; an empty text restores it.
void setProgramFolder(const QString &folder);

} // namespace kaleidra::gui
