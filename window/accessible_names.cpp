// The accessible names of the controls whose caption does not name them: icon buttons,
// pictures, track bars and the palette editor's grid. Fields with a caption beside them
// are named by it (its buddy); descriptions are the tooltips.
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "widgets/decimal_spin_edit.h"
#include "widgets/panels.h"
#include "window/main_window.h"
#include "window/palette_editor.h"

namespace kaleidra::gui {

void MainWindow::nameControls() {
  struct name {
    QWidget *control;
    QString text;
  };
  const name names[] = {
      {imageView, tr("picture")},
      {previewView, tr("parameter preview")},
      {previewRangeBar, tr("preview range")},
      {viewUpButton, tr("turn up")},
      {viewDownButton, tr("turn down")},
      {viewLeftButton, tr("turn left")},
      {viewRightButton, tr("turn right")},
      {viewCenterButton, tr("reset the viewing angles")},
      {stripView, tr("palette strip")},
      {animateButton, tr("animate image")},
      {repaintButton, tr("repaint image")},
      {graphView, tr("histogram")},
      {paletteEditor->stripView, tr("palette colours")},
      {paletteEditor->markerView, tr("palette positions")},
      {paletteEditor->grid, tr("palette rows")},
      {paletteEditor->grid->verticalHeader(), tr("row numbers")},
      {paletteEditor->grid->horizontalHeader(), tr("columns")},
  };
  for (const name &n : names)
    if (n.control->accessibleName().isEmpty()) n.control->setAccessibleName(n.text);
  paletteEditor->grid->setAccessibleDescription(
      tr("The palette's rows: a colour and its position on the palette"));
  paletteEditor->grid->verticalHeader()->setAccessibleDescription(
      tr("Left click: insert a row below; right click: delete the row"));
  paletteEditor->grid->horizontalHeader()->setAccessibleDescription(
      tr("The colour and the position of each row"));
  controlTabs->tabBar()->setAccessibleName(tr("control panels"));
  controlTabs->tabBar()->setAccessibleDescription(tr("Parameters, display and palette"));
}

} // namespace kaleidra::gui
