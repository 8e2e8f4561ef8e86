// The settings file from the window's side: its bounds, state, image folder and tab read
// at start-up and captured at close, the normal bounds of a maximized window, and the
// close rule of the document.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

#include "files/window_names.h"
#include "window/file_places.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

std::string localPath(const QString &path) { return QFile::encodeName(path).toStdString(); }

QString shownPath(const std::string &path) { return QFile::decodeName(path.c_str()); }

} // namespace

void MainWindow::readSettingsFile() {
  const filePlaces places = programFilePlaces();
  const std::optional<windowSettings> settings = readSettingsAtStart(
      *document_, localPath(places.settingsFile), localPath(DefaultImageFolder()));
  // Without a (readable) file the window keeps the size and place the screen gave it.
  if (!settings) return;
  startedFromSettings = true;
  applyWindowSettings(*settings);
  recentConfigurations.clear();
  for (const std::string &path : settings->recentFiles) recentConfigurations << shownPath(path);
  rebuildRecentMenu();
}

void MainWindow::applyWindowSettings(const windowSettings &s) {
  if (s.left != unsetBound && s.top != unsetBound) move(s.left, s.top);
  if (s.width != unsetBound && s.height != unsetBound)
    resize(s.width, s.height);
  else
    SizeWindowFromScreen();
  if (s.maximized) {
    if (s.hasNormalRect())
      normalRect =
          QRect(QPoint(s.normalLeft, s.normalTop), QPoint(s.normalRight - 1, s.normalBottom - 1));
    // The normal bounds first, so that un-maximizing returns to them.
    if (!normalRect.isNull() && !isVisible()) setGeometry(normalRect);
    setWindowState(windowState() | Qt::WindowMaximized);
  }
  saveFolder = shownPath(s.saveFolder);
  // A name that matches no tab sheet leaves the tab as it is (a tab control always shows
  // one); a name of another component was refused by the reader.
  const windowComponent tab = findWindowComponent(s.tabSheet);
  if (tab.kind == componentKind::tabSheet) controlTabs->setCurrentIndex(tab.number - 1);
}

void MainWindow::restoreNormalBounds() {
  if (!isMaximized() || normalRect.isNull() || normalGeometry() == normalRect) return;
  // Qt keeps a maximized window's normal bounds itself; they are replaced by passing
  // through the normal state, the window ending maximized as before.
  setWindowState(windowState() & ~Qt::WindowMaximized);
  setGeometry(normalRect);
  setWindowState(windowState() | Qt::WindowMaximized);
}

windowSettings MainWindow::captureWindowSettings() const {
  windowSettings s;
  // In a view mode the bounds to come back to are those kept on entering it.
  const bool inMode = viewMode != ViewMode::normal;
  const QRect normal =
      inMode ? normalRect : (normalGeometry().isNull() ? geometry() : normalGeometry());
  const QRect bounds = inMode ? normalRect : QRect(pos(), size());
  s.left = bounds.left();
  s.top = bounds.top();
  s.width = bounds.width();
  s.height = bounds.height();
  s.maximized = inMode ? savedWindowState.testFlag(Qt::WindowMaximized) : isMaximized();
  s.normalLeft = normal.left();
  s.normalTop = normal.top();
  s.normalRight = normal.left() + normal.width();
  s.normalBottom = normal.top() + normal.height();
  s.saveFolder = localPath(saveFolder.isEmpty() ? DefaultImageFolder() : saveFolder);
  if (const QWidget *tab = controlTabs->currentWidget())
    s.tabSheet = tab->objectName().toStdString();
  for (const QString &path : recentConfigurations) s.recentFiles.push_back(localPath(path));
  return s;
}

void MainWindow::writeSettingsAtClose() {
  const filePlaces places = programFilePlaces();
  if (document_->view().options.saveSettings)
    QDir().mkpath(QFileInfo(places.settingsFile).absolutePath());
  windowSettings window = captureWindowSettings();
  normalRect = QRect(QPoint(window.normalLeft, window.normalTop),
                     QPoint(window.normalRight - 1, window.normalBottom - 1));
  kaleidra::writeSettingsAtClose(*document_, window, localPath(places.settingsFile),
                                 localPath(DefaultImageFolder()));
}

} // namespace kaleidra::gui
