// The palette editor window: layout, the grid and its cell editors, the strip and markers,
// the questions and dialogs, and the commands through the PaletteEditing model.
#include "window/palette_editor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <cmath>

#include "numbers/number_text.h"
#include "render/palette_strip.h"
#include "widgets/panels.h"
#include "window/file_places.h"
#include "window/guarded.h"
#include "window/window_placement.h"

// The resource's initialiser must be named outside any namespace.
static void initPaletteResources() { Q_INIT_RESOURCE(palettes); }

namespace kaleidra::gui {

namespace {

// Shows a palette model in a window and turns clicks and typing into calls on it. The buttons and
// the position header go through run(), which carries out the command and then redraws the table,
// strips and captions from the model. Typed text goes straight into the model, while presses on
// the panels and the two narrow columns arrive through eventFilter. The table is a copy of the
// model's rows, and filling_ keeps a refill from being read back as edits. Row arguments count
// from 1, table indexes from 0.
QColor fromPacked(std::uint32_t rgb) {
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

// The inverse of fromPacked, with red in the lowest byte: red 255, green 128, blue 0 gives 255 +
// 256 * 128 = 33023, or 0x80ff. Reading it as the usual 0xRRGGBB would swap red and blue.
std::uint32_t toPacked(const QColor &c) {
  return static_cast<std::uint32_t>(c.red()) + 256u * static_cast<std::uint32_t>(c.green()) +
         65536u * static_cast<std::uint32_t>(c.blue());
}

// A QImage made over foreign pixels does not own them, and showStrips passes in a temporary. The
// deep copy gives the result its own memory, so it can outlive the source. An empty picture
// becomes a null QImage.
QImage shownCopy(const RgbImage &m) {
  if (m.width() == 0 || m.height() == 0) return {};
  return QImage(m.bits(), m.width(), m.height(), static_cast<qsizetype>(m.stride()),
                QImage::Format_RGB888)
      .copy();
}

// The swatch colour of a colour text: black unless six hexadecimal digits.
QColor swatchColor(const std::string &text) {
  try {
    return fromPacked(hexToColor(text));
  } catch (...) {
    return Qt::black;
  }
}

// Cell editors that filter the typed characters by column and report every change at once
// (the grid's swatch follows the colour while it is typed).
class CellDelegate : public QStyledItemDelegate {
public:
  CellDelegate(PaletteEditor *editor, QObject *filter)
      : QStyledItemDelegate(editor), editor_(editor), filter_(filter) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override {
    // The number and swatch columns get no editor; eventFilter handles presses on them.
    if (index.column() < 2) return nullptr;
    QWidget *w = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(w)) {
      // eventFilter reads this property back to know which column's typing rules apply, since the
      // line edit itself does not know its cell.
      line->setProperty("paletteColumn", index.column());
      line->installEventFilter(filter_);
      const int row = index.row() + 1, column = index.column();
      PaletteEditor *editor = editor_;
      // Passing the palette editor as context ends the connection when either object is destroyed.
      // The row is captured by value when editing starts, already counted from 1 as the model's
      // setters expect.
      QObject::connect(
          line, &QLineEdit::textEdited, editor, [editor, row, column](const QString &t) {
            if (column == 2)
              editor->model.setColorText(row, t.toStdString());
            else
              editor->model.setPositionText(row, t.toStdString());
            // Painted from the typed text, so a half-typed colour shows black until it is
            // complete. The change this causes in column 1 is ignored by the itemChanged handler.
            if (column == 2 && editor->grid->item(row - 1, 1))
              editor->grid->item(row - 1, 1)->setBackground(swatchColor(t.toStdString()));
          });
    }
    return w;
  }

private:
  PaletteEditor *editor_;
  QObject *filter_;
};

} // namespace

QString PaletteEditor::paletteFolder() { return programFilePlaces().paletteFolder; }

QStringList PaletteEditor::shippedPaletteNames() {
  // The palettes are compiled in as a Qt resource; they have to be registered before the folder
  // listing below can find them.
  initPaletteResources();
  QStringList names;
  for (const QString &file : QDir(":/palettes").entryList({"*.map"}, QDir::Files, QDir::Name))
    names << QFileInfo(file).completeBaseName();
  return names;
}

// Runs before every file choice, so a shipped palette that has been deleted comes back then. A
// file that exists is left as it is, even when its contents differ from the shipped one.
void PaletteEditor::ensurePaletteFolder() {
  const QString folder = paletteFolder();
  ensureFolder(folder);
  // Without a folder there is nothing to copy into, and the copies are skipped quietly.
  if (!QFileInfo(folder).isDir()) return;
  for (const QString &name : shippedPaletteNames()) {
    const QString target = QDir(folder).filePath(name + ".map");
    if (QFileInfo::exists(target)) continue; // the user's own file of that name stays
    // Files copied out of a Qt resource arrive read-only. Giving the owner write permission lets
    // the user save over them.
    if (QFile::copy(":/palettes/" + name + ".map", target))
      QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther);
  }
}

PaletteEditor::PaletteEditor(const DesignScale &scale, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), scale_(scale) {
  const DesignScale &s = scale_;
  setObjectName("paletteEditor");
  setWindowTitle(tr("Palette Editor"));
  QFont arial("Arial");
  arial.setPixelSize(s(13));
  setFont(arial);
  setFixedSize(s(548), s(474));

  // The handlers put their questions through these three callables instead of opening dialogs
  // themselves, so a replacement can answer without a window.
  ask = [this](const QString &text, QMessageBox::StandardButtons buttons) {
    return QMessageBox::question(this, windowTitle(), text, buttons);
  };
  chooseColor = [this](const QColor &initial) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(initial, this, QString());
    // A cancelled colour dialog returns an invalid colour. It becomes an empty optional, which the
    // callers take as "change nothing".
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  chooseFile = [this](const FileDialogRequest &request) { return runFileDialog(this, request); };

  backgroundPanel = new BevelPanel(this);
  backgroundPanel->setObjectName("editorBackgroundPanel");
  backgroundPanel->setBevels(Bevel::none, Bevel::lowered, 1);
  backgroundPanel->setGeometry(s.rect(54, 24, 440, 58));
  backgroundPanel->setCursor(Qt::PointingHandCursor);
  backgroundPanel->installEventFilter(this);
  stripWidth_ = s(400);
  stripHeight_ = s(12);
  stripView = new ImageView(backgroundPanel);
  stripView->setObjectName("editorStripView");
  stripView->setGeometry(s(20), s(20), stripWidth_, stripHeight_);
  stripView->setCursor(Qt::ArrowCursor);
  // The view asks for its picture through this callable, so showStrips can replace stripPicture
  // and request an update without handing the image over.
  stripView->setSource([this] { return stripPicture; });
  markerView = new ImageView(backgroundPanel);
  markerView->setObjectName("editorMarkerView");
  // Same left edge and width as the strip, two pixels beneath it, so that a tick lines up with the
  // colours above it.
  markerView->setGeometry(s(20), s(20) + stripHeight_ + 2, stripWidth_, stripHeight_);
  markerView->setCursor(Qt::PointingHandCursor);
  markerView->setSource([this] { return markerPicture; });
  markerView->installEventFilter(this);

  grid = new QTableWidget(0, 4, this);
  grid->setObjectName("paletteGrid");
  grid->setHorizontalHeaderLabels({"", "", tr("color"), tr("position")});
  grid->verticalHeader()->hide();
  grid->setFrameShape(QFrame::NoFrame);
  grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setItemDelegate(new CellDelegate(this, this));
  // The cell sizes are rounded down from the design size. With s.m at 120 and s.d at 96, a column
  // is 80 wide and a row 30 high; the narrow columns are then 48, gridWidth_ is 4 + 96 + 160 = 260
  // and rowPitch_ is 31.
  const int columnWidth = static_cast<int>(std::floor(64 * s.m / double(s.d)));
  const int rowHeight = static_cast<int>(std::floor(24 * s.m / double(s.d)));
  const int narrow = static_cast<int>(std::nearbyint(0.6 * columnWidth));
  grid->setColumnWidth(0, narrow);
  grid->setColumnWidth(1, narrow);
  grid->setColumnWidth(2, columnWidth);
  grid->setColumnWidth(3, columnWidth);
  // The rows and the header share this height, which is also rowPitch_. sizeGrid multiplies by it,
  // so a change to one of the three has to be made to all.
  grid->verticalHeader()->setDefaultSectionSize(rowHeight + 1);
  grid->horizontalHeader()->setFixedHeight(rowHeight + 1);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setSectionsClickable(true);
  // Without tracking, moves are reported just while a button is held, and the hand cursor would
  // not appear on hovering.
  grid->horizontalHeader()->viewport()->setMouseTracking(true);
  grid->horizontalHeader()->viewport()->installEventFilter(this);
  gridWidth_ = 4 + 2 * narrow + 2 * columnWidth;
  rowPitch_ = rowHeight + 1;
  grid->move(s(54), s(106));
  // Mouse events in a table go to its viewport, so a filter on the table itself would miss the
  // presses.
  grid->viewport()->installEventFilter(this);
  grid->viewport()->setMouseTracking(true);
  connect(grid->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
    if (section == 3) run([&] { sortByPosition(); });
  });
  connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
    // Qt sends itemChanged for changes made by code as well. Without this test a refill would
    // write its own texts back into the model.
    if (filling_) return;
    const int row = item->row() + 1;
    const std::string text = item->text().toStdString();
    if (item->column() == 2) {
      model.setColorText(row, text);
      // Changing the swatch raises itemChanged again, this time for column 1. Neither branch here
      // takes that column, which is what stops the recursion.
      paintSwatch(row);
    } else if (item->column() == 3) {
      model.setPositionText(row, text);
    }
  });

  auto button = [&](const QString &caption, const char *name, int x, int y, int w, int h) {
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    place(b, s, x, y, w, h);
    return b;
  };
  generateButton = button(tr("generate"), "generateButton", 312, 106, 103, 33);
  generateButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  colorCountLabel = new QLabel(tr("1 color"), this);
  colorCountLabel->setObjectName("colorCountLabel");
  placeAt(colorCountLabel, s, 313, 153);
  loadButton = button(tr("load"), "loadPaletteButton", 312, 182, 103, 33);
  defaultButton = button(tr("default"), "defaultPaletteButton", 438, 182, 83, 33);
  paletteNameLabel = new QLabel("", this);
  paletteNameLabel->setObjectName("paletteNameLabel");
  paletteNameLabel->setMinimumWidth(s(200));
  placeAt(paletteNameLabel, s, 313, 229);
  autoNumberButton = button(tr("auto number"), "autoNumberButton", 312, 258, 103, 29);
  singleColorsButton = button(tr("single colors"), "singleColorsButton", 312, 294, 103, 29);
  saveButton = button(tr("save"), "savePaletteButton", 312, 346, 103, 33);
  saveButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  applyButton = button(tr("apply"), "applyPaletteButton", 312, 402, 103, 33);
  applyButton->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  closeButton = button(tr("close"), "closeEditorButton", 438, 402, 83, 33);

  stripView->setToolTip(tr("The whole colour table, on the background colour; click around it "
                           "to change the background"));
  markerView->setToolTip(tr("A tick for every palette row; click one to pick its colour"));
  // The grid's top-left corner is a button of its own (it selects the whole grid).
  if (auto *corner = grid->findChild<QAbstractButton *>())
    corner->setToolTip(tr("The palette's rows"));
  generateButton->setToolTip(tr("Expand the rows into the colour table"));
  loadButton->setToolTip(tr("Read a palette from a .map file or a configuration"));
  defaultButton->setToolTip(tr("The default rainbow palette"));
  autoNumberButton->setToolTip(tr("Space the rows one unit apart"));
  singleColorsButton->setToolTip(tr("Give every row exactly one entry of the table"));
  saveButton->setToolTip(tr("Write the rows to a .map file"));
  applyButton->setToolTip(tr("Use this palette for the picture"));
  closeButton->setToolTip(tr("Close the editor"));

  connect(generateButton, &QPushButton::clicked, this, [this] { run([&] { generate(); }); });
  connect(loadButton, &QPushButton::clicked, this, [this] { run([&] { load(); }); });
  connect(defaultButton, &QPushButton::clicked, this, [this] { run([&] { restoreDefault(); }); });
  connect(autoNumberButton, &QPushButton::clicked, this, [this] { run([&] { autoNumber(); }); });
  connect(singleColorsButton, &QPushButton::clicked, this,
          [this] { run([&] { singleColors(); }); });
  connect(saveButton, &QPushButton::clicked, this, [this] { run([&] { save(); }); });
  connect(applyButton, &QPushButton::clicked, this, [this] { run([&] { apply(); }); });
  connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

  model.show(defaultPalette());
  showModel();
}

// The refresh stands outside guarded and follows the command. Presses in the table do not come
// this way: gridPressed refills the cells itself and leaves the strips and the colour count as
// they were.
template <class F> void PaletteEditor::run(F &&body) {
  guarded(this, [&] { body(); });
  // The model completes a command or changes nothing; either way show it as it stands.
  showModel();
}

void PaletteEditor::showFor(const appliedPalette &applied) {
  model.show(applied);
  showModel();
  showBeside(this, parentWidget() ? parentWidget()->window() : nullptr);
  // Starts on the first row's position. All edit triggers are on, so making a cell current can
  // open its editor.
  if (grid->rowCount() > 0) grid->setCurrentCell(0, 3);
}

void PaletteEditor::sizeGrid() {
  const int rows = grid->rowCount() + 1; // the header included
  // The header takes one of the visible rows. If the limit were 10, nine palette rows would fit
  // and the tenth would bring the scroll bar.
  const bool scrolls = rows > PaletteEditing::maxVisibleRows;
  grid->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The scroll bar's width is added to the table's, so that it does not cover the position column.
  grid->resize(gridWidth_ + (scrolls ? scrollWidth : 0),
               std::min(rows, PaletteEditing::maxVisibleRows) * rowPitch_);
  for (int r = 0; r < grid->rowCount(); ++r) {
    QTableWidgetItem *number = grid->item(r, 0);
    // Rows may have been inserted or deleted, so all are numbered again. filling_ is already false
    // here, but the itemChanged handler ignores column 0.
    if (number) number->setText(QString::number(r + 1));
  }
}

void PaletteEditor::paintSwatch(int row) {
  if (QTableWidgetItem *swatch = grid->item(row - 1, 1))
    swatch->setBackground(swatchColor(model.grid[static_cast<std::size_t>(row - 1)].colorText));
}

void PaletteEditor::fillGridCells() {
  filling_ = true;
  const int rows = static_cast<int>(model.grid.size());
  // Rows are added or removed at the end and the existing items stay. A row inserted in the middle
  // of the model therefore shows as texts moving down from item to item.
  if (grid->rowCount() != rows) grid->setRowCount(rows);
  const QColor fixedColor = palette().color(QPalette::Button);
  for (int r = 0; r < rows; ++r) {
    const paletteGridRow &row = model.grid[static_cast<std::size_t>(r)];
    auto cell = [&](int column) {
      QTableWidgetItem *item = grid->item(r, column);
      if (!item) {
        item = new QTableWidgetItem;
        // Enabled but neither selectable nor editable: these cells show a number or a colour and
        // respond to presses alone.
        if (column < 2) item->setFlags(Qt::ItemIsEnabled);
        if (column == 0) item->setBackground(fixedColor);
        grid->setItem(r, column, item);
      }
      return item;
    };
    // Called for their side effect of creating missing items: paintSwatch and sizeGrid skip a cell
    // that has none.
    cell(0);
    cell(1);
    // Written only when different, which spares the unchanged cells a change notice; such a notice
    // would also reload an editor open on the cell.
    if (cell(2)->text().toStdString() != row.colorText)
      cell(2)->setText(QString::fromStdString(row.colorText));
    if (cell(3)->text().toStdString() != row.positionText)
      cell(3)->setText(QString::fromStdString(row.positionText));
    paintSwatch(r + 1);
  }
  filling_ = false;
  sizeGrid();
}

void PaletteEditor::showStrips() {
  stripPicture = shownCopy(colorTableStrip(model.editColorTable, stripWidth_, stripHeight_));
  RgbImage markers(stripWidth_, stripHeight_);
  // Rows that cannot be turned into markers must not stop the redraw, so the marker strip then
  // becomes plain background without ticks.
  try {
    markers = paletteMarkers(model.editRows, model.editBackground,
                             model.expandedAsSingleColors ? 1 : model.editColorTable.size(),
                             stripWidth_, stripHeight_);
  } catch (...) {
    markers.fill(model.editBackground.rgb);
  }
  markerPicture = shownCopy(markers);
  backgroundPanel->setColor(fromPacked(model.editBackground.rgb));
  stripView->update();
  markerView->update();
}

void PaletteEditor::showModel() {
  fillGridCells();
  showStrips();
  colorCountLabel->setText(QString::fromStdString(model.colorCountCaption()));
  colorCountLabel->adjustSize();
  // tr returns a text it has no translation for unchanged, so an ordinary palette name passes
  // through while "current palette" can be translated.
  paletteNameLabel->setText(tr(model.paletteName.c_str())); // "current palette" or a name
}

// This and the four commands below change the model and leave the window alone. They rely on run()
// to redraw; a direct call needs showModel() after it.
void PaletteEditor::generate() { model.generate(); }
void PaletteEditor::restoreDefault() { model.restoreDefault(); }
void PaletteEditor::autoNumber() { model.autoNumber(); }
void PaletteEditor::singleColors() { model.singleColors(); }
void PaletteEditor::sortByPosition() { model.sortGrid(); }

namespace {

// A .map file chosen in the palette folder (created first), in the file system's encoding;
// empty when the dialog was cancelled.
std::string choosePaletteFile(const std::function<QString(const FileDialogRequest &)> &chooseFile,
                              FileDialogRequest::Kind kind, const QString &title,
                              const QString &filter) {
  // Comes before the request, so that the dialog has an existing folder to open in.
  PaletteEditor::ensurePaletteFolder();
  FileDialogRequest request;
  request.kind = kind;
  request.title = title;
  request.filter = filter;
  request.defaultSuffix = "map";
  request.folder = PaletteEditor::paletteFolder();
  const QString path = chooseFile(request);
  return path.isEmpty() ? std::string() : QFile::encodeName(path).toStdString();
}

} // namespace

void PaletteEditor::load() {
  const std::string path =
      choosePaletteFile(chooseFile, FileDialogRequest::Kind::open, tr("Load Palette"),
                        tr("Palette File (*.map);;Configuration File (*.cfg)"));
  // A cancelled choice leaves the model untouched. Both file types take the same call, so telling
  // a .map file from a configuration is left to the model.
  if (!path.empty()) model.load(path);
}

void PaletteEditor::save() {
  const std::string path = choosePaletteFile(chooseFile, FileDialogRequest::Kind::save,
                                             tr("Save Palette As"), tr("Palette File (*.map)"));
  if (!path.empty()) model.save(path);
}

void PaletteEditor::apply() { emit paletteApplied(model.applied()); }

void PaletteEditor::gridPressed(int row, int column, Qt::MouseButton button) {
  if (row < 1 || row > static_cast<int>(model.grid.size())) return;
  // The column is kept so that the current cell can return to it after the rows change. It is -1
  // when no cell is current, and the position column is used then.
  const int rememberedColumn = grid->currentColumn();
  if (column == 0) {
    if (button == Qt::LeftButton) {
      model.insertRowBelow(row);
      fillGridCells();
      // The pressed row stays current, not the new one below it: pressing row 3 inserts row 4 and
      // goes back to table index 2.
      grid->setCurrentCell(row - 1, rememberedColumn < 0 ? 3 : rememberedColumn);
    } else if (button == Qt::RightButton && model.canDeleteRows()) {
      // With the palette dialogs turned off, the row goes without a question.
      bool remove = paletteDialogsOff;
      if (!remove) {
        grid->selectRow(row - 1);
        remove = ask(tr("Delete row %1?").arg(row), QMessageBox::Yes | QMessageBox::Cancel) ==
                 QMessageBox::Yes;
      }
      if (remove) {
        model.deleteRow(row);
        fillGridCells();
        // The cursor stays at the same place, or on the new last row. Deleting row 3 of 5 gives
        // min(3, 4) - 1 = 2, the row that moved up; deleting row 5 gives min(5, 4) - 1 = 3.
        grid->setCurrentCell(std::min(row, grid->rowCount()) - 1,
                             rememberedColumn < 0 ? 3 : rememberedColumn);
      }
    }
  } else if (column == 1 && button == Qt::LeftButton) {
    grid->selectRow(row - 1);
    const std::string &text = model.grid[static_cast<std::size_t>(row - 1)].colorText;
    // A text that is not a colour opens the dialog on black. The choice is stored as text, in the
    // same form as a typed colour.
    if (const std::optional<QColor> chosen = chooseColor(swatchColor(text))) {
      model.setColorText(row, colorToHex(toPacked(*chosen)));
      fillGridCells();
    }
    // Reached after a cancelled choice too, so the current cell moves to the position column
    // either way.
    grid->setCurrentCell(row - 1, 3);
  }
}

void PaletteEditor::backgroundPressed(Qt::MouseButton button) {
  if (button != Qt::LeftButton) return;
  if (const std::optional<QColor> chosen = chooseColor(fromPacked(model.editBackground.rgb))) {
    model.editBackground = colorFromRgb(toPacked(*chosen));
    backgroundPanel->setColor(*chosen); // the strips follow at the next expansion
  }
}

bool PaletteEditor::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::KeyPress) {
    if (auto *line = qobject_cast<QLineEdit *>(watched)) {
      const int column = line->property("paletteColumn").toInt();
      auto *key = static_cast<QKeyEvent *>(event);
      // Zero marks a key this filter does not judge, such as an arrow. It goes on to the line edit
      // untouched.
      char typed = 0;
      // Backspace and the two Enter keys are matched by key code, because the characters they
      // carry lie below the printable range tested further down.
      if (key->key() == Qt::Key_Backspace)
        typed = '\b';
      else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        typed = '\r';
      else if (key->text().size() == 1 && key->text()[0].unicode() >= 32 &&
               key->text()[0].unicode() < 127)
        typed = static_cast<char>(key->text()[0].unicode());
      // The rule gets the current text and whether part of it is selected, since a typed character
      // replaces the selection. Returning true swallows a refused key before the line edit sees
      // it.
      if (typed && !PaletteEditing::acceptsKey(column, typed, line->text().toStdString(),
                                               line->hasSelectedText()))
        return true;
    }
  } else if (event->type() == QEvent::MouseButtonPress) {
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched == backgroundPanel || watched == markerView) {
      guarded(this, [&] { backgroundPressed(mouse->button()); });
      return true;
    }
    if (watched == grid->viewport()) {
      const QModelIndex index = grid->indexAt(mouse->position().toPoint());
      // A press on the number or swatch is used up here, so the table does not act on it as well.
      // Presses on the two text columns fall through and start editing as usual.
      if (index.isValid() && index.column() < 2) {
        guarded(this, [&] { gridPressed(index.row() + 1, index.column(), mouse->button()); });
        return true;
      }
    }
  } else if (event->type() == QEvent::MouseMove &&
             watched == grid->horizontalHeader()->viewport()) {
    // The hand over the "position" header, which sorts the rows.
    const int section = grid->horizontalHeader()->logicalIndexAt(
        static_cast<QMouseEvent *>(event)->position().toPoint());
    // Outside the sections the index is -1, which gives the arrow.
    grid->horizontalHeader()->viewport()->setCursor(section == 3 ? Qt::PointingHandCursor
                                                                 : Qt::ArrowCursor);
  } else if (event->type() == QEvent::MouseMove && watched == grid->viewport()) {
    const QModelIndex index =
        grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
    grid->viewport()->setCursor(index.isValid() && index.column() < 2 ? Qt::PointingHandCursor
                                                                      : Qt::ArrowCursor);
  }
  // Events not consumed above still have to reach their widget, so the base class decides here.
  return QWidget::eventFilter(watched, event);
}

void PaletteEditor::closeEvent(QCloseEvent *event) {
  // With the dialogs turned off the window closes at once, even with unsaved rows.
  if (model.unsaved() && !paletteDialogsOff) {
    const auto answer = ask(tr("Do you want to save this palette?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) {
      // Ignoring the event is what keeps the window open; returning alone would not refuse the
      // close.
      event->ignore();
      return;
    }
    if (answer == QMessageBox::Yes) run([&] { save(); }); // closes also when cancelled
  }
  event->accept();
}

} // namespace kaleidra::gui
