// Creation, first activation and closing of the main window, and the handlers of the
// File, Tools and Help menus that belong to it.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "numbers/number_text.h"
#include "widgets/decimal_spin_edit.h"
#include "widgets/panels.h"
#include "window/about_box.h"
#include "window/draft_host.h"
#include "window/draw_controller.h"
#include "window/file_places.h"
#include "window/image_navigation.h"
#include "window/main_window.h"
#include "window/options_dialog.h"
#include "window/palette_editor.h"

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
  for (int size : {16, 32, 48, 256})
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
  buildToolTips();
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
      *drawController_, [this] { return document_ && document_->draftPictures; });
  document_ = std::make_unique<Document>(*draftHost_, previewSize);
  Document &doc = *document_;
  doc.geometry.imageWidth = static_cast<std::uint16_t>(imageView->width());
  doc.geometry.imageHeight = static_cast<std::uint16_t>(imageView->height());
  doc.graphWidth = graphView->width();
  doc.graphHeight = graphView->height();
  doc.fillImage();
  doc.clearGraph();
  doc.currentIndex = startEquation;

  auto showImage = [](const RgbImage &m) {
    if (m.width() == 0 || m.height() == 0) return QImage();
    return QImage(m.bits(), m.width(), m.height(), static_cast<qsizetype>(m.stride()),
                  QImage::Format_RGB888);
  };
  imageView->setSource([this, showImage] {
    return showImage(interimPicture_ ? *interimPicture_ : document_->mainImage);
  });
  graphView->setSource([this, showImage] { return showImage(document_->graphImage); });
  stripView->setSource([this, showImage] { return showImage(document_->stripImage); });
  doc.stripWidth = stripView->width();
  doc.stripHeight = stripView->height();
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
    QTimer::singleShot(0, this, [this] { guarded(this, [this] { FormActivate(); }); });
}

void MainWindow::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && firstActivation)
    guarded(this, [this] { FormActivate(); });
}

void MainWindow::FormActivate() {
  if (!firstActivation) return;
  firstActivation = false;
  repaint();
  SelectEquation(document_->currentIndex, true);
  restoreNormalBounds();
  FitImageToWindow();
}

// A running draw is abandoned, not waited for: the window closes at once. A settings file
// that cannot be written is reported and the close goes on: the program stays closable.
void MainWindow::closeEvent(QCloseEvent *event) {
  if (viewMode != ViewMode::normal) ViewModeKeyDown(Qt::Key_Escape, Qt::NoModifier);
  document_->abortRequested = false;
  drawController_->cancelDraw();
  document_->drawRunning = false;
  guarded(this, [this] { writeSettingsAtClose(); });
  aboutBox->hide();
  event->accept();
}

void MainWindow::onExitClicked() { close(); }

void MainWindow::onOptionsClicked() {
  optionsDialog->show();
  optionsDialog->raise();
}

QString MainWindow::DefaultImageFolder() { return programFilePlaces().imageFolder; }
