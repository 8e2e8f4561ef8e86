// Creation, first activation and closing of the main window, and the handlers of the
// File, Tools and Help menus that belong to it.
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <cmath>

#include "widgets/decimal_spin_edit.h"
#include "widgets/delayed_edit.h"
#include "engine/ProcUnit1.h"
#include "window/main_window.h"
#include "window/engine_hooks.h"
#include "window/guarded.h"
#include "widgets/panels.h"
#include "window/options_dialog.h"
#include "render/hit_histogram.h"
#include "render/picture.h"

using namespace kaleidra;
using namespace kaleidra::gui;

// Points to the window constructed last. The destructor clears it only if it still names the
// window being destroyed.
MainWindow *mainWindow = nullptr;

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent) {
  mainWindow = this;
  // The scale must be known before anything is built, since the font size here and the positions
  // in buildClientArea go through scale_.
  scale_.m = screenPixelsPerInch();
  setObjectName("mainWindow");
  setWindowTitle("Kaleidra");
  QFont f("Arial");
  f.setPixelSize(scale_(13));
  setFont(f);

  // The order matters: the client area reads the menu bar's height, FormCreate reads the sizes of
  // the placed widgets and creates optionsDialog, and connectHandlers connects that dialog.
  // Connecting last also keeps the set-up itself from running the handlers.
  buildMenu();
  buildClientArea();
  FormCreate();
  connectHandlers();
}

MainWindow::~MainWindow() {
  // If another window has since taken over the pointer, the engine hooks are left in place.
  if (mainWindow == this) {
    removeEngineHooks();
    mainWindow = nullptr;
  }
  // The override cursor belongs to the whole application, so without this a busy cursor would
  // outlast the window.
  if (busyCursorShown_) QGuiApplication::restoreOverrideCursor();
}

void MainWindow::FormCreate() {
  installEngineHooks();

  // The QImage wraps the pixels of mainImage without copying them, so it is valid only while that
  // buffer stays alive and is not reallocated. The stride is passed because QImage would otherwise
  // assume rows padded to four bytes.
  Image1->setSource([] {
    const RgbImage &m = mainImage;
    if (m.width() == 0 || m.height() == 0) return QImage();
    return QImage(m.bits(), m.width(), m.height(), static_cast<qsizetype>(m.stride()),
                  QImage::Format_RGB888);
  });
  Image4->setSource([] {
    const RgbImage &g = graphImage;
    if (g.width() == 0 || g.height() == 0) return QImage();
    return QImage(g.bits(), g.width(), g.height(), static_cast<qsizetype>(g.stride()),
                  QImage::Format_RGB888);
  });

  imageWidth = static_cast<std::uint16_t>(Image1->width());
  imageHeight = static_cast<std::uint16_t>(Image1->height());
  previewSize = static_cast<std::uint16_t>(Image2->width());
  stripWidth = static_cast<std::uint16_t>(Image3->width());
  stripHeight = static_cast<std::uint16_t>(Image3->height());
  graphImageWidth = Image4->width();
  graphImageHeight = Image4->height();
  // The toggled connection reports only later changes, so the starting state is read here.
  histogramEqualization = CheckBox5->isChecked();

  fillImage();
  clearGraph();

  // With a bevel of 2 the grab offset is 6 and the frame width 8, so an image 400 wide gets a
  // panel 408 wide, as in the design layout.
  panelGrabOffset = static_cast<std::uint8_t>(3 * PanelImage1->bevelWidth());
  panelFrameWidth = static_cast<std::uint8_t>(4 * PanelImage1->bevelWidth());

  PageControl1->setCurrentWidget(TabSheet1);

  optionsDialog = new OptionsDialog(this);

  setDefaultParameters(0, previewSize);

  // Without a settings file: Hopalong, and a window sized from the screen.
  currentIndex = 2;
  checkedEquationItem = equationItems[2];
  SizeWindowFromScreen();
  // Centring comes after the sizing because geometry() must already hold the new size. The
  // available geometry leaves out the desktop's own bars.
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    QRect centred = geometry();
    centred.moveCenter(screen->availableGeometry().center());
    move(centred.topLeft());
  }

  for (DecimalSpinEdit *edit : {CustomSpinEdit1, CustomSpinEdit2}) {
    auto step = [this](DecimalSpinEdit *e, std::int8_t d) { SpinEditStep(e, d); };
    edit->setOnUpClick(step);
    edit->setOnDownClick(step);
  }

  SpeedButton1->show();
  SpeedButton1->setEnabled(false); // the animation comes with the palette tab's handlers
  loadAnimateGlyph();
}

void MainWindow::connectHandlers() {
  // Every handler runs through `guarded`: no exception crosses the event loop.
  auto on = [this](auto *sender, auto signal, void (MainWindow::*handler)()) {
    // The lambda takes no arguments, so Qt drops those of the signal, such as the bool of toggled.
    // The handler pointer is captured by value because it is used long after this call returns.
    connect(sender, signal, this, [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
  };
  // Rows count from 1, and each lambda keeps its own copy of row. The cast below needs
  // procedureCount to stay within 255.
  for (int row = 1; row <= procedureCount; ++row) {
    connect(equationItems[row], &QAction::triggered, this, [this, row] {
      guarded(this, [&] { EquationItemClick(static_cast<std::uint8_t>(row)); });
    });
  }
  on(DefaultParameters1, &QAction::triggered, &MainWindow::DefaultParameters1Click);
  on(Exit1, &QAction::triggered, &MainWindow::Exit1Click);
  on(Redraw1, &QAction::triggered, &MainWindow::Redraw1Click);
  on(Resize1, &QAction::triggered, &MainWindow::Resize1Click);
  on(AutoRedraw1, &QAction::triggered, &MainWindow::AutoRedraw1Click);
  on(AutoResize1, &QAction::triggered, &MainWindow::AutoResize1Click);
  on(AutoCenter1, &QAction::triggered, &MainWindow::AutoCenter1Click);
  on(Options1, &QAction::triggered, &MainWindow::Options1Click);
  on(Help2, &QAction::triggered, &MainWindow::Help2Click);

  on(Button1, &QPushButton::clicked, &MainWindow::Button1Click);
  on(Button2, &QPushButton::clicked, &MainWindow::Button2Click);
  on(BitBtn2, &QPushButton::clicked, &MainWindow::BitBtn2Click);
  on(CheckBox1, &QCheckBox::toggled, &MainWindow::CheckBox1Click);
  on(CheckBox2, &QCheckBox::toggled, &MainWindow::CheckBox2Click);
  on(CheckBox3, &QCheckBox::toggled, &MainWindow::CheckBox3Click);
  on(CheckBox4, &QCheckBox::toggled, &MainWindow::CheckBox4Click);
  on(SlowEdit1, &DelayedEdit::textChanged, &MainWindow::SlowEdit1Change);
  on(TrackBar1, &QSlider::valueChanged, &MainWindow::TrackBar1Change);
  on(statusTimer, &QTimer::timeout, &MainWindow::statusTimerTimer);
  on(optionsDialog, &OptionsDialog::autoDrawLimitChanged, &MainWindow::AutoDrawLimitChange);
  connect(optionsDialog, &OptionsDialog::imageFolderReset, this, [this] { saveFolder = DefaultImageFolder(); });

  // "histogram equalization" has no handler of its own; the paint reads its state.
  connect(CheckBox5, &QCheckBox::toggled, this,
          [](bool checked) { histogramEqualization = checked; });

  // Press and move share one path. buttons() gives the buttons held at that moment, which also
  // works during a drag, where button() would report none.
  connect(Image2, &ImageView::mousePressed, this, [this](QMouseEvent *e) {
    guarded(this, [&] {
      PreviewPick(e->buttons(), e->position().toPoint().x(), e->position().toPoint().y());
    });
  });
  connect(Image2, &ImageView::mouseMoved, this, [this](QMouseEvent *e) {
    guarded(this, [&] {
      PreviewPick(e->buttons(), e->position().toPoint().x(), e->position().toPoint().y());
    });
  });
}

// The picture's widgets follow the image size a paint gave it.
void MainWindow::imageSizeChanged() {
  Image1->resize(imageWidth, imageHeight);
  ScrollBoxImage1->resize(imageWidth, imageHeight);
  PanelImage1->resize(imageWidth + panelFrameWidth, imageHeight + panelFrameWidth);
  ShowImageStatus();
}

void MainWindow::fillImage() {
  // The qualified name reaches the free function; unqualified, the method would call itself
  // without end.
  kaleidra::fillImage();
  Image1->update();
}

void MainWindow::clearGraph() {
  kaleidra::clearGraph();
  Image4->update();
}

// Takes three quarters of the screen, but at least 800 x 600 or the whole screen if that is
// smaller. A 1920 x 1080 screen gives 1440 x 810; on 1024 x 768 the minimum wins and gives 800 x
// 600.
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

// Activation may arrive before or after the timer set in showEvent; whichever comes first draws,
// and the flag makes the other do nothing.
void MainWindow::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && firstActivation)
    guarded(this, [this] { FormActivate(); });
}

void MainWindow::FormActivate() {
  // Cleared first: the first draw lets events run, and they must not activate twice.
  if (!firstActivation) return;
  firstActivation = false;
  // repaint() paints at once, where update() would only queue it behind the draw that follows.
  repaint();
  SelectEquation(currentIndex, checkedEquationItem, true);
}

// During a draw the close is refused and turned into a request to abort. The pending requests are
// cleared too, so that they do not outlive the aborted draw.
bool MainWindow::FormCloseQuery() {
  if (drawState == drawStateKind::yes || drawRunning()) {
    // The running draw stops at its next progress report and says "Aborted.".
    drawState = drawStateKind::aborted;
    drawRequested_ = false;
    requestedResize_ = false;
    return false;
  }
  return true;
}

void MainWindow::FormClose() {}

void MainWindow::closeEvent(QCloseEvent *event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

// close() goes through closeEvent, so the menu item is subject to the same query as the window's
// close button.
void MainWindow::Exit1Click() { close(); }

void MainWindow::Help2Click() {
  QDesktopServices::openUrl(
      QUrl::fromLocalFile(QDir::current().absoluteFilePath("KaleidraHelp.chm")));
}

void MainWindow::Options1Click() {
  optionsDialog->show();
  // show() does nothing for a dialog that is already visible, so raise() brings it to the front.
  optionsDialog->raise();
}

// Only composes the path from the executable's folder; it does not create the folder.
QString MainWindow::DefaultImageFolder() {
  return QDir(QCoreApplication::applicationDirPath()).filePath("Kaleidra Image Files");
}
