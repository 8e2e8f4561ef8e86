// The palette editor window: a non-modal tool window above the main window with
// the grid of palette rows, the colour strip and its markers on the background panel, and
// the commands. Its rules live in the document layer's PaletteEditing; this file shows
// them and asks the user its questions (through replaceable steps, so tests can answer).
#pragma once

#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QWidget>
#include <functional>
#include <optional>

#include "document/palette_editing.h"
#include "widgets/design_scale.h"
#include "window/file_dialogs.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kaleidra::gui {

class BevelPanel;
class ImageView;

class PaletteEditor : public QWidget {
  Q_OBJECT

public:
  explicit PaletteEditor(const DesignScale &scale, QWidget *parent = nullptr);

  // The folder the palette dialogs open in: the executable's folder followed by
  // "Kaleidra Palette Files". ensurePaletteFolder creates it (one level) and puts the
  // shipped palettes into it, never replacing a file that is there.
  static QString paletteFolder();
  static void ensurePaletteFolder();
  // The names of the shipped palettes ("fire", "ice", ...).
  static QStringList shippedPaletteNames();

  // Shows the editor starting from the applied palette (FormShow), without blocking.
  void showFor(const appliedPalette &applied);

  PaletteEditing model;
  bool paletteDialogsOff = false; // the Options switch, kept by the main window

  // Replaceable steps: the questions, the colour dialog and the file dialogs.
  std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::StandardButtons)> ask;
  std::function<std::optional<QColor>(const QColor &initial)> chooseColor;
  std::function<QString(const FileDialogRequest &)> chooseFile;

  // The commands, as the buttons run them.
  void generate();
  void load();
  void restoreDefault();
  void autoNumber();
  void singleColors();
  void save();
  void apply();
  void sortByPosition();
  // A click on the grid's row number (insert below with the left button, delete with the
  // right) or on a swatch (the colour dialog).
  void gridPressed(int row, int column, Qt::MouseButton button);
  void backgroundPressed(Qt::MouseButton button);

  // Controls, for the tests.
  BevelPanel *backgroundPanel = nullptr;
  ImageView *stripView = nullptr, *markerView = nullptr;
  QTableWidget *grid = nullptr;
  QLabel *colorCountLabel = nullptr, *paletteNameLabel = nullptr;
  QPushButton *generateButton = nullptr, *loadButton = nullptr, *defaultButton = nullptr,
              *autoNumberButton = nullptr, *singleColorsButton = nullptr, *saveButton = nullptr,
              *applyButton = nullptr, *closeButton = nullptr;
  QImage stripPicture, markerPicture;

signals:
  // "apply": the working palette is to become the applied one.
  void paletteApplied(const kaleidra::appliedPalette &palette);

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void showModel();  // fillGrid, strip, markers, labels
  void showStrips(); // drawColorStrip and drawMarkers
  void sizeGrid();
  void fillGridCells();
  void paintSwatch(int row);
  template <class F> void run(F &&body);

  DesignScale scale_;
  int gridWidth_ = 0, rowPitch_ = 0;
  int stripWidth_ = 400, stripHeight_ = 12;
  bool filling_ = false;
};

} // namespace kaleidra::gui
