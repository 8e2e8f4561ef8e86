// The window as a view of the document: the handlers' connections, and syncFromDocument,
// which shows every field of the document in its control. Controls are written under a
// QSignalBlocker: the document has already run the knock-on effects a handler would.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <cmath>

#include "files/config_model.h"
#include "numbers/number_text.h"
#include "widgets/decimal_spin_edit.h"
#include "widgets/delayed_edit.h"
#include "widgets/panels.h"
#include "window/image_navigation.h"
#include "window/main_window.h"
#include "window/options_dialog.h"
#include "window/palette_editor.h"
#include "window/parameter_frame.h"

namespace kaleidra::gui {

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

// Text that is already right causes neither a repaint nor a resize. When it changes, adjustSize
// refits the label to it, so a longer caption is not cut off at the old width.
void showLabel(QLabel *label, const QString &text) {
  if (label->text() == text) return;
  label->setText(text);
  label->adjustSize();
}

// The two states are independent: a disabled box still shows whether it is checked.
void showCheck(QCheckBox *box, bool checked, bool enabled) {
  const QSignalBlocker blocker(box);
  box->setChecked(checked);
  box->setEnabled(enabled);
}

// setChecked does not emit triggered, but it does emit toggled; the blocker holds that back.
void showCheckMark(QAction *item, bool checked) {
  const QSignalBlocker blocker(item);
  item->setChecked(checked);
}

// The bar itself limits the position to its range. With its signals blocked, a position it had to
// limit is not reported back to the document.
void showPosition(QSlider *bar, int position) {
  const QSignalBlocker blocker(bar);
  bar->setValue(position);
}

// Red is in the lowest byte, then green, then blue: 0x0080ff gives red 255, green 128, blue 0.
// Bits above the lowest 24 are ignored and the colour is opaque.
QColor fromPacked(std::uint32_t rgb) {
  return QColor(rgb & 0xff, (rgb >> 8) & 0xff, (rgb >> 16) & 0xff);
}

} // namespace

// Pairs each bool option of the key table with its check box, found in the options dialog by
// object name. connectHandlers uses the pairs to write the document and syncFromDocument to read
// it, so both directions follow the same table. A key without a matching check box is left out.
// The list is built anew on each call, so the dialog must exist by then.
std::vector<MainWindow::plainFlag> MainWindow::plainFlags() const {
  std::vector<plainFlag> flags;
  for (const configKey &key : configurationKeys) {
    if (key.binding != keyBinding::plainOption) continue;
    // get_if gives null when the field is of another type, so a plain option holding a double is
    // passed over here and picked up by plainNumbers.
    const auto *option = std::get_if<bool configuration::*>(&key.field);
    const QString name =
        QString::fromLatin1(key.objectName.data(), static_cast<qsizetype>(key.objectName.size()));
    if (option)
      if (auto *box = optionsDialog->findChild<QCheckBox *>(name)) flags.push_back({box, *option});
  }
  return flags;
}

// The counterpart of plainFlags for options of type double, each bound to a QDoubleSpinBox. The
// type of the field and the class of the control must both match, or the key is skipped.
std::vector<MainWindow::plainNumber> MainWindow::plainNumbers() const {
  std::vector<plainNumber> numbers;
  for (const configKey &key : configurationKeys) {
    if (key.binding != keyBinding::plainOption) continue;
    const auto *option = std::get_if<double configuration::*>(&key.field);
    const QString name =
        QString::fromLatin1(key.objectName.data(), static_cast<qsizetype>(key.objectName.size()));
    if (option)
      if (auto *spin = optionsDialog->findChild<QDoubleSpinBox *>(name))
        numbers.push_back({spin, *option});
  }
  return numbers;
}

namespace {

// The length is passed along with the data, so the name need not end in a null character.
QString objectNameOf(const configKey &key) {
  return QString::fromLatin1(key.objectName.data(), static_cast<qsizetype>(key.objectName.size()));
}

} // namespace

// Binds the colouring keys to the controls of the palette tab by object name. The field's type
// selects the branch: a bool needs a check box, a string either a combo box or a decimal edit. A
// control that is not found is null, every cast of it stays null, and the key is left unconnected.
void MainWindow::connectColoringOptions() {
  for (const configKey &key : configurationKeys) {
    if (!key.coloringOption()) continue;
    QWidget *control = paletteContents->findChild<QWidget *>(objectNameOf(key));
    // The key holds a pointer to a member, not a value. The handler copies that pointer, and the
    // document applies it to its own options when the control changes.
    if (const auto *flag = std::get_if<bool coloringOptions::*>(&key.field)) {
      if (auto *box = qobject_cast<QCheckBox *>(control))
        connect(box, &QCheckBox::toggled, this, [this, option = *flag](bool checked) {
          act([&] { document_->setColoringOption(option, checked); });
        });
    } else if (const auto *text = std::get_if<std::string coloringOptions::*>(&key.field)) {
      // Shared by both controls that can hold a string option, so they reach the document the same
      // way.
      auto set = [this, option = *text](const QString &value) {
        act([&] { document_->setColoringOption(option, value.toStdString()); });
      };
      // The document gets the item's data, not its visible text. An index of -1 (nothing selected)
      // has no data and sets an empty string.
      if (auto *choice = qobject_cast<QComboBox *>(control))
        connect(choice, &QComboBox::currentIndexChanged, this,
                [choice, set](int index) { set(choice->itemData(index).toString()); });
      else if (auto *edit = qobject_cast<DecimalSpinEdit *>(control)) {
        // The text goes to the document as typed, without being parsed here, so it may be a
        // half-finished number.
        connect(edit, &DecimalSpinEdit::textChanged, this, set);
        // One function serves both clicks; d is what tells them apart.
        auto step = [this](DecimalSpinEdit *e, std::int8_t d) { SpinEditStep(e, d); };
        edit->setOnUpClick(step);
        edit->setOnDownClick(step);
      }
    }
  }
}

// The reverse of connectColoringOptions: it walks the same keys and writes the document's values
// into the controls. A type of control added to one of the two needs its branch in the other as
// well.
void MainWindow::showColoringOptions() {
  const coloringOptions &shownOptions = document_->view().coloring.options;
  for (const configKey &key : configurationKeys) {
    if (!key.coloringOption()) continue;
    QWidget *control = paletteContents->findChild<QWidget *>(objectNameOf(key));
    if (!control) continue;
    // Blocks whichever kind of control was found, before its class is known. showText blocks the
    // edit a second time, which is harmless: each blocker restores the state it met.
    const QSignalBlocker blocker(control);
    if (const auto *flag = std::get_if<bool coloringOptions::*>(&key.field)) {
      // Two dereferences: the first gives the member pointer held by the key, the second applies
      // it to the options.
      if (auto *box = qobject_cast<QCheckBox *>(control)) box->setChecked(shownOptions.**flag);
    } else if (const auto *text = std::get_if<std::string coloringOptions::*>(&key.field)) {
      const QString value = QString::fromStdString(shownOptions.**text);
      // findData gives -1 for a value without an item; max turns that into 0, so the first item is
      // shown rather than an empty box.
      if (auto *choice = qobject_cast<QComboBox *>(control))
        choice->setCurrentIndex(std::max(choice->findData(value), 0));
      else if (auto *edit = qobject_cast<DecimalSpinEdit *>(control))
        showText(edit, shownOptions.**text);
    }
  }
}

// Connects the controls to their handlers. The menu items, the tabs' controls and the options
// dialog must exist already, since they are used here without a check. Calling it twice would run
// each handler twice per signal.
void MainWindow::connectHandlers() {
  // Handlers that do not go through act run through `guarded`: no exception crosses the
  // event loop.
  auto guardedly = [this](auto *sender, auto signal, void (MainWindow::*handler)()) {
    connect(sender, signal, this, [this, handler] { guarded(this, [&] { (this->*handler)(); }); });
  };
  // Rows count from 1, as in syncFromDocument; entry 0 of equationItems is not used here. Each
  // handler keeps its own copy of row.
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
  connect(integratorCombo, &QComboBox::currentIndexChanged, this, &MainWindow::onIntegratorChosen);
  connect(pointsEdit, &DelayedEdit::textChanged, this, &MainWindow::onPointsChanged);
  connect(previewRangeBar, &QSlider::valueChanged, this, &MainWindow::onPreviewRangeChanged);
  connect(statusTimer, &QTimer::timeout, this, &MainWindow::onStatusTimer);

  connect(optionsDialog, &OptionsDialog::autoDrawLimitChanged, this,
          &MainWindow::onAutoDrawLimitChanged);
  connect(optionsDialog->drawThreadsSpin, &QSpinBox::valueChanged, this,
          [this](int threads) { act([&] { document_->setDrawThreads(threads); }); });
  // The plain options: each check box the option table names, bound by its object name.
  for (const plainFlag &flag : plainFlags())
    connect(flag.box, &QCheckBox::toggled, this, [this, option = flag.option](bool checked) {
      act([&] { document_->setOption(option, checked); });
    });
  for (const plainNumber &number : plainNumbers())
    connect(number.spin, &QDoubleSpinBox::valueChanged, this,
            [this, option = number.option](double value) {
              act([&] { document_->setOption(option, value); });
            });
  connect(optionsDialog, &OptionsDialog::imageFolderReset, this,
          [this] { saveFolder = DefaultImageFolder(); });

  // The colouring controls: every draw reads them from the document.
  connect(histogramCheck, &QCheckBox::toggled, this,
          [this](bool checked) { act([&] { document_->setHistogramBox(checked); }); });
  connectPaletteTab();
  connectColoringOptions();
  connectRefine();

  // Press and move share this handler, so a drag keeps picking. It asks for buttons(), the ones
  // held down, because button() is empty in a move event.
  auto pick = [this](QMouseEvent *e) {
    const QPoint at = e->position().toPoint();
    PreviewPick(e->buttons(), at.x(), at.y());
  };
  connect(previewView, &ImageView::mousePressed, this, pick);
  connect(previewView, &ImageView::mouseMoved, this, pick);
}

// The image view's own ratio is preferred; the window's serves until that view exists.
qreal MainWindow::imagePixelRatio() const {
  return imageView ? imageView->devicePixelRatioF() : devicePixelRatioF();
}

int MainWindow::toImagePixels(qreal widgetPixels) const {
  // A hair below a whole pixel counts as that pixel (a ratio of 1.25 times 4 is not 5.0).
  return static_cast<int>(std::floor(widgetPixels * imagePixelRatio() + 1e-6));
}

// Rounds up so that the whole picture fits: at a ratio of 2, 1001 image pixels need 501 widget
// pixels, which cover 1002. The small subtraction keeps a quotient a hair above a whole number
// from adding a pixel.
int MainWindow::toWidgetPixels(int imagePixels) const {
  return static_cast<int>(std::ceil(imagePixels / imagePixelRatio() - 1e-6));
}

// The size of the image view stands for all three widgets: they are resized together here, so one
// that was resized elsewhere stays as it is while the view's size is right.
void MainWindow::fitImageWidgets() {
  const int w = toWidgetPixels(document_->view().geometry.imageWidth),
            h = toWidgetPixels(document_->view().geometry.imageHeight);
  if (imageView->size() == QSize(w, h)) return;
  imageView->resize(w, h);
  imageScrollBox->resize(w, h);
  imagePanel->resize(w + panelFrameWidth, h + panelFrameWidth);
}

// Brings the window in line with the document and may be called after any change. Cheap controls
// are written each time; the costly parts (parameter frame, pictures, preview) compare a
// generation number with the one last shown. The order matters: the frame is rebuilt before its
// edits are filled, and the preview is updated last, from the filled edits.
void MainWindow::syncFromDocument() {
  const Document &doc = *document_;
  const procedureDefinition *definition = doc.current();

  // ---- Parameters tab
  const bool frameRebuilt = doc.view().frameGeneration != shownFrameGeneration_;
  // Kept in a variable because the next step overwrites the shown number, while the end of the
  // function still needs the answer.
  if (frameRebuilt) {
    shownFrameGeneration_ = doc.view().frameGeneration;
    rebuildParameterFrame();
  }
  // Parameters count from 1, the array from 0. An entry is null where the frame has no edit for
  // that parameter.
  for (int k = 1; k <= 9; ++k)
    if (DecimalSpinEdit *edit = parameterEdits[static_cast<std::size_t>(k - 1)])
      showText(edit, doc.view().parameterTexts[static_cast<std::size_t>(k - 1)]);
  showPosition(previewRangeBar, doc.view().previewPosition);
  showLabel(previewRangeLabel, shown(doc.view().previewRangeText));
  joyButtonsPanel->setVisible(definition && definition->joyButtons);

  // ---- Display tab and menu
  showText(pointsEdit, doc.view().pointsText);
  showLabel(oversampleCountLabel, shown(doc.view().oversampleCountText));
  oversampleCountLabel->setVisible(doc.view().oversample);
  showCheck(autoRedrawCheck, doc.view().autoRedrawBox, doc.view().autoRedrawBoxEnabled);
  showCheck(autoResizeCheck, doc.view().autoResizeBox, true);
  showCheck(autoCenterCheck, doc.view().autoCenterBox, true);
  showCheck(oversampleCheck, doc.view().oversampleBox, doc.view().oversampleBoxEnabled);
  {
    const QSignalBlocker blocker(integratorCombo);
    // The combo's items must stand in the order of the integrator's enumeration values, since the
    // value is used as the index.
    integratorCombo->setCurrentIndex(static_cast<int>(doc.view().integrator));
    integratorCombo->setEnabled(doc.view().integratorEnabled);
  }
  // The count and the abort button serve draws that are not automatic redraws.
  iterationLabel->setText(shown(doc.view().iterationText));
  iterationLabel->setEnabled(!doc.view().autoRedrawInForce);
  abortButton->setEnabled(!doc.view().autoRedrawInForce);
  // The menu item has a state of its own in the document; the two items after it share the field
  // of their check box.
  showCheckMark(autoRedrawItem, doc.view().autoRedrawMenuChecked);
  showCheckMark(autoResizeItem, doc.view().autoResizeBox);
  showCheckMark(autoCenterItem, doc.view().autoCenterBox);
  // No equation is marked until a first frame has been made, even though currentIndex may already
  // name a row.
  for (int row = 1; row <= procedureCount; ++row)
    showCheckMark(equationItems[static_cast<std::size_t>(row)],
                  row == doc.view().currentIndex && doc.view().frameGeneration > 0);

  // ---- Palette tab
  showText(colorCyclesEdit, doc.view().coloring.colorCycles);
  showText(stretchEdit, doc.view().coloring.stretch);
  showPosition(startPositionBar, doc.view().coloring.startPosition);
  showLabel(startPositionLabel, shown(startPositionCaption(doc.view().coloring.startPosition)));
  showCheck(histogramCheck, doc.view().coloring.equalize, doc.view().histogramBoxEnabled);
  showLabel(hitMaxLabel, tr("hitMax = %1").arg(doc.view().hits.hitMax));
  showLabel(medianLabel, tr("median = %1").arg(doc.view().hits.median));
  showColoringOptions();
  refineButton->setEnabled(doc.view().coloring.options.density);
  refineCountLabel->setText(
      doc.view().refinedPoints ? tr("+%1 points")
                                     .arg(QString::fromStdString(formatNumber(
                                         "0,", static_cast<long double>(doc.view().refinedPoints))))
                               : QString());
  hitMaxLabel->setVisible(doc.view().hits.visible);
  medianLabel->setVisible(doc.view().hits.visible);

  showAnimation();

  // ---- Options dialog
  showText(optionsDialog->autoDrawLimitEdit, doc.view().autoDrawLimitText);
  for (const plainFlag &flag : plainFlags()) {
    const QSignalBlocker blocker(flag.box);
    flag.box->setChecked(doc.view().options.*flag.option);
  }
  // A spin box rounds to its decimals and limits to its range. Blocked, it shows the adjusted
  // number without writing it over the document's exact one.
  for (const plainNumber &number : plainNumbers()) {
    const QSignalBlocker blocker(number.spin);
    number.spin->setValue(doc.view().options.*number.option);
  }
  if (optionsDialog->drawThreadsSpin->value() != doc.view().drawThreads) {
    const QSignalBlocker blocker(optionsDialog->drawThreadsSpin);
    optionsDialog->drawThreadsSpin->setValue(doc.view().drawThreads);
  }
  if (paletteEditor) paletteEditor->paletteDialogsOff = doc.view().options.noPaletteDialogs;

  // ---- Pictures and status bar
  fitImageWidgets();
  // Compared by address, not by content: a changed palette is noticed when it comes as another
  // object.
  if (doc.view().coloring.palette.get() != shownPalette_) {
    shownPalette_ = doc.view().coloring.palette.get();
    const QColor background = fromPacked(shownPalette_->paletteBackground.rgb);
    imagePanel->setColor(background);
    graphPanel->setColor(background);
  }
  if (doc.view().pictureGeneration != shownPictureGeneration_) {
    shownPictureGeneration_ = doc.view().pictureGeneration;
    // The picture a stand-in draft shows in place of has changed (another equation, a
    // repaint): the draft, shown or on its way, no longer shows it.
    if (standInGeneration_ >= 0 && standInGeneration_ != shownPictureGeneration_)
      dropInterimPicture();
    imageView->update();
    graphView->update();
    stripView->update();
  }
  statusPanels->setPanelText(0, shown(doc.view().imageStatus));
  // The document's messages are English; a translation may have them.
  const bool draftShown = (interimIsDraft_ && !interimStandsIn_) ||
                          (imageNavigation && imageNavigation->showsPanDraft());
  // A failed draw that names the value it refused says so after its status.
  const std::string detail = doc.view().statusDetailShown();
  statusPanels->setPanelText(1, draftShown       ? tr("Draft")
                                : detail.empty() ? tr(doc.view().statusMessage.c_str())
                                                 : tr(doc.view().statusMessage.c_str()) + ' ' +
                                                       QString::fromStdString(detail));

  const bool previewMoved = doc.view().previewGeneration != shownPreviewGeneration_;
  shownPreviewGeneration_ = doc.view().previewGeneration;
  // A rebuilt frame updates the preview in the next branch, so a sync in which both changed does
  // it once.
  if (previewMoved && !frameRebuilt) UpdatePreviewFromEdits();
  if (frameRebuilt) {
    UpdatePreviewFromEdits();
    FocusTrackBar(previewRangeBar);
  }
}

} // namespace kaleidra::gui
