// The real file dialogs behind the File menu's items.
#include "window/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kaleidra::gui {

QString runFileDialog(QWidget *owner, const FileDialogRequest &request) {
  QFileDialog dialog(owner, request.title, request.folder, request.filter);
  dialog.setObjectName(request.kind == FileDialogRequest::Kind::save ? "saveDialog" : "openDialog");
  dialog.setAcceptMode(request.kind == FileDialogRequest::Kind::save ? QFileDialog::AcceptSave
                                                                     : QFileDialog::AcceptOpen);
  // AnyFile: a configuration to load need not exist (it then reads as an empty one).
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.setSizeGripEnabled(true);
  if (dialog.exec() != QDialog::Accepted) return QString();
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

void ensureFolder(const QString &folder) {
  if (folder.isEmpty() || QFileInfo(folder).isDir()) return;
  // The user's data folder may itself be missing yet (a first run of an installed copy).
  QDir().mkpath(folder);
}

} // namespace kaleidra::gui
