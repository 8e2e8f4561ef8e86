// File > Recent Configurations (the last ten loaded or saved, kept in the settings file)
// and configuration files dropped on the window.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <vector>

#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;

// Keeps the recent list in recentConfigurations and shows it as numbered menu entries; a chosen
// entry and a dropped file both end in readConfiguration. Changes to the list here are followed by
// rebuildRecentMenu, since the entries are built anew from the list and not updated one by one.
// Choosing an entry whose file has gone checks the whole list, not just that entry. A drop is
// tested when it enters the window and again when it is released.
void MainWindow::noteRecentConfiguration(const QString &path) {
  const QFileInfo file(path);
  // A load of a name that does not exist reads defaults; there is nothing to reopen.
  if (!file.isFile()) return;
  // noteRecentFile works on standard strings, so the list is copied out, changed there and copied
  // back whole.
  std::vector<std::string> list;
  for (const QString &p : recentConfigurations) list.push_back(p.toStdString());
  noteRecentFile(list, file.absoluteFilePath().toStdString());
  recentConfigurations.clear();
  for (const std::string &p : list) recentConfigurations << QString::fromStdString(p);
  rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu() {
  recentMenu->clear();
  int number = 0;
  for (const QString &path : recentConfigurations) {
    ++number;
    // The tenth entry gets the key 0, as 10 % 10 is 0. The name is filled in last, so a %1 in it
    // stays as it is, and a doubled & shows as one instead of marking a key.
    const QString caption = QStringLiteral("&%1 %2")
                                .arg(number % 10)
                                .arg(QFileInfo(path).fileName().replace('&', "&&"));
    QAction *item = recentMenu->addAction(caption);
    item->setToolTip(path);
    item->setStatusTip(path);
    connect(item, &QAction::triggered, this, [this, path] { onRecentConfigurationChosen(path); });
  }
  recentMenu->setEnabled(!recentConfigurations.isEmpty());
  recentMenu->setToolTipsVisible(true);
}

void MainWindow::pruneRecentConfigurations() {
  // The names are collected before the erase, because the message needs them afterwards.
  QStringList missing;
  for (const QString &path : recentConfigurations)
    if (!QFileInfo(path).isFile()) missing << QFileInfo(path).fileName();
  if (missing.isEmpty()) return;
  recentConfigurations.erase(
      std::remove_if(recentConfigurations.begin(), recentConfigurations.end(),
                     [](const QString &path) { return !QFileInfo(path).isFile(); }),
      recentConfigurations.end());
  rebuildRecentMenu();
  document_->showStatus(
      missing.size() == 1
          ? tr("%1 is gone; removed from the recent list.").arg(missing.first()).toStdString()
          : tr("%1 recent files are gone; removed.").arg(missing.size()).toStdString());
  syncFromDocument();
}

void MainWindow::onRecentConfigurationChosen(const QString &path) {
  if (!QFileInfo(path).isFile()) {
    pruneRecentConfigurations();
    return;
  }
  readConfiguration(path);
}

bool MainWindow::isConfigurationDrop(const QString &path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  // An empty path needs no test of its own: its suffix is empty, so it is refused. A folder named
  // old.cfg fails isFile.
  return (suffix == "cfg" || suffix == "ini") && QFileInfo(path).isFile();
}

namespace {

// The one local file a drop carries, or an empty text.
QString droppedFile(const QMimeData *data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return QString();
  const QUrl url = data->urls().first();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event) {
  // A drag that is not accepted here leads to no drop event.
  if (isConfigurationDrop(droppedFile(event->mimeData()))) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event) {
  const QString path = droppedFile(event->mimeData());
  if (!isConfigurationDrop(path)) return;
  event->acceptProposedAction();
  readConfiguration(path);
}

} // namespace kaleidra::gui
