// The "Palette" tab: the colouring controls every draw reads (colour cycles, start
// position, stretch, histogram equalization), the palette strip, the histogram graph and
// its statistics labels, the animate and repaint buttons; and the handlers of the colour
// controls, the repaint button and the palette editor's apply.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <optional>

#include "engine/draw_request.h"
#include "widgets/decimal_spin_edit.h"
#include "widgets/panels.h"
#include "window/component_names.h"
#include "window/draft_host.h"
#include "window/draw_controller.h"
#include "window/main_window.h"
#include "window/palette_editor.h"

namespace kaleidra::gui {

using namespace kaleidra;
using namespace kaleidra::gui;

// Builds the page's controls in their start-up state; connectPaletteTab wires them afterwards, so
// the initial texts and checks set here do not reach the handlers connected there.
void MainWindow::buildPaletteTab() {
  const DesignScale &s = scale_;
  QWidget *box = paletteContents;

  stripPanel = new BevelPanel(box);
  stripPanel->setObjectName(componentName::stripPanel);
  stripPanel->setBevels(Bevel::lowered, Bevel::none, 1);
  // The 2 is added after scaling because the bevel stays one pixel wide on each side at any scale.
  // At a scale of one the panel is 258 by 14 and the view inside it, offset by (1, 1), is 256 by
  // 12. Scaling 258 instead would leave a gap or cut the strip.
  stripPanel->setGeometry(s(20), s(20), s(256) + 2, s(12) + 2);
  stripView = new ImageView(stripPanel);
  stripView->setObjectName(componentName::stripView);
  stripView->setGeometry(1, 1, s(256), s(12));

  auto *cyclesCaption = new QLabel(tr("color cycles:"), box);
  placeAt(cyclesCaption, s, 20, 56);
  colorCyclesEdit = new DecimalSpinEdit(box);
  colorCyclesEdit->setObjectName(componentName::colorCyclesEdit);
  colorCyclesEdit->setText("1.0");
  colorCyclesEdit->setGeometry(124, 52, 100, 24); // design values, then scaled
  // scaleBy applies the ratio m/d to the design geometry set just before, so the order matters,
  // and passing those values through s() as well would scale them twice. The stretch and gamma
  // edits follow the same pattern.
  colorCyclesEdit->scaleBy(s.m, s.d);
  cyclesCaption->setBuddy(colorCyclesEdit);

  auto *startCaption = new QLabel(tr("start position:"), box);
  placeAt(startCaption, s, 20, 92);
  startPositionBar = new QSlider(Qt::Horizontal, box);
  startPositionBar->setObjectName(componentName::startPositionBar);
  startPositionBar->setRange(0, kaleidra::startPositionMax);
  startPositionBar->setSingleStep(10);
  // A page step equals the tick interval, so paging moves the handle by one tick mark, which is
  // ten single steps.
  startPositionBar->setPageStep(100);
  startPositionBar->setTickInterval(100);
  startPositionBar->setTickPosition(QSlider::TicksBelow);
  place(startPositionBar, s, 116, 84, 160, 37);
  startCaption->setBuddy(startPositionBar);
  startPositionLabel = new QLabel("0", box);
  startPositionLabel->setObjectName(componentName::startPositionLabel);
  // The page is as wide as its controls reach when built: room for the widest readout.
  startPositionLabel->setMinimumWidth(startPositionLabel->fontMetrics().horizontalAdvance("6.0"));
  placeAt(startPositionLabel, s, 282, 96);

  auto *stretchCaption = new QLabel(tr("stretch:"), box);
  placeAt(stretchCaption, s, 20, 136);
  stretchEdit = new DecimalSpinEdit(box);
  stretchEdit->setObjectName(componentName::stretchEdit);
  stretchEdit->setText("0.0");
  stretchEdit->setGeometry(124, 132, 100, 24);
  stretchEdit->scaleBy(s.m, s.d);
  stretchCaption->setBuddy(stretchEdit);

  animateButton = new QToolButton(box);
  animateButton->setObjectName(componentName::animateButton);
  animateButton->setToolTip(tr("animate image"));
  animateButton->setCheckable(true);
  // A speed button takes no focus: the keyboard must not toggle it past the latch logic.
  animateButton->setFocusPolicy(Qt::NoFocus);
  place(animateButton, s, 20, 172, 52, 52);
  // Hidden at build, and an explicit hide() holds when the page itself is shown, so the button
  // needs its own show.
  animateButton->hide();
  repaintButton = new QPushButton(box);
  repaintButton->setObjectName(componentName::repaintButton);
  repaintButton->setToolTip(tr("repaint image"));
  repaintButton->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  place(repaintButton, s, 80, 172, 52, 52);
  // A plain label made to look like a link by the underline and the hand cursor. QLabel has no
  // clicked signal, so connectPaletteTab installs an event filter on it.
  paletteEditorLink = new QLabel(tr("palette editor..."), box);
  paletteEditorLink->setObjectName(componentName::paletteEditorLink);
  QFont underlined = paletteEditorLink->font();
  underlined.setUnderline(true);
  paletteEditorLink->setFont(underlined);
  paletteEditorLink->setCursor(Qt::PointingHandCursor);
  placeAt(paletteEditorLink, s, 152, 190);

  graphPanel = new BevelPanel(box);
  graphPanel->setObjectName(componentName::graphPanel);
  graphPanel->setBevels(Bevel::lowered, Bevel::none, 1);
  // Framed like the strip: the view's scaled size plus one unscaled pixel of bevel on each side.
  graphPanel->setGeometry(s(12), s(240), s(280) + 2, s(100) + 2);
  graphView = new ImageView(graphPanel);
  graphView->setObjectName(componentName::graphView);
  graphView->setGeometry(1, 1, s(280), s(100));

  histogramCheck = new QCheckBox(tr("histogram equalization"), box);
  histogramCheck->setObjectName(componentName::histogramCheck);
  histogramCheck->setLayoutDirection(Qt::RightToLeft);
  histogramCheck->setChecked(true);
  placeAt(histogramCheck, s, 20, 352);
  densityCheck = new QCheckBox(tr("density"), box);
  // This name and those of the curve and gamma controls are derived from the coloringOptions
  // member each one stands for, not from a componentName constant, so control and option stay tied
  // by the member itself.
  densityCheck->setObjectName(QString::fromStdString(objectNameOf(&coloringOptions::density)));
  densityCheck->setLayoutDirection(Qt::RightToLeft);
  placeAt(densityCheck, s, 20, 410);
  densityCurveChoice = new QComboBox(box);
  densityCurveChoice->setObjectName(
      QString::fromStdString(objectNameOf(&coloringOptions::densityCurve)));
  // The shown text is translated; the item's data is the value files keep.
  densityCurveChoice->addItem(tr("log"), QStringLiteral("log"));
  densityCurveChoice->addItem(tr("gamma"), QStringLiteral("gamma"));
  densityCurveChoice->addItem(tr("equalize"), QStringLiteral("equalize"));
  place(densityCurveChoice, s, 124, 406, 90, 24);
  auto *gammaCaption = new QLabel(tr("gamma:"), box);
  placeAt(gammaCaption, s, 20, 444);
  densityGammaEdit = new DecimalSpinEdit(box);
  densityGammaEdit->setObjectName(
      QString::fromStdString(objectNameOf(&coloringOptions::densityGamma)));
  densityGammaEdit->setText("2.2");
  densityGammaEdit->setGeometry(124, 440, 100, 24);
  densityGammaEdit->scaleBy(s.m, s.d);
  gammaCaption->setBuddy(densityGammaEdit);
  refineButton = new QPushButton(tr("Refine"), box);
  refineButton->setObjectName("refineButton");
  // The checked state is what drives refining: connectRefine starts the worker when the button is
  // toggled on and stops it when toggled off. When there is nothing suitable to refine,
  // startRefining unchecks it with signals blocked, so that stopRefining does not run.
  refineButton->setCheckable(true);
  refineButton->setToolTip(
      tr("Keep adding points of independent orbits to the density picture until released"));
  place(refineButton, s, 20, 476, 90, 28);
  // Empty until the first refined batch is adopted; startRefining then writes the number of added
  // points here.
  refineCountLabel = new QLabel(box);
  refineCountLabel->setObjectName("refineCountLabel");
  refineCountLabel->setMinimumWidth(s(160));
  placeAt(refineCountLabel, s, 124, 482);
  // Created last but shown at y 380, between the histogram box at 352 and the density box at 410.
  // The two labels share the row: this one spans 20 to 140 and the median starts at 160.
  hitMaxLabel = new QLabel(tr("hitMax ="), box);
  hitMaxLabel->setObjectName(componentName::hitMaxLabel);
  hitMaxLabel->setMinimumWidth(s(120));
  placeAt(hitMaxLabel, s, 20, 380);
  medianLabel = new QLabel(tr("median ="), box);
  medianLabel->setObjectName(componentName::medianLabel);
  medianLabel->setMinimumWidth(s(120));
  placeAt(medianLabel, s, 160, 380);
}

// ---- Handlers -------------------------------------------------------------------------------

void MainWindow::connectPaletteTab() {
  // Runs after buildPaletteTab, and the palette editor, its menu item and the animation's timer
  // and item must exist too, since a connection to a null sender fails with no more than a
  // warning.
  connect(colorCyclesEdit, &DecimalSpinEdit::textChanged, this, &MainWindow::onColorCyclesChanged);
  connect(stretchEdit, &DecimalSpinEdit::textChanged, this, &MainWindow::onStretchChanged);
  // valueChanged also fires when code moves the slider, not just the user, which is why the
  // handler looks at the animation timer before it touches the focus.
  connect(startPositionBar, &QSlider::valueChanged, this, &MainWindow::onStartPositionChanged);
  for (DecimalSpinEdit *edit : {colorCyclesEdit, stretchEdit}) {
    // One callable serves both buttons of both edits: the first argument tells which edit was
    // clicked, and the signed second one is all that can tell up from down.
    auto step = [this](DecimalSpinEdit *e, std::int8_t d) { SpinEditStep(e, d); };
    edit->setOnUpClick(step);
    edit->setOnDownClick(step);
  }
  connect(repaintButton, &QPushButton::clicked, this, &MainWindow::onRepaintClicked);
  connect(paletteEditorItem, &QAction::triggered, this, &MainWindow::onPaletteEditorClicked);
  paletteEditorLink->installEventFilter(this);
  connect(paletteEditor, &PaletteEditor::paletteApplied, this, &MainWindow::onPaletteApplied);

  connect(animateTimer, &QTimer::timeout, this, &MainWindow::onAnimateTimer);
  connect(animateItem, &QAction::triggered, this, &MainWindow::onAnimateItemClicked);
  // The button has no clicked or toggled connection here; its events pass through the window's
  // event filter, while the menu item uses an ordinary signal.
  animateButton->installEventFilter(this);
}

void MainWindow::onColorCyclesChanged(const QString &text) {
  // The text is handed over unparsed, so half-typed numbers reach the document as well.
  act([&] { document_->setColorCyclesText(text.toStdString()); });
}

void MainWindow::onStretchChanged(const QString &text) {
  act([&] { document_->setStretchText(text.toStdString()); });
}

void MainWindow::onStartPositionChanged(int position) {
  const procedureDefinition *p = document_->current();
  const bool cycling = p && p->animate == animateAction::cyclePalette;
  // While the timer runs a palette-cycling animation the focus is left alone, or each step could
  // pull it away from the control in use. With no current procedure, or one that animates
  // something else, cycling is false and the bar is focused as usual.
  if (!(animateTimer->isActive() && cycling)) FocusTrackBar(startPositionBar);
  act([&] {
    // The scope is entered only while the handle is held down and lasts to the end of the lambda,
    // so it covers setStartPosition. A keyboard step leaves it empty and counts as a single
    // change.
    std::optional<kaleidra::gui::DraftHost::continuousScope> dragged;
    if (startPositionBar->isSliderDown()) dragged.emplace(draftHost());
    document_->setStartPosition(position);
  });
}

void MainWindow::onRepaintClicked() {
  act([&] {
    // The cursor is set before the repaint starts. It is restored here only if the draw controller
    // is idle afterwards; if a draw is under way, the busy cursor stays up.
    showBusyCursor();
    document_->repaint();
    // A failed repaint leaves the busy cursor; a later draw restores it.
    if (!drawController_->busy()) restoreCursor();
  });
}

void MainWindow::onPaletteEditorClicked() {
  act([&] {
    // Copied at each opening and before showFor, so the editor opens with the option as it stands
    // now. The document must hold a palette at this point, since it is dereferenced on the next
    // line.
    paletteEditor->paletteDialogsOff = document_->view().options.noPaletteDialogs;
    paletteEditor->showFor(*document_->view().coloring.palette);
  });
}

void MainWindow::onPaletteApplied(const kaleidra::appliedPalette &palette) {
  // The editor's result enters the document here, through the signal connected in
  // connectPaletteTab.
  act([&] { document_->applyPalette(palette); });
}

} // namespace kaleidra::gui
