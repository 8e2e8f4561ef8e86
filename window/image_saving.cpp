// File > Save Image As...: the current picture into a PNG or bitmap file chosen in a save
// dialog, and the folder the next save opens in.
#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "window/main_window.h"
#include "widgets/panels.h"
#include "files/image_file.h"
#include "render/picture.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// The hourglass for the time of a save, restored however the save ends.
struct WaitCursor {
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

void MainWindow::SaveAs1Click() { SaveImageAs(); }

void MainWindow::SaveImageAs() {
  // An empty text would name the current folder, which always exists.
  if (saveFolder.isEmpty() || !QFileInfo(saveFolder).isDir()) saveFolder = DefaultImageFolder();
  ensureFolder(saveFolder);

  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::save;
  request.title = QStringLiteral("Save Image As");
  request.filter = QStringLiteral("Portable Network Graphics (*.png);;Windows Bitmap (*.bmp)");
  request.defaultSuffix = QStringLiteral("png");
  request.folder = saveFolder;
  const QString path = chooseFile ? chooseFile(request) : runFileDialog(this, request);
  if (path.isEmpty()) return;

  WaitCursor wait;
  // A failure leaves the status bar and saveFolder as they were for the error report.
  writeImageFile(QFile::encodeName(path).toStdString(), mainImage);
  const QFileInfo saved(path);
  StatusBar1->setPanelText(1, QStringLiteral("Saved as ") + saved.fileName() + '.');
  saveFolder = saved.absolutePath();
}
