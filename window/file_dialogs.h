// The save and open dialogs of the File menu as one replaceable step: the window asks
// for a path through a request, so tests can answer without a real dialog.
#pragma once

#include <QString>

class QWidget;

namespace kaleidra::gui {

struct FileDialogRequest {
  enum class Kind { save, open };
  Kind kind = Kind::save;
  QString title;
  QString filter; // Qt form: "Name (*.ext);;Other (*.ext)", the first entry selected
  QString defaultSuffix;
  QString folder;
};

// The chosen path, or an empty text when the user cancelled. Save dialogs ask before they
// overwrite a file; open dialogs accept a name of a file that does not exist.
QString runFileDialog(QWidget *owner, const FileDialogRequest &request);

// Creates folder (and its parents) when it is missing; a failure is ignored, and the dialog
// then opens wherever the platform puts it.
void ensureFolder(const QString &folder);

} // namespace kaleidra::gui
