// A tooltip on every control of the main window and the Options dialog: what it does and,
// for the numbers, how to change them. The options' tips stand in the option table.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "files/config_model.h"
#include "widgets/decimal_spin_edit.h"
#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "window/main_window.h"
#include "window/options_dialog.h"

namespace kaleidra::gui {

void MainWindow::buildToolTips() {
  struct tip {
    QWidget *control;
    const char *text;
  };
  const tip tips[] = {
      {imageView, "The picture: drag the lower right corner of its frame to resize it"},
      {imagePanel, "Drag the lower right corner to resize the picture"},
      {previewView, "The first two parameters: click or drag to pick them"},
      {previewRangeBar, "The range the parameter preview shows"},
      {previewRangeLabel, "Half the range the parameter preview shows"},
      {viewUpButton, "Turn the view up"},
      {viewDownButton, "Turn the view down"},
      {viewLeftButton, "Turn the view left"},
      {viewRightButton, "Turn the view right"},
      {viewCenterButton, "Back to the starting view"},
      {oversampleCountLabel, "The points iterated while oversampling"},
      {redrawButton, "Draw the picture again (F5)"},
      {resizeButton, "Draw the picture again, fitted to the image"},
      {iterationLabel, "Points plotted so far by the running draw"},
      {abortButton, "Stop the running draw (Esc)"},
      {stripView, "The palette as the colouring maps it"},
      {startPositionLabel, "The start position, 0 to 6"},
      {paletteEditorLink, "Open the palette editor"},
      {graphView, "How often the pixels were hit: the histogram"},
      {hitMaxLabel, "The most hits of one pixel"},
      {medianLabel, "The median number of hits of a pixel"},
      {optionsDialog->resetImageFolderButton,
       "Save images in the Kaleidra Image Files folder again"},
      {optionsDialog->okButton, "Close the options; changes have already taken effect"},
  };
  for (const tip &t : tips)
    if (t.control && t.control->toolTip().isEmpty()) t.control->setToolTip(t.text);

  // The options' controls take theirs from the option table. The frame's edits share
  // names with the palette tab's, so each name is looked for where options are shown.
  const QWidget *places[] = {displayContents, paletteContents, optionsDialog};
  for (const kaleidra::configKey &key : kaleidra::configurationKeys) {
    if (key.objectName.empty()) continue;
    const QString name =
        QString::fromLatin1(key.objectName.data(), static_cast<qsizetype>(key.objectName.size()));
    for (const QWidget *place : places)
      if (QWidget *control = place->findChild<QWidget *>(name)) {
        if (control->toolTip().isEmpty())
          control->setToolTip(
              QString::fromUtf8(key.toolTip.data(), static_cast<qsizetype>(key.toolTip.size())));
        break;
      }
  }
}

} // namespace kaleidra::gui
