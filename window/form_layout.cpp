// The main window's frame: the image panel on the left, the tabbed panel aligned right,
// the status bar at the bottom, and the timers.
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "window/main_window.h"
#include "widgets/panels.h"

using namespace kaleidra::gui;

namespace {

// The system's application-workspace colour: the window's background behind the image.
const QColor applicationWorkspace(171, 171, 171);

// A scroll box without border whose contents keep the size their controls need.
QScrollArea *makeScrollBox(QWidget *page, const char *name, QWidget *&contents) {
  auto *box = new QScrollArea(page);
  box->setObjectName(name);
  box->setFrameShape(QFrame::NoFrame);
  box->setWidgetResizable(false);
  contents = new QWidget;
  contents->setObjectName(QString::fromLatin1(name) + "Contents");
  box->setWidget(contents);
  return box;
}

} // namespace

void MainWindow::buildClientArea() {
  const DesignScale &s = scale_;
  auto *client = new ClientArea(this);
  client->onResize = [this] { layoutClientArea(); };
  clientArea_ = client;
  clientArea_->setObjectName("ClientArea");
  client->background = applicationWorkspace;
  setCentralWidget(clientArea_);

  // Image1 inside a borderless scroll box inside a bevelled black panel; the panel's size
  // follows the image's.
  PanelImage1 = new BevelPanel(clientArea_);
  PanelImage1->setObjectName("PanelImage1");
  PanelImage1->setBevels(Bevel::raised, Bevel::lowered, s(2));
  PanelImage1->setColor(Qt::black);
  PanelImage1->setCursor(Qt::SizeFDiagCursor);
  place(PanelImage1, s, 0, 0, 408, 408);
  ScrollBoxImage1 = new QWidget(PanelImage1);
  ScrollBoxImage1->setObjectName("ScrollBoxImage1");
  place(ScrollBoxImage1, s, 4, 4, 400, 400);
  Image1 = new ImageView(ScrollBoxImage1);
  Image1->setObjectName("Image1");
  Image1->setCursor(Qt::ArrowCursor);
  place(Image1, s, 0, 0, 400, 400);

  StatusBar1 = new PanelStatusBar(clientArea_);
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setPanelWidths({s(300), s(200)});

  PanelPageControl1 = new BevelPanel(clientArea_);
  PanelPageControl1->setObjectName("PanelPageControl1");
  PanelPageControl1->setBevels(Bevel::lowered, Bevel::none, 1);
  PageControl1 = new QTabWidget(PanelPageControl1);
  PageControl1->setObjectName("PageControl1");
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName("TabSheet2");
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName("TabSheet3");
  PageControl1->addTab(TabSheet1, "Parameters");
  PageControl1->addTab(TabSheet2, "Display");
  PageControl1->addTab(TabSheet3, "Palette");
  ScrollBox1 = makeScrollBox(TabSheet1, "ScrollBox1", ScrollBox1Contents);
  ScrollBox2 = makeScrollBox(TabSheet2, "ScrollBox2", ScrollBox2Contents);
  ScrollBox3 = makeScrollBox(TabSheet3, "ScrollBox3", ScrollBox3Contents);
  for (QWidget *page : {TabSheet1, TabSheet2, TabSheet3}) {
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(page->findChild<QScrollArea *>());
  }

  buildParametersTab();
  buildDisplayTab();
  buildPaletteTab();
  for (QWidget *contents : {ScrollBox1Contents, ScrollBox2Contents, ScrollBox3Contents})
    fitScrollContents(contents);

  animateTimer = new QTimer(this);
  animateTimer->setObjectName("animateTimer");
  animateTimer->setInterval(40);
  statusTimer = new QTimer(this);
  statusTimer->setObjectName("statusTimer");
  statusTimer->setInterval(50);

  // The client area of the design, 788 x 530 below the menu.
  resize(s(788), s(530) + menuBar()->sizeHint().height());
}

// The panel aligned right takes the full height above the status bar; the status bar the
// bottom edge.
void MainWindow::layoutClientArea() {
  if (!clientArea_) return;
  const DesignScale &s = scale_;
  const int w = clientArea_->width(), h = clientArea_->height();
  const int barHeight = s(26);
  StatusBar1->setGeometry(0, h - barHeight, w, barHeight);
  const int panelWidth = s(316);
  PanelPageControl1->setGeometry(w - panelWidth, 0, panelWidth, h - barHeight);
  const int b = PanelPageControl1->borderWidth();
  PageControl1->setGeometry(b, b, panelWidth - 2 * b, h - barHeight - 2 * b);
}

// A scroll box's contents are as large as the controls in it reach.
void MainWindow::fitScrollContents(QWidget *contents) {
  QRect reach;
  for (QObject *child : contents->children()) {
    auto *w = qobject_cast<QWidget *>(child);
    if (w && !w->isWindow() && !w->isHidden()) reach |= w->geometry();
  }
  contents->resize(reach.right() + 1 + scale_(4), reach.bottom() + 1 + scale_(4));
}
