// Explore > Parameter Map...: a non-modal window picturing the largest Lyapunov exponent of
// the main window's configuration over a rectangle of two of its coefficients, filled in
// coarse cells first on a thread of its own; a click on the map adopts that point's
// coefficients in the main window as one Back/Forward entry.
#pragma once

#include <QImage>
#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "engine/parameter_map.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
namespace kaleidra::gui {

class MainWindow;
class MapView;

class ParameterMapWindow : public QWidget {
  Q_OBJECT

public:
  // The side the map is shown at, whatever its number of cells.
  static constexpr int viewSide = 384;

  // Adds Explore > Parameter Map... to the window's menu.
  explicit ParameterMapWindow(MainWindow &window);
  ~ParameterMapWindow() override;

  // Maps the main window's configuration now, over the fields and ranges shown; a map
  // still being made stops first.
  void startMap();
  // The configuration of cell (column, row) becomes the main window's.
  void adoptCell(int column, int row);

  bool mapping() const { return worker_.joinable() && !finished_; }
  // The map shown (its last pass so far) and the request it was made for.
  const parameterMap &shownMap() const { return map_; }
  const parameterMapRequest &shownRequest() const { return request_; }

  QAction *parameterMapItem = nullptr;
  QComboBox *fieldACombo = nullptr, *fieldBCombo = nullptr;
  QLineEdit *lowAEdit = nullptr, *highAEdit = nullptr, *lowBEdit = nullptr, *highBEdit = nullptr;
  QSpinBox *sizeSpin = nullptr;
  QPushButton *mapButton = nullptr;
  QLabel *pointLabel = nullptr, *statusLabel = nullptr;
  MapView *view = nullptr;

signals:
  // A pass of the map is shown, or the map is finished (for the tests).
  void passShown(int passesDone);
  void mapFinished();

protected:
  void closeEvent(QCloseEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  bool event(QEvent *event) override;

private:
  void openWindow();
  // The fields of the main window's current row, their ranges at their defaults.
  void takeCurrentRow();
  void fieldChosen(bool across);
  // The range edits of one way at the default range of its field.
  void setDefaultRange(bool across);
  void stopMap();
  void showPass(unsigned generation, const parameterMap &map, double seconds);
  void showPoint(int column, int row);
  void updateMarker();

  MainWindow &window_;
  int shownRow_ = 0;
  int chosenA_ = 0, chosenB_ = 0; // the fields the combos showed last
  parameterMapRequest request_;
  parameterMap map_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  unsigned generation_ = 0;
  bool finished_ = true;
  bool settingFields_ = false;
};

// The map, scaled to the view, with a cross where the main window's configuration is.
class MapView : public QWidget {
  Q_OBJECT

public:
  explicit MapView(QWidget *parent);
  void setPicture(QImage picture);
  // The cross at (fx, fy), fractions of the width and height from the top left; none when
  // not given.
  void setMarker(std::optional<QPointF> at);
  const QImage &picture() const { return picture_; }
  // The cell under a point of the view, none outside the map.
  std::optional<QPoint> cellAt(const QPointF &at) const;
  QRect pictureRect() const;

signals:
  void cellPointed(int column, int row);
  void cellClicked(int column, int row);
  void left();

protected:
  void paintEvent(QPaintEvent *) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *) override;

private:
  QImage picture_;
  std::optional<QPointF> marker_;
};

} // namespace kaleidra::gui
