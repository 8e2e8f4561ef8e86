// Explore > Discover...: a non-modal window of thumbnails of attractors the search finds
// for the current procedure or for all of them, each adopted in the main window by a
// click. The search and the thumbnails' draws run on a thread of their own.
#pragma once

#include <QWidget>
#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "engine/attractor_search.h"

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
namespace kaleidra::gui {

class MainWindow;

class DiscoverWindow : public QWidget {
  Q_OBJECT

public:
  static constexpr int thumbnailCount = 12;
  static constexpr int thumbnailSide = 160;

  // Adds Explore > Discover... (Ctrl+D) to the window's menu.
  explicit DiscoverWindow(MainWindow &window);
  ~DiscoverWindow() override;

  // A new batch: random configurations, or ("Near this one") small changes of the main
  // window's current one. A batch still running stops first.
  void startBatch(bool near);
  // "All procedures" / "This procedure".
  void setAllProcedures(bool all);
  bool allProcedures() const { return allProcedures_; }
  // Clicking thumbnail i: the main window adopts its configuration.
  void adopt(int i);

  bool searching() const { return worker_.joinable() && !finished_; }
  int shownCount() const { return static_cast<int>(found_.size()); }
  const discovery &shown(int i) const { return found_[static_cast<std::size_t>(i)]; }

  QAction *discoverItem = nullptr;
  QPushButton *moreButton = nullptr, *nearButton = nullptr, *scopeButton = nullptr;
  QLabel *statusLabel = nullptr;
  std::array<QToolButton *, thumbnailCount> thumbnails{};

signals:
  // A thumbnail arrived, or the batch ended (for the tests).
  void thumbnailShown(int i);
  void batchEnded();

protected:
  void closeEvent(QCloseEvent *event) override;
  // The main window's equation may have changed meanwhile: the buttons follow it.
  bool event(QEvent *event) override;
  void hideEvent(QHideEvent *event) override;

private:
  void openWindow();
  void stopSearch();
  void showJudging(unsigned batch, int kept, int pool);
  void showFound(unsigned batch, const discovery &d, const QImage &picture);
  void showEnded(unsigned batch, const searchStatistics &stats, double seconds);
  void updateButtons();
  // The current row is searched, or all rows when it is not searchable.
  int searchedRow() const;

  MainWindow &window_;
  bool allProcedures_ = false;
  std::vector<discovery> found_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  unsigned batch_ = 0;
  bool finished_ = true;
  // The last batch ran to its end (it was not stopped by closing the window), and whether
  // it looked near the main window's configuration.
  bool batchComplete_ = false;
  bool lastNear_ = false;
};

} // namespace kaleidra::gui
