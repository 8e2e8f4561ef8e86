// Creation, first activation and closing of the main window, and the handlers of the
// File, Tools and Help menus that belong to it.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "numbers/number_text.h"
#include "widgets/decimal_spin_edit.h"
#include "widgets/panels.h"
#include "window/about_box.h"
#include "window/discover_window.h"
#include "window/draft_host.h"
#include "window/draw_controller.h"
#include "window/file_places.h"
#include "window/image_navigation.h"
#include "window/main_window.h"
#include "window/options_dialog.h"
#include "window/palette_editor.h"
#include "window/parameter_map_window.h"
#include "window/window_placement.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

void systemBeep() { QApplication::beep(); }

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), drawController_(std::make_unique<DrawController>()) {
  scale_.m = screenPixelsPerInch();
  setObjectName("mainWindow");
  setWindowTitle("Kaleidra");
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/kaleidra-%1.png").arg(size));
  setWindowIcon(icon);
  QFont f("Arial");
  f.setPixelSize(scale_(13));
  setFont(f);
  setBeepHook(systemBeep);

  buildMenu();
  buildClientArea();
  optionsDialog = new OptionsDialog(this);
  paletteEditor = new PaletteEditor(scale_, this);
  startDocument();
  connectHandlers();
  connectDrawController();
  connectDraftHost();
  imageNavigation = new ImageNavigation(*this);
  discoverWindow = new DiscoverWindow(*this);
  parameterMapWindow = new ParameterMapWindow(*this);
  buildToolTips();
  nameControls();
  setAcceptDrops(true);
  syncFromDocument();
  aboutBox = new AboutBox(this);
  connect(recentMenu, &QMenu::aboutToShow, this, &MainWindow::pruneRecentConfigurations);
  rebuildRecentMenu();
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  // Before the widgets go: their events while the window is taken apart must not reach
  // the gestures of a half-destroyed window.
  delete discoverWindow; // its search stops before the gestures it adopts through go
  discoverWindow = nullptr;
  delete parameterMapWindow; // the same for its map
  parameterMapWindow = nullptr;
  delete imageNavigation;
  imageNavigation = nullptr;
  drawController_->cancelDraw();
  // The views read the document's pictures; nothing may paint from them any more.
  imageView->setSource({});
  graphView->setSource({});
  stripView->setSource({});
  restoreCursor();
}

// The document takes the sizes the layout gave the pictures, and the start equation.
void MainWindow::startDocument() {
  previewSize = previewView->width();
  draftHost_ = std::make_unique<DraftHost>(
      *drawController_, [this] { return document_ && document_->view().options.draftPictures; });
  document_ = std::make_unique<Document>(*draftHost_, previewSize);
  Document &doc = *document_;
  doc.setImageSize(toImagePixels(imageView->width()), toImagePixels(imageView->height()));
  doc.setGraphSize(graphView->width(), graphView->height());
  doc.fillImage();
  doc.clearGraph();
  doc.setStartingRow(procedureIndexOf(startProcedureItem));

  auto showImage = [](const RgbImage &m) {
    if (m.width() == 0 || m.height() == 0) return QImage();
    return QImage(m.bits(), m.width(), m.height(), static_cast<qsizetype>(m.stride()),
                  QImage::Format_RGB888);
  };
  imageView->setSource([this, showImage] {
    return showImage(interimPicture_ ? *interimPicture_ : document_->view().mainImage);
  });
  graphView->setSource([this, showImage] { return showImage(document_->view().graphImage); });
  stripView->setSource([this, showImage] { return showImage(document_->view().stripImage); });
  doc.setStripSize(stripView->width(), stripView->height());
  doc.paintPaletteStrip();

  panelGrabOffset = static_cast<std::uint8_t>(3 * imagePanel->bevelWidth());
  panelFrameWidth = static_cast<std::uint8_t>(4 * imagePanel->bevelWidth());

  controlTabs->setCurrentWidget(parametersPage);

  // Without a settings file: a window sized from the screen, in its middle.
  SizeWindowFromScreen();
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    QRect centred = geometry();
    centred.moveCenter(screen->availableGeometry().center());
    move(centred.topLeft());
  }
  readSettingsFile();

  animateButton->show();
  loadAnimateGlyph();
}

void MainWindow::SizeWindowFromScreen() {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const int sw = screen->size().width(), sh = screen->size().height();
  const int w = std::max(std::min(800, sw), static_cast<int>(std::nearbyint(0.75 * sw)));
  const int h = std::max(std::min(600, sh), static_cast<int>(std::nearbyint(0.75 * sh)));
  resize(w, h);
}

void MainWindow::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  // The first draw waits until the window has been shown and painted once.
  if (firstActivation)
    QTimer::singleShot(0, this, [this] { guarded(this, [this] { onFirstActivation(); }); });
}

void MainWindow::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && firstActivation)
    guarded(this, [this] { onFirstActivation(); });
}

void MainWindow::onFirstActivation() {
  if (!firstActivation) return;
  firstActivation = false;
  repaint();
  // One draw: the file's picture, or the equation selected when it cannot be read.
  if (!startFile.isEmpty()) readConfiguration(startFile);
  if (document_->view().frameGeneration == 0) {
    const std::string failure = document_->view().statusMessage; // "Unable to read file."
    SelectEquation(document_->view().currentIndex, true);
    // The draw empties the status bar; the reason the file is not shown comes back after.
    if (!startFile.isEmpty() && document_->view().pendingStatusText.empty()) {
      if (drawController_->busy())
        document_->setPendingStatusText(failure);
      else
        document_->showStatus(failure);
      syncFromDocument();
      reportUnopenedFile(startFile);
    }
  }
  restoreNormalBounds();
  // The very first start (no settings file) fits the window to the picture, rather than
  // showing a small picture beside a wide empty workspace.
  if (!startedFromSettings) fitWindowToPicture();
  fitWindowToScreen();
  FitImageToWindow();
}

void MainWindow::fitWindowToPicture() {
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  // The picture beside the control panel, no smaller than the window's design (788 wide)
  // nor than the tabs' contents need; never larger than the window the screen gave.
  const DesignScale &s = scale_;
  int contents = 0;
  for (const QWidget *c : {parametersContents, displayContents, paletteContents})
    contents = std::max(contents, c->height());
  const int tabsBesideContents = controlPanel->height() - parametersScrollBox->viewport()->height();
  const int panelNeeds = std::max(s(504), contents + tabsBesideContents);
  const QSize client(std::max(s(788), imagePanel->width() + controlPanel->width()),
                     std::max(imagePanel->height(), panelNeeds) + statusPanels->height());
  const QSize fitted = (size() - clientArea_->size() + client).boundedTo(size());
  if (fitted == size()) return;
  const QPoint centre = frameGeometry().center();
  resize(fitted);
  QRect bounds = frameGeometry();
  bounds.moveCenter(centre);
  move(bounds.topLeft());
}

void MainWindow::reportUnopenedFile(const QString &path) {
  // Not waited for: the window goes on starting behind it.
  auto *box = new QMessageBox(QMessageBox::Warning, tr("Kaleidra"),
                              tr("%1 could not be opened.").arg(QFileInfo(path).fileName()),
                              QMessageBox::Ok, this);
  box->setObjectName("unopenedFileBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  QString reason = QString::fromStdString(document_->view().loadFailureReason);
  if (!reason.isEmpty()) reason[0] = reason[0].toUpper();
  box->setInformativeText(reason.isEmpty() ? path : reason + ".\n" + path);
  box->open();
}

void MainWindow::fitWindowToScreen() {
  const QScreen *on = screen();
  if (!on || windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect room = on->availableGeometry();
  const QSize frame = frameGeometry().size() - geometry().size();
  const QSize client = size().boundedTo(room.size() - frame);
  if (client != size()) resize(client);
  QRect bounds(frameGeometry().topLeft(), client + frame);
  bounds.moveRight(std::min(bounds.right(), room.right()));
  bounds.moveBottom(std::min(bounds.bottom(), room.bottom()));
  bounds.moveLeft(std::max(bounds.left(), room.left()));
  bounds.moveTop(std::max(bounds.top(), room.top()));
  if (bounds.topLeft() != frameGeometry().topLeft()) move(bounds.topLeft());
}

// A running draw is abandoned, not waited for: the window closes at once. A settings file
// that cannot be written is reported and the close goes on: the program stays closable.
void MainWindow::closeEvent(QCloseEvent *event) {
  if (viewMode != ViewMode::normal) ViewModeKeyDown(Qt::Key_Escape, Qt::NoModifier);
  document_->abandonDraw();
  guarded(this, [this] { writeSettingsAtClose(); });
  aboutBox->hide();
  event->accept();
}

void MainWindow::onExitClicked() { close(); }

void MainWindow::onOptionsClicked() { showBeside(optionsDialog, this); }

QString MainWindow::DefaultImageFolder() { return programFilePlaces().imageFolder; }

} // namespace kaleidra::gui
