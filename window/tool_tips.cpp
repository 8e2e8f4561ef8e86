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

// Gives the controls their tool tips from one table of control and text, walked by a single loop.
// The table reads the member pointers at the moment it is built, so the tabs and the Options
// dialog have to be built first; a pointer filled later would get no tip. Some texts repeat facts
// settled elsewhere, such as Esc for abort, which eventFilter handles, or the factor 16 of
// oversampling, and have to change along with them.
void MainWindow::buildToolTips() {
  // Holds plain pointers only: the controls stay with their owners, and the texts are literals
  // that outlive the table.
  struct tip {
    QWidget *control;
    const char *text;
  };
  // The entries of the Options dialog go through optionsDialog, which must not be null here; the
  // test in the loop covers only the control itself.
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
      {pointsEdit, "How many points an orbit plots"},
      {oversampleCountLabel, "The points iterated while oversampling"},
      {redrawButton, "Draw the picture again (F5)"},
      {resizeButton, "Draw the picture again, fitted to the image"},
      {autoRedrawCheck, "Draw again after every change, while within the auto draw limit"},
      {autoResizeCheck, "Fit the orbit's scale to the image at each draw"},
      {autoCenterCheck, "Centre the orbit in the image at each draw"},
      {iterationLabel, "Points plotted so far by the running draw"},
      {abortButton, "Stop the running draw (Esc)"},
      {oversampleCheck, "Average 4 x 4 cells into each pixel: 16 times the work"},
      {stripView, "The palette as the colouring maps it"},
      {colorCyclesEdit, "How many times the palette repeats over the range"},
      {startPositionBar, "Where on the palette the colouring starts"},
      {startPositionLabel, "The start position, 0 to 6"},
      {stretchEdit, "Spreads the colours towards the low (negative) or high (positive) end"},
      {paletteEditorLink, "Open the palette editor"},
      {graphView, "How often the pixels were hit: the histogram"},
      {histogramCheck, "Spread the colours evenly over the hit counts"},
      {hitMaxLabel, "The most hits of one pixel"},
      {medianLabel, "The median number of hits of a pixel"},
      {optionsDialog->autoDrawLimitEdit,
       "Auto redraw stays on while a draw's work is at most this many points"},
      {optionsDialog->saveSettingsCheck,
       "Keep the window, the picture and these options for the next start"},
      {optionsDialog->doNotRotateCheck, "Draw the simple orbits without their rotation"},
      {optionsDialog->paletteDialogsOffCheck,
       "The palette editor deletes rows and closes without asking"},
      {optionsDialog->drawThreadsSpin,
       "How many cores a draw uses; the picture is the same with any number"},
      {optionsDialog->draftPicturesCheck,
       "While you zoom, drag or animate, show a quick draft first; the exact picture follows "
       "once you rest"},
      {optionsDialog->resetImageFolderButton,
       "Save images in the Kaleidra Image Files folder again"},
      {optionsDialog->okButton, "Close the options; changes have already taken effect"},
  };
  // A control that is null is passed over, and one that already has a tip keeps it, so a text set
  // while a tab was built wins over the table. Running this twice changes nothing for the same
  // controls.
  for (const tip &t : tips)
    if (t.control && t.control->toolTip().isEmpty()) t.control->setToolTip(t.text);
}
