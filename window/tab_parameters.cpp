// The "Parameters" tab: the parameter preview with its range track bar, and the arrow
// buttons of the equations with viewing angles. The parameter frame is added at run time.
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "window/main_window.h"
#include "widgets/panels.h"

using namespace kaleidra::gui;

void MainWindow::buildParametersTab() {
  const DesignScale &s = scale_;
  QWidget *box = ScrollBox1Contents;

  PanelImage2 = new BevelPanel(box);
  PanelImage2->setObjectName("PanelImage2");
  PanelImage2->setBevels(Bevel::lowered, Bevel::none, 1);
  PanelImage2->setColor(palette().color(QPalette::Base));
  place(PanelImage2, s, 92, 20, 162, 162);
  Image2 = new ImageView(PanelImage2);
  Image2->setObjectName("Image2");
  Image2->setCursor(Qt::CrossCursor);
  Image2->setGeometry(1, 1, s(160), s(160));

  TrackBar1 = new QSlider(Qt::Horizontal, box);
  TrackBar1->setObjectName("TrackBar1");
  TrackBar1->setRange(0, 300);
  TrackBar1->setPageStep(100);
  TrackBar1->setTickInterval(100);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  place(TrackBar1, s, 86, 196, 160, 37);

  Label0 = new QLabel("2", box);
  Label0->setObjectName("Label0");
  placeAt(Label0, s, 254, 211);

  PanelJoyButtons1 = new BevelPanel(box);
  PanelJoyButtons1->setObjectName("PanelJoyButtons1");
  PanelJoyButtons1->setBevels(Bevel::lowered, Bevel::none, 1);
  place(PanelJoyButtons1, s, 24, 124, 56, 56);
  PanelJoyButtons1->hide();
  struct Joy {
    QPushButton *&button;
    const char *name;
    int left, top;
  };
  for (const Joy &j : {Joy{ButtonUp, "ButtonUp", 20, 4}, Joy{ButtonCenter, "ButtonCenter", 20, 20},
                       Joy{ButtonDown, "ButtonDown", 20, 36}, Joy{ButtonLeft, "ButtonLeft", 4, 20},
                       Joy{ButtonRight, "ButtonRight", 36, 20}}) {
    j.button = new QPushButton(PanelJoyButtons1);
    j.button->setObjectName(j.name);
    place(j.button, s, j.left, j.top, 16, 16);
    // Turning the view by these buttons belongs to image navigation, not built yet.
    j.button->setEnabled(false);
  }

  previewBitmap_ = QImage(Image2->width(), Image2->height(), QImage::Format_RGB32);
  previewBitmap_.fill(palette().color(QPalette::Base));
  Image2->setSource([this] { return previewBitmap_; });
}
