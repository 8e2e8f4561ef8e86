// A tooltip on every control of the main window and the Options dialog: what it does and,
// for the numbers, how to change them.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include "widgets/decimal_spin_edit.h"
#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "window/main_window.h"
#include "window/options_dialog.h"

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
      {pointsEdit, QT_TR_NOOP("How many points an orbit plots")},
      {oversampleCountLabel, QT_TR_NOOP("The points iterated while oversampling")},
      {redrawButton, QT_TR_NOOP("Draw the picture again (F5)")},
      {resizeButton, QT_TR_NOOP("Draw the picture again, fitted to the image")},
      {autoRedrawCheck,
       QT_TR_NOOP("Draw again after every change, while within the auto draw limit")},
      {autoResizeCheck, QT_TR_NOOP("Fit the orbit's scale to the image at each draw")},
      {autoCenterCheck, QT_TR_NOOP("Centre the orbit in the image at each draw")},
      {iterationLabel, QT_TR_NOOP("Points plotted so far by the running draw")},
      {abortButton, QT_TR_NOOP("Stop the running draw (Esc)")},
      {oversampleCheck, QT_TR_NOOP("Average 4 x 4 cells into each pixel: 16 times the work")},
      {stripView, QT_TR_NOOP("The palette as the colouring maps it")},
      {colorCyclesEdit, QT_TR_NOOP("How many times the palette repeats over the range")},
      {startPositionBar, QT_TR_NOOP("Where on the palette the colouring starts")},
      {startPositionLabel, QT_TR_NOOP("The start position, 0 to 6")},
      {stretchEdit,
       QT_TR_NOOP("Spreads the colours towards the low (negative) or high (positive) end")},
      {paletteEditorLink, QT_TR_NOOP("Open the palette editor")},
      {graphView, QT_TR_NOOP("How often the pixels were hit: the histogram")},
      {histogramCheck, QT_TR_NOOP("Spread the colours evenly over the hit counts")},
      {hitMaxLabel, QT_TR_NOOP("The most hits of one pixel")},
      {medianLabel, QT_TR_NOOP("The median number of hits of a pixel")},
      {optionsDialog->autoDrawLimitEdit,
       "Auto redraw stays on while a draw's work is at most this many points"},
      {optionsDialog->saveSettingsCheck,
       "Keep the window, the picture and these options for the next start"},
      {optionsDialog->doNotRotateCheck,
       QT_TR_NOOP("Draw the simple orbits without their rotation")},
      {optionsDialog->paletteDialogsOffCheck,
       "The palette editor deletes rows and closes without asking"},
      {optionsDialog->drawThreadsSpin,
       "How many cores a draw uses; the picture is the same with any number"},
      {optionsDialog->resetImageFolderButton,
       "Save images in the Kaleidra Image Files folder again"},
      {optionsDialog->okButton, QT_TR_NOOP("Close the options; changes have already taken effect")},
  };
  for (const tip &t : tips)
    if (t.control && t.control->toolTip().isEmpty()) t.control->setToolTip(tr(t.text));
}
