// File > Save Image As...: the document's picture into a PNG or bitmap file chosen in a
// save dialog, and the folder the next save opens in.
#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include "files/image_file.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// The hourglass for the time of a save, restored however the save ends.
struct waitCursor {
  waitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~waitCursor() { QApplication::restoreOverrideCursor(); }
  waitCursor(const waitCursor &) = delete;
  waitCursor &operator=(const waitCursor &) = delete;
};

} // namespace

void MainWindow::SaveImageAs() {
  // An empty text would name the current folder, which always exists.
  if (saveFolder.isEmpty() || !QFileInfo(saveFolder).isDir()) saveFolder = DefaultImageFolder();
  ensureFolder(saveFolder);

  FileDialogRequest request;
  request.kind = FileDialogRequest::Kind::save;
  request.title = tr("Save Image As");
  request.filter = tr("Portable Network Graphics (*.png);;Windows Bitmap (*.bmp)");
  request.defaultSuffix = QStringLiteral("png");
  request.folder = saveFolder;
  const QString path = chooseFile ? chooseFile(request) : runFileDialog(this, request);
  if (path.isEmpty()) return;

  {
    const waitCursor wait;
    // A failure leaves the status bar and saveFolder as they were for the error report.
    // A PNG carries the configuration that made it, so it can be loaded again.
    writeImageFile(
        QFile::encodeName(path).toStdString(), document_->view().mainImage,
        document_->configurationText(QFile::encodeName(DefaultImageFolder()).toStdString()));
  }
  const QFileInfo saved(path);
  document_->showStatus(tr("Saved as %1.").arg(saved.fileName()).toStdString());
  saveFolder = saved.absolutePath();
  syncFromDocument();
}

} // namespace kaleidra::gui
