// The main window's frame: the image panel on the left, the tabbed panel aligned right,
// the status bar with the draw's progress bar at the bottom, and the timers.
#include <QMenuBar>
#include <QProgressBar>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "files/window_names.h"
#include "widgets/panels.h"
#include "window/component_names.h"
#include "window/main_window.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// Design widths of the status bar's two panels.
constexpr int imageStatusWidth = 300, messageWidth = 200, progressBarWidth = 200;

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

QWidget *makeTabSheet(QTabWidget *tabs, int number, const QString &caption) {
  const std::string_view name = tabSheetNames[static_cast<std::size_t>(number)];
  auto *page = new QWidget;
  page->setObjectName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  tabs->addTab(page, caption);
  return page;
}

} // namespace

void MainWindow::buildClientArea() {
  const DesignScale &s = scale_;
  auto *client = new ClientArea(this);
  client->onResize = [this] { onClientResized(); };
  clientArea_ = client;
  clientArea_->setObjectName("ClientArea");
  setCentralWidget(clientArea_);

  // The image inside a borderless scroll box inside a bevelled black panel; the panel's
  // size follows the image's.
  imagePanel = new BevelPanel(clientArea_);
  imagePanel->setObjectName(componentName::imagePanel);
  imagePanel->setBevels(Bevel::raised, Bevel::lowered, s(2));
  imagePanel->setColor(Qt::black);
  imagePanel->setCursor(Qt::SizeFDiagCursor);
  place(imagePanel, s, 0, 0, 408, 408);
  imageScrollBox = new QWidget(imagePanel);
  imageScrollBox->setObjectName(componentName::imageScrollBox);
  place(imageScrollBox, s, 4, 4, 400, 400);
  imageView = new ImageView(imageScrollBox);
  imageView->setObjectName(componentName::imageView);
  imageView->setCursor(Qt::ArrowCursor);
  place(imageView, s, 0, 0, 400, 400);

  statusPanels = new PanelStatusBar(clientArea_);
  statusPanels->setObjectName(componentName::statusBar);
  statusPanels->setPanelWidths({s(imageStatusWidth), s(messageWidth)});
  drawProgressBar = new QProgressBar(statusPanels);
  drawProgressBar->setObjectName("drawProgressBar");
  drawProgressBar->setTextVisible(false);
  drawProgressBar->hide();

  controlPanel = new BevelPanel(clientArea_);
  controlPanel->setObjectName(componentName::controlPanel);
  controlPanel->setBevels(Bevel::lowered, Bevel::none, 1);
  controlTabs = new QTabWidget(controlPanel);
  controlTabs->setObjectName(componentName::controlTabs);
  parametersPage = makeTabSheet(controlTabs, 1, tr("Parameters"));
  displayPage = makeTabSheet(controlTabs, 2, tr("Display"));
  palettePage = makeTabSheet(controlTabs, 3, tr("Palette"));
  parametersScrollBox =
      makeScrollBox(parametersPage, componentName::parametersScrollBox, parametersContents);
  displayScrollBox = makeScrollBox(displayPage, componentName::displayScrollBox, displayContents);
  paletteScrollBox = makeScrollBox(palettePage, componentName::paletteScrollBox, paletteContents);
  for (QWidget *page : {parametersPage, displayPage, palettePage}) {
    auto *fill = new QVBoxLayout(page);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(page->findChild<QScrollArea *>());
  }

  buildParametersTab();
  buildDisplayTab();
  buildPaletteTab();
  for (QWidget *contents : {parametersContents, displayContents, paletteContents})
    fitScrollContents(contents);

  animateTimer = new QTimer(this);
  animateTimer->setObjectName(componentName::animateTimer);
  animateTimer->setInterval(40);
  statusTimer = new QTimer(this);
  statusTimer->setObjectName(componentName::statusTimer);
  statusTimer->setInterval(50);

  // The client area of the design, 788 x 530 below the menu.
  resize(s(788), s(530) + menuBar()->sizeHint().height());
}

// The panel aligned right takes the full height above the status bar; the status bar the
// bottom edge, with the progress bar after its two panels.
void MainWindow::layoutClientArea() {
  if (!clientArea_) return;
  const DesignScale &s = scale_;
  const int w = clientArea_->width(), h = clientArea_->height();
  const int barHeight = s(26);
  statusPanels->setGeometry(0, h - barHeight, w, barHeight);
  const int progressLeft = s(imageStatusWidth + messageWidth) + s(8);
  drawProgressBar->setGeometry(progressLeft, s(5),
                               std::max(0, std::min(s(progressBarWidth), w - progressLeft - s(8))),
                               barHeight - s(10));
  const int panelWidth = s(316);
  controlPanel->setGeometry(w - panelWidth, 0, panelWidth, h - barHeight);
  const int b = controlPanel->borderWidth();
  controlTabs->setGeometry(b, b, panelWidth - 2 * b, h - barHeight - 2 * b);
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

} // namespace kaleidra::gui
