// The Discover window: a batch of twelve thumbnails from the attractor search, filled in
// as the worker thread finds and draws them, and adopted in the main window by a click.
#include "window/discover_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

#include "document/document.h"
#include "engine/picture_judge.h"
#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "palette/shipped_palettes.h"
#include "render/draw_picture.h"
#include "window/component_names.h"
#include "window/image_navigation.h"
#include "window/main_window.h"
#include "window/window_placement.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// What a thumbnail's draw takes from the main window when the batch starts: its colouring,
// so that a thumbnail looks as its picture will once adopted.
struct thumbnailLook {
  // The main window's own colouring, kept for a found configuration that names no palette; one
  // that does replaces the palette, colour cycles and start position in drawThumbnail.
  pictureColoring coloring;
  bool doNotRotate = false;
};

// The thumbnail is the picture adopting it shows: painted from the search's exact draw at
// the main window's size, then made small. Without that draw (or seen otherwise: "do not
// rotate"), drawn at the thumbnail's size.
QImage drawThumbnail(const discovery &d, const thumbnailLook &look,
                     const std::atomic<bool> &cancel) {
  const searchConfiguration &c = d.configuration;
  constexpr int side = DiscoverWindow::thumbnailSide;
  // Borrowed from d, not owned: the draw must stay alive until drawPictureWith returns, which is
  // why the worker resets exactDraw only after this function is done.
  const exactDrawing *drawn = look.doNotRotate ? nullptr : d.exactDraw.get();
  pictureRequest request;
  // With an exact draw at hand the request takes that draw's own width and height, so both
  // describe a picture of the same size; the reduction to the thumbnail's side comes at the end.
  request.draw = drawn ? discoveryRequest(c, drawn->request.geometry.imageWidth,
                                          drawn->request.geometry.imageHeight)
                       : discoveryRequest(c, side, side);
  request.draw.doNotRotate = look.doNotRotate;
  request.draw.threads = 1; // the other thumbnails have the other cores
  request.coloring = look.coloring;
  // The colouring found with it, as it will look once adopted.
  const auto palettes = shippedPalettes();
  // An index outside the shipped palettes, such as a negative one, leaves the main window's
  // colouring as it was copied above.
  if (c.palette >= 0 && static_cast<std::size_t>(c.palette) < palettes.size()) {
    request.coloring.palette = std::make_shared<const appliedPalette>(
        applyPaletteText(palettes[static_cast<std::size_t>(c.palette)].text));
    request.coloring.colorCycles = c.colorCycles;
    request.coloring.startPosition = c.startPosition;
  }
  const pictureResult result = drawPictureWith(
      request, drawContext{&cancel, nullptr, nullptr},
      [drawn](const drawRequest &r, drawOutcome &outcome, const drawContext &context) {
        driveOrReuse(drawn, r, outcome, context);
      });
  // A failed or unpainted draw gives a null image. The caller stores it at the picture's own
  // index, so pictures and found stay in step.
  if (result.failure || !result.picture.painted) return {};
  const RgbImage &p = result.picture.image;
  // This QImage only wraps the pixels of p and copies nothing, so it must not outlive result. The
  // stride is passed because QImage would otherwise assume rows padded to four bytes.
  const QImage image(p.bits(), p.width(), p.height(), static_cast<qsizetype>(p.stride()),
                     QImage::Format_RGB888);
  // copy() gives the returned image pixels of its own. scaled() would not do here: for an image
  // already at its target size it returns one that still shares the wrapped pixels. Larger
  // pictures keep their proportions: with a side of 100, 800 x 600 becomes 100 x 75.
  if (image.width() <= side && image.height() <= side) return image.copy();
  return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// "Clifford" over "λ 0.31  D 1.42": the procedure, its exponent and its dimension.
QString caption(const discovery &d, const QFontMetrics &metrics, int width) {
  // Small exponents get a third decimal so that they stay distinguishable: 0.042 is shown as
  // 0.042, while 0.31 is shown with two.
  const orbitMeasures &m = d.measures;
  const QString name = metrics.elidedText(
      QString::fromUtf8(procedureAt(d.configuration.procedureIndex).name), Qt::ElideRight, width);
  return name + "\n" +
         QCoreApplication::translate("DiscoverWindow", "\xce\xbb %1  D %2")
             .arg(m.lyapunov, 0, 'f', m.lyapunov < 0.1 ? 3 : 2)
             .arg(m.dimension, 0, 'f', 2);
}

// The long form of the caption, used both as the thumbnail's tooltip and as its accessible
// description.
QString details(const discovery &d) {
  const searchConfiguration &c = d.configuration;
  const procedureDefinition &row = procedureAt(c.procedureIndex);
  QString text = QString::fromUtf8(row.name) + "\n";
  // k counts fields from 1 while the arrays start at 0, hence k - 1. Only the fields the procedure
  // has are listed, whatever else params holds.
  for (int k = 1; k <= row.fieldCount; ++k)
    text += QString("%1 %2\n")
                .arg(QCoreApplication::translate("procedure",
                                                 row.fields[static_cast<std::size_t>(k - 1)].label))
                .arg(QString::fromStdString(c.params[static_cast<std::size_t>(k - 1)]));
  text += QCoreApplication::translate("DiscoverWindow", "points %1\n")
              .arg(QString::fromStdString(c.points));
  const auto palettes = shippedPalettes();
  // The same range test as in drawThumbnail: without a valid palette the thumbnail wears the main
  // window's colours, and there is no palette to name.
  if (c.palette >= 0 && static_cast<std::size_t>(c.palette) < palettes.size())
    text += QCoreApplication::translate("DiscoverWindow",
                                        "palette %1, color cycles %2, start position %3\n")
                .arg(QString::fromUtf8(palettes[static_cast<std::size_t>(c.palette)].name))
                .arg(QString::fromStdString(c.colorCycles))
                .arg(c.startPosition);
  if (c.zoom) text += QCoreApplication::translate("DiscoverWindow", "zoomed onto a part\n");
  text += QCoreApplication::translate("DiscoverWindow",
                                      "Lyapunov exponent %1 %2\ncorrelation dimension %3")
              .arg(d.measures.lyapunov, 0, 'g', 4)
              .arg(d.measures.perUnitTime
                       ? QCoreApplication::translate("DiscoverWindow", "per unit time")
                       : QCoreApplication::translate("DiscoverWindow", "per step"))
              .arg(d.measures.dimension, 0, 'f', 2);
  return text;
}

} // namespace

DiscoverWindow::DiscoverWindow(MainWindow &window) : QWidget(&window, Qt::Tool), window_(window) {
  setObjectName("discoverWindow");
  setWindowTitle(tr("Discover"));

  auto *layout = new QVBoxLayout(this);
  auto *buttons = new QHBoxLayout;
  moreButton = new QPushButton(tr("More"), this);
  moreButton->setObjectName("discoverMoreButton");
  moreButton->setToolTip(tr("a new batch of random configurations"));
  nearButton = new QPushButton(tr("Near this one"), this);
  nearButton->setObjectName("discoverNearButton");
  nearButton->setToolTip(tr("small changes of the main window's values"));
  scopeButton = new QPushButton(tr("All procedures"), this);
  scopeButton->setObjectName("discoverScopeButton");
  scopeButton->setToolTip(tr("search every procedure, or only the main window's"));
  for (QPushButton *b : {moreButton, nearButton, scopeButton}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addLayout(buttons);

  auto *grid = new QGridLayout;
  grid->setSpacing(6);
  for (int i = 0; i < thumbnailCount; ++i) {
    auto *t = new QToolButton(this);
    // One name for the twelve: a name ending in a number reads as a designer default.
    t->setObjectName("discoverThumbnail");
    t->setAccessibleName(tr("Found picture %1").arg(i + 1));
    t->setToolTip(tr("a picture found: click it to draw it in the main window"));
    t->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    t->setIconSize(QSize(thumbnailSide, thumbnailSide));
    // Room for the icon, a margin and the caption's two lines: with a font height of 15 the button
    // is 12 wider and 12 + 30 + 6 = 48 taller than the thumbnail's side. A fixed size keeps the
    // grid from moving as captions arrive.
    t->setFixedSize(thumbnailSide + 12, thumbnailSide + 12 + 2 * fontMetrics().height() + 6);
    t->setAutoRaise(true);
    t->setEnabled(false);
    // The button's number is also the index into found_, since showFound fills the buttons from
    // the first onwards.
    connect(t, &QToolButton::clicked, this, [this, i] { adopt(i); });
    // Rows of four: button 5 lands in row 1, column 1.
    grid->addWidget(t, i / 4, i % 4);
    thumbnails[static_cast<std::size_t>(i)] = t;
  }
  layout->addLayout(grid);
  statusLabel = new QLabel(this);
  statusLabel->setObjectName("discoverStatus");
  layout->addWidget(statusLabel);

  connect(moreButton, &QPushButton::clicked, this, [this] { startBatch(false); });
  connect(nearButton, &QPushButton::clicked, this, [this] { startBatch(true); });
  // The scope changes before the batch starts, because startBatch reads allProcedures_ when it
  // builds its request.
  connect(scopeButton, &QPushButton::clicked, this, [this] {
    setAllProcedures(!allProcedures_);
    startBatch(false);
  });

  // Explore sits before Tools.
  QMenuBar *bar = window.menuBar();
  auto *explore = new QMenu(tr("E&xplore"), bar);
  explore->setObjectName("exploreMenu");
  QMenu *tools = bar->findChild<QMenu *>(componentName::toolsMenu);
  if (tools)
    bar->insertMenu(tools->menuAction(), explore);
  else
    bar->addMenu(explore);
  discoverItem = explore->addAction(tr("Discover..."));
  discoverItem->setObjectName("discoverItem");
  discoverItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(discoverItem, &QAction::triggered, this, &DiscoverWindow::openWindow);
  updateButtons();
}

// The worker uses this object's members, and destroying a std::thread that is still joinable ends
// the program, so it is joined first.
DiscoverWindow::~DiscoverWindow() { stopSearch(); }

// The main window's current procedure if the search covers it, else 0; callers use 0 as "none".
int DiscoverWindow::searchedRow() const {
  const int row = window_.document().view().currentIndex;
  if (!isProcedureIndex(row)) return 0;
  return procedureAt(row).searched() ? row : 0;
}

// The restart repeats the kind of the last batch, near or not, but with a new seed and the main
// window's present values, so it is a new batch and not the old one resumed.
void DiscoverWindow::openWindow() {
  showBeside(this, &window_);
  // A batch that closing the window stopped before it was complete starts again: its
  // thumbnails would otherwise wait for a search that no longer runs.
  if (!searching() && !batchComplete_) startBatch(lastNear_);
  updateButtons();
}

// Sets the scope for later batches only; a search already running keeps the request it was started
// with.
void DiscoverWindow::setAllProcedures(bool all) {
  allProcedures_ = all;
  updateButtons();
}

void DiscoverWindow::updateButtons() {
  const bool rowSearched = searchedRow() != 0;
  nearButton->setEnabled(rowSearched);
  // Showing all procedures, the button offers this one, and the other way round.
  scopeButton->setText(allProcedures_ || !rowSearched ? tr("This procedure")
                                                      : tr("All procedures"));
  // When the main window's procedure is not searched there is no narrower scope to offer, so the
  // button is disabled whatever its text.
  scopeButton->setEnabled(rowSearched);
}

// Raises the flag before joining, or the join would wait for the whole search. It blocks the
// window's thread until the worker notices; the worker's messages are queued and wait for nobody,
// so the two cannot lock each other. Calling it again with no worker does no harm.
void DiscoverWindow::stopSearch() {
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
  finished_ = true;
}

void DiscoverWindow::startBatch(bool near) {
  stopSearch();
  // Messages the stopped worker queued may still arrive; they carry the old number, and the show
  // functions drop them.
  ++batch_;
  found_.clear();
  lastNear_ = near;
  batchComplete_ = false;
  for (QToolButton *t : thumbnails) {
    t->setIcon(QIcon());
    t->setText(QString());
    t->setToolTip(tr("a picture found: click it to draw it in the main window"));
    t->setAccessibleDescription(t->toolTip());
    t->setEnabled(false);
  }
  const documentState &doc = window_.document().view();
  const int row = searchedRow();
  searchRequest request;
  request.wanted = thumbnailCount;
  request.threads = doc.drawThreads;
  // A seed from 0 to 999999999, shown in the status line below.
  request.seed = QRandomGenerator::global()->bounded(1000000000u);
  if (near) {
    if (!row) {
      const int current = doc.currentIndex;
      statusLabel->setText(
          isProcedureIndex(current)
              ? tr("%1 is not searched.").arg(QString::fromUtf8(procedureAt(current).name))
              : QString());
      // Counting the batch as complete keeps openWindow from trying again at each opening.
      batchComplete_ = true; // nothing to search for
      updateButtons();
      return;
    }
    // The centre of the search is what the main window's fields hold now; the parts not set here
    // keep their defaults.
    request.near = searchConfiguration{};
    request.near->procedureIndex = row;
    request.near->params = doc.parameterTexts;
    request.near->points = doc.pointsText;
  } else if (!allProcedures_ && row) {
    // An empty list stands for all procedures. That is also what a narrowed scope falls back to
    // when the current procedure is not searched.
    request.procedures = {row};
  }
  // A copy taken in the window's thread, so the worker does not read the document while the user
  // changes it.
  const thumbnailLook look{doc.coloring, doc.options.doNotRotate};
  // Judged at the size an adopted picture is drawn, the main window's.
  request.pictureWidth = std::max<int>(doc.geometry.imageWidth, 16);
  // At least 16 pixels each way, so a tiny or zero image size still gives the search something to
  // judge.
  request.pictureHeight = std::max<int>(doc.geometry.imageHeight, 16);
  request.paletteCount = static_cast<int>(shippedPalettes().size());
  const QString scope = near ? tr("near this %1").arg(QString::fromUtf8(procedureAt(row).name))
                        : request.procedures.empty() ? tr("all procedures")
                                                     : QString::fromUtf8(procedureAt(row).name);
  statusLabel->setText(tr("Searching %1 (seed %2)...").arg(scope).arg(request.seed));
  updateButtons();

  // Cleared only now, after stopSearch has joined the old worker; cleared earlier, it could let
  // that worker run on.
  cancel_.store(false);
  finished_ = false;
  // The worker keeps its own copy, since batch_ belongs to the window's thread and moves on with
  // the next batch.
  const unsigned batch = batch_;
  worker_ = std::thread([this, request, look, batch] {
    const auto start = std::chrono::steady_clock::now();
    searchStatistics stats;
    std::vector<discovery> found =
        discoverBatch(request, stats, &cancel_, [this, batch](int kept, int pool) {
          QMetaObject::invokeMethod(
              this, [this, batch, kept, pool] { showJudging(batch, kept, pool); },
              Qt::QueuedConnection);
        });
    // The thumbnails of the batch, painted on every core and shown in the batch's order; the
    // pictures' draws are let go once painted (adopting one draws it in the main window).
    std::vector<QImage> pictures(found.size());
    // Hands each index to one thread only, so the threads write to different elements of pictures
    // and found without a lock; neither vector changes size meanwhile.
    std::atomic<std::size_t> next{0};
    auto drawSome = [&] {
      for (std::size_t i; (i = next.fetch_add(1)) < found.size() && !cancel_.load();) {
        pictures[i] = drawThumbnail(found[i], look, cancel_);
        found[i].exactDraw.reset();
      }
    };
    {
      threadGroup workers;
      // No more threads than pictures, and this thread is one of them, so the loop counts from 1:
      // with 8 allowed and 5 found, 4 are started. With none found, none is started and drawSome
      // returns at once.
      const unsigned threads =
          std::min<unsigned>(drawThreads(request.threads), static_cast<unsigned>(found.size()));
      for (unsigned t = 1; t < threads; ++t) workers.start(drawSome);
      drawSome();
      workers.join();
    }
    // Posted only after the join, when every picture is settled, and in index order; queued calls
    // arrive in the order posted, so found_ fills in the batch's order.
    for (std::size_t i = 0; i < found.size() && !cancel_.load(); ++i)
      QMetaObject::invokeMethod(
          this,
          [this, batch, d = found[i], picture = pictures[i]] { showFound(batch, d, picture); },
          Qt::QueuedConnection);
    // A cancel that came during the painting is unknown to the search's own statistics, so it is
    // added here.
    stats.cancelled = stats.cancelled || cancel_.load();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Posted last, so showEnded runs after the showFound calls of the same batch.
    QMetaObject::invokeMethod(
        this, [this, batch, stats, seconds] { showEnded(batch, stats, seconds); },
        Qt::QueuedConnection);
  });
}

void DiscoverWindow::showJudging(unsigned batch, int kept, int pool) {
  if (batch != batch_) return;
  statusLabel->setText(tr("Judging: %1 of %2 kept...").arg(kept).arg(pool));
}

void DiscoverWindow::showFound(unsigned batch, const discovery &d, const QImage &picture) {
  // Drops a stale batch's picture, and one for which there is no button left.
  if (batch != batch_ || found_.size() >= thumbnails.size()) return;
  const int i = static_cast<int>(found_.size());
  found_.push_back(d);
  QToolButton *t = thumbnails[static_cast<std::size_t>(i)];
  t->setIcon(QPixmap::fromImage(picture));
  t->setText(caption(d, t->fontMetrics(), thumbnailSide));
  t->setToolTip(details(d));
  t->setAccessibleDescription(details(d));
  t->setEnabled(true);
  statusLabel->setText(tr("Showing %1 of %2...").arg(i + 1).arg(thumbnailCount));
  emit thumbnailShown(i);
}

void DiscoverWindow::showEnded(unsigned batch, const searchStatistics &stats, double seconds) {
  if (batch != batch_) return;
  finished_ = true;
  // Every thumbnail arrived even when the closing came while they were on their way.
  batchComplete_ = !stats.cancelled || found_.size() == thumbnails.size();
  // After a cancelled batch the status line keeps its last text. The signal below is sent either
  // way, though not for a stale batch.
  if (!stats.cancelled)
    statusLabel->setText(tr("%1 found among %2 candidates in %3 s. Click one to draw it.")
                             .arg(found_.size())
                             .arg(stats.judged)
                             .arg(seconds, 0, 'f', 1));
  emit batchEnded();
}

void DiscoverWindow::adopt(int i) {
  // Buttons beyond the pictures shown so far have no entry in found_.
  if (i < 0 || i >= shownCount()) return;
  // Only the configuration is handed over, and the batch stays, so another thumbnail can be
  // clicked afterwards.
  window_.imageNavigation->adopt(found_[static_cast<std::size_t>(i)].configuration);
  updateButtons();
}

bool DiscoverWindow::event(QEvent *event) {
  // The main window's procedure may have changed while this window stood beside it; coming back to
  // it, by activation or with the mouse alone, brings the buttons up to date.
  if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Enter) updateButtons();
  return QWidget::event(event);
}

void DiscoverWindow::closeEvent(QCloseEvent *event) {
  stopSearch();
  QWidget::closeEvent(event);
}

// Covers hiding without a close event too. After a close the worker is already joined, and the
// second stopSearch finds nothing to wait for.
void DiscoverWindow::hideEvent(QHideEvent *event) {
  stopSearch();
  QWidget::hideEvent(event);
}
