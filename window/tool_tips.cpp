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
      {imageView, QT_TR_NOOP("The picture: drag the lower right corner of its frame to resize it")},
      {imagePanel, QT_TR_NOOP("Drag the lower right corner to resize the picture")},
      {previewView, QT_TR_NOOP("The first two parameters: click or drag to pick them")},
      {previewRangeBar, QT_TR_NOOP("The range the parameter preview shows")},
      {previewRangeLabel, QT_TR_NOOP("Half the range the parameter preview shows")},
      {viewUpButton, QT_TR_NOOP("Turn the view up")},
      {viewDownButton, QT_TR_NOOP("Turn the view down")},
      {viewLeftButton, QT_TR_NOOP("Turn the view left")},
      {viewRightButton, QT_TR_NOOP("Turn the view right")},
      {viewCenterButton, QT_TR_NOOP("Back to the starting view")},
      {oversampleCountLabel, QT_TR_NOOP("The points iterated while oversampling")},
      {redrawButton, QT_TR_NOOP("Draw the picture again (F5)")},
      {resizeButton, QT_TR_NOOP("Draw the picture again, fitted to the image")},
      {iterationLabel, QT_TR_NOOP("Points plotted so far by the running draw")},
      {abortButton, QT_TR_NOOP("Stop the running draw (Esc)")},
      {stripView, QT_TR_NOOP("The palette as the colouring maps it")},
      {startPositionLabel, QT_TR_NOOP("The start position, 0 to 6")},
      {paletteEditorLink, QT_TR_NOOP("Open the palette editor")},
      {graphView, QT_TR_NOOP("How often the pixels were hit: the histogram")},
      {hitMaxLabel, QT_TR_NOOP("The most hits of one pixel")},
      {medianLabel, QT_TR_NOOP("The median number of hits of a pixel")},
      {optionsDialog->resetImageFolderButton,
       "Save images in the Kaleidra Image Files folder again"},
      {optionsDialog->okButton, QT_TR_NOOP("Close the options; changes have already taken effect")},
  };
  for (const tip &t : tips)
    if (t.control && t.control->toolTip().isEmpty()) t.control->setToolTip(tr(t.text));

  // The options' controls take theirs from the option table. The frame's edits share
  // names with the palette tab's, so each name is looked for where options are shown.
  const QWidget *places[] = {displayContents, paletteContents, optionsDialog};
  for (const kaleidra::configKey &key : kaleidra::configurationKeys) {
    if (key.objectName.empty()) continue;
    const QString name =
        QString::fromLatin1(key.objectName.data(), static_cast<qsizetype>(key.objectName.size()));
    for (const QWidget *place : places)
      if (QWidget *control = place->findChild<QWidget *>(name)) {
        // The table's tips are English; a translation may have them.
        if (control->toolTip().isEmpty()) control->setToolTip(tr(std::string(key.toolTip).c_str()));
        break;
      }
  }
}

} // namespace kaleidra::gui
