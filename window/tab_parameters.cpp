// The "Parameters" tab: the parameter preview with its range track bar, and the arrow
// buttons of the equations with viewing angles. The parameter frame is added at run time.
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "widgets/panels.h"
#include "window/component_names.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra::gui;

// Builds the preview picture, its range bar and a cross of five view buttons at scaled design
// positions, then prepares the bitmap that the preview shows. The bitmap takes its size from the
// view, so it can be made only after the view has its geometry. No signal is connected here.
void MainWindow::buildParametersTab() {
  const DesignScale &s = scale_;
  QWidget *box = parametersContents;

  previewPanel = new BevelPanel(box);
  previewPanel->setObjectName(componentName::previewPanel);
  previewPanel->setBevels(Bevel::lowered, Bevel::none, 1);
  previewPanel->setColor(palette().color(QPalette::Base));
  // 162 is the 160 of the picture and one for the bevel on each side.
  place(previewPanel, s, 92, 20, 162, 162);
  previewView = new ImageView(previewPanel);
  previewView->setObjectName(componentName::previewView);
  previewView->setCursor(Qt::CrossCursor);
  previewView->setGeometry(1, 1, s(160), s(160));

  previewRangeBar = new QSlider(Qt::Horizontal, box);
  previewRangeBar->setObjectName(componentName::previewRangeBar);
  previewRangeBar->setRange(0, 300);
  // A page step moves by one tick, so three pages cross the whole bar.
  previewRangeBar->setPageStep(100);
  previewRangeBar->setTickInterval(100);
  previewRangeBar->setTickPosition(QSlider::TicksBelow);
  place(previewRangeBar, s, 86, 196, 160, 37);

  previewRangeLabel = new QLabel("2", box);
  previewRangeLabel->setObjectName(componentName::previewRangeLabel);
  placeAt(previewRangeLabel, s, 254, 211);

  joyButtonsPanel = new BevelPanel(box);
  joyButtonsPanel->setObjectName(componentName::joyButtonsPanel);
  joyButtonsPanel->setBevels(Bevel::lowered, Bevel::none, 1);
  place(joyButtonsPanel, s, 24, 124, 56, 56);
  joyButtonsPanel->hide();
  struct joyButton {
    // A reference to the window's own pointer, so that the assignment in the loop fills the member
    // and not a copy.
    QPushButton *&button;
    const char *name;
    int left, top;
  };
  // Buttons of 16 at 4, 20 and 36 touch each other and form a cross. The last ends at 52, which
  // leaves the same margin of 4 in the panel of 56.
  for (const joyButton &j : {joyButton{viewUpButton, componentName::viewUpButton, 20, 4},
                             joyButton{viewCenterButton, componentName::viewCenterButton, 20, 20},
                             joyButton{viewDownButton, componentName::viewDownButton, 20, 36},
                             joyButton{viewLeftButton, componentName::viewLeftButton, 4, 20},
                             joyButton{viewRightButton, componentName::viewRightButton, 36, 20}}) {
    j.button = new QPushButton(joyButtonsPanel);
    j.button->setObjectName(j.name);
    place(j.button, s, j.left, j.top, 16, 16);
  }

  previewBitmap_ = QImage(previewView->width(), previewView->height(), QImage::Format_RGB32);
  // A new QImage holds undefined pixels, so it is filled before it can be shown.
  previewBitmap_.fill(palette().color(QPalette::Base));
  // The view asks for the picture through this function, so it gets whatever previewBitmap_ holds
  // at that moment, even after the bitmap has been replaced.
  previewView->setSource([this] { return previewBitmap_; });
}

} // namespace kaleidra::gui
