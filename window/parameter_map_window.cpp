// The Parameter Map window: its controls, the map filling in from a thread of its own, the
// readout of the point under the pointer and the adoption of a clicked point.
#include "window/parameter_map_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>

#include "document/document.h"
#include "numbers/number_text.h"
#include "render/parameter_map_picture.h"
#include "window/image_navigation.h"
#include "window/main_window.h"
#include "window/window_placement.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

// The red component sits in the lowest byte, then green, then blue: 0x304050 gives red 0x50, green
// 0x40 and blue 0x30.
QColor colorOf(std::uint32_t rgb) { return QColor(rgb & 0xff, rgb >> 8 & 0xff, rgb >> 16 & 0xff); }

// Takes the translated caption and strips trailing equals signs and spaces, so "x =" becomes "x"
// and can be put into readouts that add their own " = ". An empty label ends the loop at once.
QString fieldName(const procedureDefinition &row, int field) {
  QString label = QCoreApplication::translate("procedure", row.field(field).label);
  while (label.endsWith('=') || label.endsWith(' ')) label.chop(1);
  return label;
}

// Six significant digits: 0.12345678 appears as 0.123457. startMap reads the ranges back from the
// edits, so the rounded number is the one that gets mapped.
QString rangeText(double value) { return QString::number(value, 'g', 6); }

// A range edit's number, by the program's own rules for typed numbers.
std::optional<double> numberOf(const QLineEdit *edit) {
  // textToNumber reports unusable text by throwing, which becomes an empty result here. Infinity
  // and NaN also count as no number, because the ranges are later subtracted and divided.
  try {
    const double v = static_cast<double>(textToNumber(edit->text().trimmed().toStdString()));
    if (std::isfinite(v)) return v;
  } catch (const std::exception &) {
  }
  return std::nullopt;
}

QString regionName(mapRegion region) {
  // notMeasured leaves the switch and shares the text after it. There is no default label, so a
  // compiler that warns about unhandled enumerators can point out a region added later.
  switch (region) {
  case mapRegion::periodic: return ParameterMapWindow::tr("periodic");
  case mapRegion::chaotic: return ParameterMapWindow::tr("chaotic");
  case mapRegion::unbounded: return ParameterMapWindow::tr("unbounded");
  case mapRegion::invalid: return ParameterMapWindow::tr("refused by the draw");
  case mapRegion::notMeasured: break;
  }
  return ParameterMapWindow::tr("not measured");
}

// A swatch and its caption for the legend.
QWidget *legendEntry(QWidget *parent, std::uint32_t rgb, const QString &caption) {
  auto *entry = new QWidget(parent);
  auto *row = new QHBoxLayout(entry);
  row->setContentsMargins(0, 0, 8, 0);
  auto *swatch = new QLabel(entry);
  swatch->setFixedSize(14, 14);
  // A label does not paint its own background by default; without this the palette colour set
  // below would not show.
  swatch->setAutoFillBackground(true);
  QPalette p = swatch->palette();
  p.setColor(QPalette::Window, colorOf(rgb));
  swatch->setPalette(p);
  swatch->setFrameShape(QFrame::Box);
  row->addWidget(swatch);
  row->addWidget(new QLabel(caption, entry));
  return entry;
}

} // namespace

// ---- The view -------------------------------------------------------------------------------

MapView::MapView(QWidget *parent) : QWidget(parent) {
  setObjectName("parameterMapView");
  setFixedSize(ParameterMapWindow::viewSide, ParameterMapWindow::viewSide);
  // Without tracking, move events arrive only while a button is held, and the readout would not
  // follow a hovering pointer.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  setToolTip(tr("click a point to draw its configuration in the main window"));
}

// A null image is allowed and empties the view: cellAt then finds no cell, and paintEvent draws
// the grey ground alone.
void MapView::setPicture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

// The position is a fraction of the picture, (0, 0) at its top left and (1, 1) at its bottom
// right, so it holds for any cell count. An empty value hides the cross.
void MapView::setMarker(std::optional<QPointF> at) {
  marker_ = at;
  update();
}

// Fits the picture into the view with its proportions kept and centres it. In a view 400 pixels
// square, a 100 by 50 picture would be 400 by 200 with its top at 100. Painting and hit testing
// both use this rectangle, so they agree on where a cell lies.
QRect MapView::pictureRect() const {
  if (picture_.isNull()) return rect();
  const QSize fitted = picture_.size().scaled(size(), Qt::KeepAspectRatio);
  return QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
}

std::optional<QPoint> MapView::cellAt(const QPointF &at) const {
  if (picture_.isNull()) return std::nullopt;
  const QRect r = pictureRect();
  // Position as a fraction of the picture, then scaled to its cells: 100 pixels into a 512 pixel
  // wide rectangle is 0.195, which times 256 cells is column 50. A fraction of exactly 1 is
  // refused, since it would give the column or row just past the last.
  const double fx = (at.x() - r.left()) / r.width(), fy = (at.y() - r.top()) / r.height();
  if (fx < 0 || fx >= 1 || fy < 0 || fy >= 1) return std::nullopt;
  return QPoint(static_cast<int>(fx * picture_.width()), static_cast<int>(fy * picture_.height()));
}

void MapView::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(48, 48, 48));
  if (picture_.isNull()) return;
  const QRect r = pictureRect();
  p.drawImage(r, picture_); // cells stay sharp squares when the map is smaller than the view
  if (marker_) {
    const QPointF at(r.left() + marker_->x() * r.width(), r.top() + marker_->y() * r.height());
    // The cross is drawn twice, a broad black stroke under a thin white one, so that it stands out
    // on light and dark cells alike. The arms run from 2 to 7 pixels and leave the marked point
    // itself uncovered.
    for (const auto &[color, width] : {std::pair{QColor(Qt::black), 3}, {QColor(Qt::white), 1}}) {
      p.setPen(QPen(color, width));
      p.drawLine(at - QPointF(7, 0), at - QPointF(2, 0));
      p.drawLine(at + QPointF(2, 0), at + QPointF(7, 0));
      p.drawLine(at - QPointF(0, 7), at - QPointF(0, 2));
      p.drawLine(at + QPointF(0, 2), at + QPointF(0, 7));
    }
  }
}

void MapView::mouseMoveEvent(QMouseEvent *event) {
  // Over the margin beside the picture nothing is emitted, so the last readout stays until the
  // pointer leaves the widget.
  if (const auto cell = cellAt(event->position())) emit cellPointed(cell->x(), cell->y());
}

void MapView::mouseReleaseEvent(QMouseEvent *event) {
  // The cell counts where the button is released, not where it was pressed; dragging off the
  // picture before letting go therefore chooses nothing.
  if (event->button() != Qt::LeftButton) return;
  if (const auto cell = cellAt(event->position())) emit cellClicked(cell->x(), cell->y());
}

void MapView::leaveEvent(QEvent *) { emit left(); }

// ---- The window ------------------------------------------------------------------------------

ParameterMapWindow::ParameterMapWindow(MainWindow &window)
    : QWidget(&window, Qt::Tool), window_(window) {
  // The main window is the Qt parent, which deletes this window, and also the source of the
  // document, read through window_ whenever it is needed.
  setObjectName("parameterMapWindow");
  setWindowTitle(tr("Parameter Map"));

  auto *layout = new QVBoxLayout(this);
  auto *controls = new QGridLayout;
  // Builds one row of controls and stores them in the members passed by reference. The last
  // argument goes into the object names: "Across" gives parameterMapAcrossField,
  // parameterMapAcrossFrom and parameterMapAcrossTo.
  auto addRange = [&](int row, const QString &caption, QComboBox *&combo, QLineEdit *&low,
                      QLineEdit *&high, const char *name) {
    auto *label = new QLabel(caption, this);
    combo = new QComboBox(this);
    combo->setObjectName(QString("parameterMap%1Field").arg(name));
    label->setBuddy(combo);
    low = new QLineEdit(this);
    low->setObjectName(QString("parameterMap%1From").arg(name));
    high = new QLineEdit(this);
    high->setObjectName(QString("parameterMap%1To").arg(name));
    auto *fromLabel = new QLabel(tr("from"), this), *toLabel = new QLabel(tr("to"), this);
    fromLabel->setBuddy(low);
    toLabel->setBuddy(high);
    for (QLineEdit *e : {low, high}) {
      e->setMaximumWidth(90);
      // Typing a range does not start a map by itself; Return in one of the edits or the Map
      // button does.
      connect(e, &QLineEdit::returnPressed, this, &ParameterMapWindow::startMap);
    }
    controls->addWidget(label, row, 0);
    controls->addWidget(combo, row, 1);
    controls->addWidget(fromLabel, row, 2);
    controls->addWidget(low, row, 3);
    controls->addWidget(toLabel, row, 4);
    controls->addWidget(high, row, 5);
  };
  addRange(0, tr("across:"), fieldACombo, lowAEdit, highAEdit, "Across");
  addRange(1, tr("up:"), fieldBCombo, lowBEdit, highBEdit, "Up");
  lowAEdit->setToolTip(tr("the value at the map's left edge"));
  highAEdit->setToolTip(tr("the value at the map's right edge"));
  lowBEdit->setToolTip(tr("the value at the map's bottom edge"));
  highBEdit->setToolTip(tr("the value at the map's top edge"));
  fieldACombo->setToolTip(tr("the coefficient that varies from the left edge to the right"));
  fieldBCombo->setToolTip(tr("the coefficient that varies from the bottom edge to the top"));
  auto *sizeLabel = new QLabel(tr("cells:"), this);
  sizeSpin = new QSpinBox(this);
  sizeSpin->setObjectName("parameterMapSize");
  // The work grows with the square of this number: 256 a side is 65,536 points, 1024 a side is
  // 1,048,576. A new value takes effect at the next start of a map.
  sizeSpin->setRange(16, 1024);
  sizeSpin->setSingleStep(64);
  sizeSpin->setValue(256);
  sizeSpin->setSuffix(tr(" a side"));
  sizeSpin->setToolTip(tr("how many points across and up the map measures"));
  sizeLabel->setBuddy(sizeSpin);
  mapButton = new QPushButton(tr("Map"), this);
  mapButton->setObjectName("parameterMapButton");
  mapButton->setToolTip(tr("map the main window's configuration over these ranges"));
  controls->addWidget(sizeLabel, 2, 0);
  controls->addWidget(sizeSpin, 2, 1);
  controls->addWidget(mapButton, 2, 5);
  layout->addLayout(controls);

  view = new MapView(this);
  layout->addWidget(view, 0, Qt::AlignHCenter);
  auto *legend = new QHBoxLayout;
  // The legend colours come from mapColor with sample exponents, -0.5 for periodic and 0.3 for
  // chaotic.
  legend->addWidget(legendEntry(this, mapColor(mapRegion::periodic, -0.5f), tr("periodic")));
  legend->addWidget(legendEntry(this, mapColor(mapRegion::chaotic, 0.3f), tr("chaotic")));
  legend->addWidget(legendEntry(this, mapColor(mapRegion::unbounded, 0), tr("unbounded")));
  legend->addStretch();
  layout->addLayout(legend);
  auto *explanation =
      new QLabel(tr("Deeper colours: a larger exponent, or a more negative one."), this);
  explanation->setWordWrap(true);
  layout->addWidget(explanation);
  pointLabel = new QLabel(this);
  pointLabel->setObjectName("parameterMapPoint");
  // Reserves the readout's line while it is empty. The window's size follows its contents, so it
  // could otherwise change height as the pointer enters and leaves the map.
  pointLabel->setMinimumHeight(pointLabel->fontMetrics().lineSpacing() + 4);
  layout->addWidget(pointLabel);
  statusLabel = new QLabel(this);
  statusLabel->setObjectName("parameterMapStatus");
  statusLabel->setWordWrap(true);
  // Two lines, so that a longer message does not squeeze the map.
  statusLabel->setMinimumHeight(2 * statusLabel->fontMetrics().lineSpacing() + 4);
  layout->addWidget(statusLabel);
  // The map has its size; the window takes what its contents need.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(mapButton, &QPushButton::clicked, this, &ParameterMapWindow::startMap);
  connect(fieldACombo, &QComboBox::currentIndexChanged, this, [this] { fieldChosen(true); });
  connect(fieldBCombo, &QComboBox::currentIndexChanged, this, [this] { fieldChosen(false); });
  connect(view, &MapView::cellPointed, this, &ParameterMapWindow::showPoint);
  connect(view, &MapView::cellClicked, this, &ParameterMapWindow::adoptCell);
  connect(view, &MapView::left, pointLabel, &QLabel::clear);

  // Explore > Parameter Map..., after Discover.
  if (QMenu *explore = window.menuBar()->findChild<QMenu *>("exploreMenu")) {
    parameterMapItem = explore->addAction(tr("Parameter Map..."));
  } else {
    // Without a menu of that name the item goes directly on the menu bar, so parameterMapItem is
    // set either way before it is used below.
    parameterMapItem = window.menuBar()->addAction(tr("Parameter Map..."));
  }
  parameterMapItem->setObjectName("parameterMapItem");
  connect(parameterMapItem, &QAction::triggered, this, &ParameterMapWindow::openWindow);
}

// The worker uses this object and its cancel flag, so it must have ended before the members go.
// Destroying a thread that is still joinable would also terminate the program.
ParameterMapWindow::~ParameterMapWindow() { stopMap(); }

void ParameterMapWindow::openWindow() {
  showBeside(this, &window_);
  // A complete map of the same equation is kept with its ranges, and only the cross is moved.
  // After a map was cut short, for instance by closing the window, the fields and ranges go back
  // to their defaults and the map starts again.
  if (shownRow_ != window_.document().view().currentIndex || !map_.complete()) {
    takeCurrentRow();
    startMap();
  }
  updateMarker();
}

void ParameterMapWindow::takeCurrentRow() {
  const documentState &doc = window_.document().view();
  shownRow_ = doc.currentIndex;
  // Clearing, filling and selecting make the combo boxes report index changes. The flag makes
  // fieldChosen ignore them; otherwise it would set ranges and could start maps from half-filled
  // lists.
  settingFields_ = true;
  fieldACombo->clear();
  fieldBCombo->clear();
  std::vector<int> fields;
  // An index that is no procedure leaves the list empty, which disables the controls below.
  if (isProcedureIndex(shownRow_)) fields = mappableFields(procedureAt(shownRow_));
  const bool mappable = fields.size() >= 2;
  for (int field : fields) {
    const QString name = fieldName(procedureAt(shownRow_), field);
    // The item's data is the field number, counted from 1. An empty combo box yields 0 from
    // currentData().toInt(), which the other methods take as no field.
    fieldACombo->addItem(name, field);
    fieldBCombo->addItem(name, field);
  }
  if (mappable) {
    // The first two fields the search varies, where it varies two; else the first two.
    const searchRanges &search = procedureAt(shownRow_).search;
    std::vector<int> chosen;
    for (int i = 0; i < search.fieldCount && chosen.size() < 2; ++i) {
      const int f = search.fields[static_cast<std::size_t>(i)].field;
      if (std::find(fields.begin(), fields.end(), f) != fields.end()) chosen.push_back(f);
    }
    // A single match is dropped rather than completed: with mappable fields 1, 2 and 3 and a
    // search that varies only 3, the choice is 1 and 2.
    if (chosen.size() < 2) chosen = {fields[0], fields[1]};
    fieldACombo->setCurrentIndex(fieldACombo->findData(chosen[0]));
    fieldBCombo->setCurrentIndex(fieldBCombo->findData(chosen[1]));
  }
  settingFields_ = false;
  for (QWidget *w : std::initializer_list<QWidget *>{fieldACombo, fieldBCombo, lowAEdit, highAEdit,
                                                     lowBEdit, highBEdit, sizeSpin, mapButton})
    w->setEnabled(mappable);
  if (mappable) {
    // fieldChosen was held off while the combo boxes were set, so both ranges are filled in here.
    setDefaultRange(true);
    setDefaultRange(false);
  }
}

// Fills one axis's two edits with the default range, which takes the parameter's current text into
// account, and records the field in chosenA_ or chosenB_. fieldChosen relies on that record to
// know what the axis showed before a change.
void ParameterMapWindow::setDefaultRange(bool across) {
  const int field = (across ? fieldACombo : fieldBCombo)->currentData().toInt();
  if (field == 0 || !isProcedureIndex(shownRow_)) return;
  const mapRange r = defaultMapRange(
      procedureAt(shownRow_), field,
      window_.document().view().parameterTexts[static_cast<std::size_t>(field - 1)]);
  (across ? lowAEdit : lowBEdit)->setText(rangeText(r.low));
  (across ? highAEdit : highBEdit)->setText(rangeText(r.high));
  (across ? chosenA_ : chosenB_) = field;
}

void ParameterMapWindow::fieldChosen(bool across) {
  if (settingFields_ || !isProcedureIndex(shownRow_)) return;
  QComboBox *other = across ? fieldBCombo : fieldACombo;
  const int field = (across ? fieldACombo : fieldBCombo)->currentData().toInt();
  if (field == 0) return;
  // One coefficient cannot run both ways: the other takes the one this left.
  if (other->currentData().toInt() == field) {
    // Blocked so that changing the other combo box does not call fieldChosen again from within
    // itself.
    const QSignalBlocker blocker(other);
    // The record still holds this axis's previous field, because setDefaultRange(across)
    // overwrites it only further down. With 1 across and 2 up, choosing 2 across gives 1 to the up
    // axis, so the two change places.
    const int left = other->findData(across ? chosenA_ : chosenB_);
    // If the previous field is not in the list or is the one already selected, the first item is
    // taken, or the second when the first is selected. This needs at least two items, which
    // takeCurrentRow ensures by disabling the controls otherwise.
    other->setCurrentIndex(left >= 0 && left != other->currentIndex() ? left
                           : other->currentIndex() == 0               ? 1
                                                                      : 0);
    setDefaultRange(!across);
  }
  setDefaultRange(across);
  if (isVisible()) startMap();
}

void ParameterMapWindow::stopMap() {
  // The flag comes before the join: the computation is asked to stop, then waited for, and the
  // calling thread blocks until it returns. Calling this with no worker running is harmless.
  cancel_.store(true);
  if (worker_.joinable()) worker_.join();
  finished_ = true;
}

void ParameterMapWindow::startMap() {
  // The old worker has to be joined first, since assigning to a joinable std::thread terminates
  // the program, and both runs would share cancel_.
  stopMap();
  const documentState &doc = window_.document().view();
  // The main window may have moved to another equation since the fields were filled; the combo
  // boxes and ranges must belong to the one about to be mapped.
  if (doc.currentIndex != shownRow_) takeCurrentRow();
  if (!isProcedureIndex(shownRow_) || mappableFields(procedureAt(shownRow_)).size() < 2) {
    view->setPicture({});
    statusLabel->setText(
        isProcedureIndex(shownRow_)
            ? tr("%1 cannot be mapped: it has no model of its orbit or fewer than two "
                 "coefficients.")
                  .arg(QString::fromUtf8(procedureAt(shownRow_).name))
            : QString());
    return;
  }
  // The request is a snapshot of the document's texts. The worker gets its own copy, so later
  // edits in the main window do not reach a running map.
  parameterMapRequest r;
  r.procedureIndex = shownRow_;
  r.params = doc.parameterTexts;
  r.points = doc.pointsText;
  r.fieldA = fieldACombo->currentData().toInt();
  r.fieldB = fieldBCombo->currentData().toInt();
  const auto lowA = numberOf(lowAEdit), highA = numberOf(highAEdit), lowB = numberOf(lowBEdit),
             highB = numberOf(highBEdit);
  // Equal ends are refused because updateMarker divides by their difference. A low end above the
  // high one is accepted and runs the axis backwards.
  if (!lowA || !highA || !lowB || !highB || *lowA == *highA || *lowB == *highB) {
    statusLabel->setText(tr("Each range needs two different numbers."));
    return;
  }
  r.lowA = *lowA;
  r.highA = *highA;
  r.lowB = *lowB;
  r.highB = *highB;
  r.width = r.height = sizeSpin->value();
  r.threads = doc.drawThreads;
  request_ = r;
  // Emptied together with the change of request_: the old cells would otherwise be read out with
  // the new ranges until the first pass arrives.
  map_ = parameterMap{};
  // Passes of an earlier worker may still wait in the event queue after it was joined. They carry
  // the old number, and showPass drops them.
  const unsigned generation = ++generation_;
  statusLabel->setText(tr("Mapping %1 over %2 and %3...")
                           .arg(QString::fromUtf8(procedureAt(r.procedureIndex).name))
                           .arg(fieldName(procedureAt(r.procedureIndex), r.fieldA))
                           .arg(fieldName(procedureAt(r.procedureIndex), r.fieldB)));
  // Must follow the join in stopMap and precede the new thread, which would otherwise start with
  // the request to stop already set.
  cancel_.store(false);
  finished_ = false;
  worker_ = std::thread([this, r, generation] {
    const auto start = std::chrono::steady_clock::now();
    // An exception leaving the thread's function would terminate the program, so it has to be
    // caught here.
    try {
      computeParameterMap(r, &cancel_, [&](const parameterMap &pass) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Widgets may be touched only on the thread of the user interface, so each pass is queued
        // to run there. It is captured by value, because the queued call runs after this callback
        // may have returned.
        QMetaObject::invokeMethod(
            this, [this, generation, pass, seconds] { showPass(generation, pass, seconds); },
            Qt::QueuedConnection);
      });
    } catch (const std::exception &) {
      // A request that is no map was refused before the thread started.
    }
  });
}

void ParameterMapWindow::showPass(unsigned generation, const parameterMap &map, double seconds) {
  if (generation != generation_) return;
  map_ = map;
  const RgbImage picture = paintParameterMap(map_);
  // The QImage only borrows the pixels of the local picture, so copy() is needed to outlive it.
  // The stride is passed because QImage otherwise assumes rows padded to four bytes: 257 pixels
  // take 771 bytes, which it would read as 772.
  view->setPicture(QImage(picture.bits(), picture.width(), picture.height(),
                          static_cast<qsizetype>(picture.stride()), QImage::Format_RGB888)
                       .copy());
  updateMarker();
  if (map_.complete()) {
    // Says that no further pass is due. The thread itself stays joinable until the next stopMap.
    finished_ = true;
    statusLabel->setText(tr("%1 points mapped in %2 s. Click one to draw it in the main window.")
                             .arg(QLocale().toString(map_.width * map_.height))
                             .arg(seconds, 0, 'f', 1));
    // Listeners get the last pass before the end of the map; the return keeps passShown from being
    // emitted twice for it.
    emit passShown(map_.passesDone);
    emit mapFinished();
    return;
  }
  statusLabel->setText(
      tr("Mapping: pass %1 of %2 shown...").arg(map_.passesDone).arg(map_.passCount));
  emit passShown(map_.passesDone);
}

void ParameterMapWindow::showPoint(int column, int row) {
  if (map_.passesDone == 0 || column >= map_.width || row >= map_.height) return;
  // The names and values come from the request that made the map, not from the controls, whose
  // ranges may have been edited since.
  const procedureDefinition &d = procedureAt(request_.procedureIndex);
  const mapPoint p = mapPointAt(request_, column, row);
  QString text = QString("%1 = %2, %3 = %4")
                     .arg(fieldName(d, request_.fieldA), QString::fromStdString(p.a),
                          fieldName(d, request_.fieldB), QString::fromStdString(p.b));
  // One index serves the parallel arrays measured, region and exponent.
  const std::size_t cell = map_.at(column, row);
  if (!map_.measured[cell]) {
    pointLabel->setText(text + tr(": not measured yet"));
    return;
  }
  const mapRegion region = map_.region[cell];
  // The exponent is shown only for these two regions; the others get their name alone.
  if (region == mapRegion::periodic || region == mapRegion::chaotic)
    text += QString::fromUtf8(": \xce\xbb = %1 (%2)")
                .arg(static_cast<double>(map_.exponent[cell]), 0, 'f', 3)
                .arg(regionName(region));
  else
    text += ": " + regionName(region);
  pointLabel->setText(text);
}

void ParameterMapWindow::adoptCell(int column, int row) {
  // A cell that is not measured yet can be adopted too, since only its position is needed, but at
  // least one pass must have arrived for request_ and the picture to belong together.
  if (map_.passesDone == 0 || column < 0 || row < 0 || column >= map_.width || row >= map_.height ||
      !window_.imageNavigation)
    return;
  // The remaining parameters and the points text are those of the mapped request, so edits made in
  // the main window since then are not mixed in.
  window_.imageNavigation->adopt(request_.procedureIndex, mapParamsAt(request_, column, row),
                                 request_.points);
  updateMarker();
}

void ParameterMapWindow::updateMarker() {
  const documentState &doc = window_.document().view();
  // The cross means something only on a map of the document's current equation.
  if (map_.passesDone == 0 || doc.currentIndex != request_.procedureIndex) {
    view->setMarker(std::nullopt);
    return;
  }
  try {
    const double a = static_cast<double>(
        textToNumber(doc.parameterTexts[static_cast<std::size_t>(request_.fieldA - 1)]));
    const double b = static_cast<double>(
        textToNumber(doc.parameterTexts[static_cast<std::size_t>(request_.fieldB - 1)]));
    // Fractions from the left and from the top. Across 1 to 3, a value of 1.5 gives 0.25; up 0 to
    // 4, a value of 1 gives (4 - 1) / 4 = 0.75, since the high end is at the top. Reversed ranges
    // work as well: 2.5 on 3 to 1 is -0.5 / -2 = 0.25.
    const double fx = (a - request_.lowA) / (request_.highA - request_.lowA);
    const double fy = (request_.highB - b) / (request_.highB - request_.lowB);
    // Both edges are included, so a value equal to an end of the range still gets its cross.
    // Values outside, and texts that are no number, end at the call below that hides it.
    if (fx >= 0 && fx <= 1 && fy >= 0 && fy <= 1) {
      view->setMarker(QPointF(fx, fy));
      return;
    }
  } catch (const std::exception &) {
  }
  view->setMarker(std::nullopt);
}

bool ParameterMapWindow::event(QEvent *event) {
  // The main window's configuration may have changed meanwhile: another equation is mapped
  // afresh, the cross follows the values.
  if (event->type() == QEvent::WindowActivate) {
    // Only a change of equation resets the fields and ranges; with the same equation a returning
    // user finds them, and the map, as they were.
    if (window_.document().view().currentIndex != shownRow_) {
      takeCurrentRow();
      startMap();
    }
    updateMarker();
  }
  return QWidget::event(event);
}

void ParameterMapWindow::closeEvent(QCloseEvent *event) {
  // No computation goes on for a closed window; openWindow starts an incomplete map again.
  stopMap();
  QWidget::closeEvent(event);
}

void ParameterMapWindow::hideEvent(QHideEvent *event) {
  // Covers hiding without a close. When a close hides the window, this second call finds no worker
  // left to join.
  stopMap();
  QWidget::hideEvent(event);
}
