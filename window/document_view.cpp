// The window as a view of the document: the handlers' connections, and syncFromDocument,
// which shows every field of the document in its control. Controls are written under a
// QSignalBlocker: the document has already run the knock-on effects a handler would.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>

#include "widgets/decimal_spin_edit.h"
#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "window/main_window.h"
#include "window/options_dialog.h"
#include "window/palette_editor.h"
#include "window/parameter_frame.h"

using namespace kaleidra;
using namespace kaleidra::gui;

namespace {

QString shown(const std::string &text) { return QString::fromStdString(text); }

// Writes only what differs: setting an edit's text moves its cursor, which would get in
// the way of the user typing into it.
void showText(QLineEdit *edit, const std::string &text) {
  const QString value = shown(text);
  if (edit->text() == value) return;
  const QSignalBlocker blocker(edit);
  edit->setText(value);
}

void showLabel(QLabel *label, const QString &text) {
  if (label->text() == text) return;
  label->setText(text);
  label->adjustSize();
}

void showCheck(QCheckBox *box, bool checked, bool enabled) {
  const QSignalBlocker blocker(box);
  box->setChecked(checked);
  box->setEnabled(enabled);
}

void showCheckMark(QAction *item, bool checked) {
  const QSignalBlocker blocker(item);
  item->setChecked(checked);
}

void showPosition(QSlider *bar, int position) {
  const QSignalBlocker blocker(bar);
  bar->setValue(position);
}

QColor fromPacked(std::uint32_t rgb) {
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

} // namespace

void MainWindow::connectHandlers() {
  // Handlers that do not go through act run through `guarded`: no exception crosses the
  // event loop.
  auto guardedly = [this](auto *sender, auto signal, void (MainWindow::*handler)()) {
    connect(sender, signal, this, [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
  };
  for (int row = 1; row <= procedureCount; ++row)
    connect(equationItems[static_cast<std::size_t>(row)], &QAction::triggered, this,
            [this, row] { onEquationChosen(row); });
  connect(defaultParametersItem, &QAction::triggered, this,
          &MainWindow::onDefaultParametersClicked);
  guardedly(saveImageItem, &QAction::triggered, &MainWindow::SaveImageAs);
  guardedly(saveConfigurationItem, &QAction::triggered, &MainWindow::onSaveConfigurationClicked);
  guardedly(loadConfigurationItem, &QAction::triggered, &MainWindow::onLoadConfigurationClicked);
  guardedly(exitItem, &QAction::triggered, &MainWindow::onExitClicked);
  guardedly(optionsItem, &QAction::triggered, &MainWindow::onOptionsClicked);
  guardedly(helpItem, &QAction::triggered, &MainWindow::onHelpClicked);
  guardedly(aboutItem, &QAction::triggered, &MainWindow::onAboutClicked);
  guardedly(simpleViewItem, &QAction::triggered, &MainWindow::onSimpleViewClicked);
  guardedly(fullScreenItem, &QAction::triggered, &MainWindow::onFullScreenClicked);
  connect(redrawItem, &QAction::triggered, this, &MainWindow::onRedrawClicked);
  connect(resizeItem, &QAction::triggered, this, &MainWindow::onResizeClicked);
  connect(autoRedrawItem, &QAction::triggered, this, &MainWindow::onAutoRedrawItemClicked);
  connect(autoResizeItem, &QAction::triggered, this, &MainWindow::onAutoResizeItemClicked);
  connect(autoCenterItem, &QAction::triggered, this, &MainWindow::onAutoCenterItemClicked);

  connect(redrawButton, &QPushButton::clicked, this, &MainWindow::onRedrawClicked);
  connect(resizeButton, &QPushButton::clicked, this, &MainWindow::onResizeClicked);
  connect(abortButton, &QPushButton::clicked, this, &MainWindow::onAbortClicked);
  connect(autoRedrawCheck, &QCheckBox::toggled, this, &MainWindow::onAutoRedrawToggled);
  connect(autoResizeCheck, &QCheckBox::toggled, this, &MainWindow::onAutoResizeToggled);
  connect(autoCenterCheck, &QCheckBox::toggled, this, &MainWindow::onAutoCenterToggled);
  connect(oversampleCheck, &QCheckBox::toggled, this, &MainWindow::onOversampleToggled);
  connect(pointsEdit, &DelayedEdit::textChanged, this, &MainWindow::onPointsChanged);
  connect(previewRangeBar, &QSlider::valueChanged, this, &MainWindow::onPreviewRangeChanged);
  connect(statusTimer, &QTimer::timeout, this, &MainWindow::onStatusTimer);

  connect(optionsDialog, &OptionsDialog::autoDrawLimitChanged, this,
          &MainWindow::onAutoDrawLimitChanged);
  connect(optionsDialog, &OptionsDialog::doNotRotateChanged, this,
          [this](bool checked) { act([&] { document_->setDoNotRotate(checked); }); });
  connect(optionsDialog->draftPicturesCheck, &QCheckBox::toggled, this,
          [this](bool checked) { act([&] { document_->draftPictures = checked; }); });
  connect(optionsDialog->drawThreadsSpin, &QSpinBox::valueChanged, this,
          [this](int threads) { act([&] { document_->drawThreads = threads; }); });
  connect(optionsDialog->saveSettingsCheck, &QCheckBox::toggled, this,
          [this](bool checked) { act([&] { document_->saveSettings = checked; }); });
  connect(optionsDialog->paletteDialogsOffCheck, &QCheckBox::toggled, this,
          [this](bool checked) { act([&] { document_->noPaletteDialogs = checked; }); });
  connect(optionsDialog, &OptionsDialog::imageFolderReset, this,
          [this] { saveFolder = DefaultImageFolder(); });

  // The colouring controls: every draw reads them from the document.
  connect(histogramCheck, &QCheckBox::toggled, this,
          [this](bool checked) { act([&] { document_->setHistogramBox(checked); }); });
  connectPaletteTab();

  auto pick = [this](QMouseEvent *e) {
    const QPoint at = e->position().toPoint();
    PreviewPick(e->buttons(), at.x(), at.y());
  };
  connect(previewView, &ImageView::mousePressed, this, pick);
  connect(previewView, &ImageView::mouseMoved, this, pick);
}

void MainWindow::fitImageWidgets() {
  const int w = document_->geometry.imageWidth, h = document_->geometry.imageHeight;
  if (imageView->size() == QSize(w, h)) return;
  imageView->resize(w, h);
  imageScrollBox->resize(w, h);
  imagePanel->resize(w + panelFrameWidth, h + panelFrameWidth);
}

void MainWindow::syncFromDocument() {
  const Document &doc = *document_;
  const procedureDefinition *definition = doc.current();

  // ---- Parameters tab
  const bool frameRebuilt = doc.frameGeneration != shownFrameGeneration_;
  if (frameRebuilt) {
    shownFrameGeneration_ = doc.frameGeneration;
    rebuildParameterFrame();
  }
  for (int k = 1; k <= 9; ++k)
    if (DecimalSpinEdit *edit = parameterEdits[static_cast<std::size_t>(k - 1)])
      showText(edit, doc.parameterTexts[static_cast<std::size_t>(k - 1)]);
  showPosition(previewRangeBar, doc.previewPosition);
  showLabel(previewRangeLabel, shown(doc.previewRangeText));
  joyButtonsPanel->setVisible(definition && definition->joyButtons);

  // ---- Display tab and menu
  showText(pointsEdit, doc.pointsText);
  showLabel(oversampleCountLabel, shown(doc.oversampleCountText));
  oversampleCountLabel->setVisible(doc.oversample);
  showCheck(autoRedrawCheck, doc.autoRedrawBox, doc.autoRedrawBoxEnabled);
  showCheck(autoResizeCheck, doc.autoResizeBox, true);
  showCheck(autoCenterCheck, doc.autoCenterBox, true);
  showCheck(oversampleCheck, doc.oversampleBox, doc.oversampleBoxEnabled);
  // The count and the abort button serve draws that are not automatic redraws.
  iterationLabel->setText(shown(doc.iterationText));
  iterationLabel->setEnabled(!doc.autoRedrawInForce);
  abortButton->setEnabled(!doc.autoRedrawInForce);
  showCheckMark(autoRedrawItem, doc.autoRedrawMenuChecked);
  showCheckMark(autoResizeItem, doc.autoResizeBox);
  showCheckMark(autoCenterItem, doc.autoCenterBox);
  for (int row = 1; row <= procedureCount; ++row)
    showCheckMark(equationItems[static_cast<std::size_t>(row)],
                  row == doc.currentIndex && doc.frameGeneration > 0);

  // ---- Palette tab
  showText(colorCyclesEdit, doc.coloring.colorCycles);
  showText(stretchEdit, doc.coloring.stretch);
  showPosition(startPositionBar, doc.coloring.startPosition);
  showLabel(startPositionLabel, shown(startPositionCaption(doc.coloring.startPosition)));
  showCheck(histogramCheck, doc.histogramBox, doc.histogramBoxEnabled);
  showLabel(hitMaxLabel, QStringLiteral("hitMax = %1").arg(doc.hits.hitMax));
  showLabel(medianLabel, QStringLiteral("median = %1").arg(doc.hits.median));
  hitMaxLabel->setVisible(doc.hits.visible);
  medianLabel->setVisible(doc.hits.visible);

  showAnimation();

  // ---- Options dialog
  showText(optionsDialog->autoDrawLimitEdit, doc.autoDrawLimitText);
  {
    const QSignalBlocker blocker(optionsDialog->doNotRotateCheck);
    optionsDialog->doNotRotateCheck->setChecked(doc.doNotRotate);
  }
  showCheck(optionsDialog->saveSettingsCheck, doc.saveSettings, true);
  if (optionsDialog->drawThreadsSpin->value() != doc.drawThreads) {
    const QSignalBlocker blocker(optionsDialog->drawThreadsSpin);
    optionsDialog->drawThreadsSpin->setValue(doc.drawThreads);
  }
  showCheck(optionsDialog->paletteDialogsOffCheck, doc.noPaletteDialogs, true);
  showCheck(optionsDialog->draftPicturesCheck, doc.draftPictures, true);
  if (paletteEditor) paletteEditor->paletteDialogsOff = doc.noPaletteDialogs;

  // ---- Pictures and status bar
  fitImageWidgets();
  if (doc.palette.get() != shownPalette_) {
    shownPalette_ = doc.palette.get();
    const QColor background = fromPacked(shownPalette_->paletteBackground.rgb);
    imagePanel->setColor(background);
    graphPanel->setColor(background);
  }
  if (doc.pictureGeneration != shownPictureGeneration_) {
    shownPictureGeneration_ = doc.pictureGeneration;
    imageView->update();
    graphView->update();
    stripView->update();
  }
  statusPanels->setPanelText(0, shown(doc.imageStatus));
  statusPanels->setPanelText(1,
                             interimIsDraft_ ? QStringLiteral("Draft") : shown(doc.statusMessage));

  const bool previewMoved = doc.previewGeneration != shownPreviewGeneration_;
  shownPreviewGeneration_ = doc.previewGeneration;
  if (previewMoved && !frameRebuilt) UpdatePreviewFromEdits();
  if (frameRebuilt) {
    UpdatePreviewFromEdits();
    FocusTrackBar(previewRangeBar);
  }
}
