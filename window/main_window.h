// The main window: the image, the tabbed control panel, the menu and status bar. It owns
// the document, which holds what the controls show and the rules between them, and the
// draw controller, where the document's draws run. Every handler tells the document what
// the user did and then shows the document again (syncFromDocument); the work is done in
// the files named after each idea (layout, menu, equation selection, preview, draw
// command, switches, configuration files, image saving).
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/document.h"
#include "document/settings.h"
#include "widgets/design_scale.h"
#include "window/file_dialogs.h"
#include "window/guarded.h"
#include "window/newest_wins_worker.h"

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QUrl;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
namespace kaleidra::gui {

class AboutBox;
class DecimalSpinEdit;
class DelayedEdit;
class OptionsDialog;
class BevelPanel;
class DiscoverWindow;
class HelpWindow;
class ParameterMapWindow;
class DrawController;
class ImageNavigation;
class ImageView;
class PanelStatusBar;
class PaletteEditor;
class ParameterFrame;
class DraftHost;

class MainWindow : public QMainWindow {
  Q_OBJECT

public:
  explicit MainWindow(QWidget *parent = nullptr);
  ~MainWindow() override;

  kaleidra::Document &document() { return *document_; }
  const kaleidra::Document &document() const { return *document_; }
  kaleidra::gui::DrawController &drawController() { return *drawController_; }
  // The document's draw host: drafts while exploring, then the draw controller.
  kaleidra::gui::DraftHost &draftHost() { return *draftHost_; }
  // A draft or a long draw's progress is shown in place of the document's picture.
  bool showsInterimPicture() const { return interimPicture_ != nullptr; }
  bool showsDraft() const { return interimIsDraft_; }
  // The draft shown stands in for a loaded file the auto draw limit keeps from drawing.
  bool showsStandInDraft() const { return interimStandsIn_; }

  // Shows the document in every control, without running the controls' handlers.
  void syncFromDocument();

  // ---- Window state ---------------------------------------------------------------------
  bool firstActivation = true;
  QString saveFolder; // where the next Save Image As opens
  int previewSize = 160;
  std::uint8_t panelFrameWidth = 8;
  std::uint8_t panelGrabOffset = 6;
  kaleidra::gui::ParameterFrame *currentFrame = nullptr;
  std::array<DecimalSpinEdit *, 9> parameterEdits{};

  // ---- Controls ---------------------------------------------------------------------------
  kaleidra::gui::BevelPanel *imagePanel = nullptr;
  QWidget *imageScrollBox = nullptr;
  kaleidra::gui::ImageView *imageView = nullptr;
  kaleidra::gui::ImageNavigation *imageNavigation = nullptr;       // gestures on the image
  kaleidra::gui::DiscoverWindow *discoverWindow = nullptr;         // Explore > Discover...
  kaleidra::gui::ParameterMapWindow *parameterMapWindow = nullptr; // Explore > Parameter Map...
  kaleidra::gui::PanelStatusBar *statusPanels = nullptr;
  QProgressBar *drawProgressBar = nullptr;
  kaleidra::gui::BevelPanel *controlPanel = nullptr;
  QTabWidget *controlTabs = nullptr;
  QWidget *parametersPage = nullptr, *displayPage = nullptr, *palettePage = nullptr;
  QScrollArea *parametersScrollBox = nullptr, *displayScrollBox = nullptr,
              *paletteScrollBox = nullptr;
  // The scrolled contents of the three scroll boxes; controls and frames live in them.
  QWidget *parametersContents = nullptr, *displayContents = nullptr, *paletteContents = nullptr;

  // Parameters tab
  kaleidra::gui::BevelPanel *previewPanel = nullptr;
  kaleidra::gui::ImageView *previewView = nullptr;
  QSlider *previewRangeBar = nullptr;
  QLabel *previewRangeLabel = nullptr;
  kaleidra::gui::BevelPanel *joyButtonsPanel = nullptr;
  QPushButton *viewUpButton = nullptr, *viewCenterButton = nullptr, *viewDownButton = nullptr,
              *viewLeftButton = nullptr, *viewRightButton = nullptr;

  // Display tab
  DelayedEdit *pointsEdit = nullptr;
  QLabel *oversampleCountLabel = nullptr;
  QPushButton *redrawButton = nullptr, *resizeButton = nullptr;
  QCheckBox *autoRedrawCheck = nullptr, *autoResizeCheck = nullptr, *autoCenterCheck = nullptr,
            *oversampleCheck = nullptr;
  QLabel *iterationLabel = nullptr;
  QPushButton *abortButton = nullptr;
  QComboBox *integratorCombo = nullptr; // the flows' step: Euler or Runge-Kutta

  // Palette tab
  kaleidra::gui::BevelPanel *stripPanel = nullptr;
  kaleidra::gui::ImageView *stripView = nullptr;
  DecimalSpinEdit *colorCyclesEdit = nullptr, *stretchEdit = nullptr;
  QSlider *startPositionBar = nullptr;
  QLabel *startPositionLabel = nullptr;
  QToolButton *animateButton = nullptr;
  QPushButton *repaintButton = nullptr;
  QLabel *paletteEditorLink = nullptr;
  kaleidra::gui::BevelPanel *graphPanel = nullptr;
  kaleidra::gui::ImageView *graphView = nullptr;
  QCheckBox *histogramCheck = nullptr;
  QCheckBox *densityCheck = nullptr;
  QComboBox *densityCurveChoice = nullptr;
  DecimalSpinEdit *densityGammaEdit = nullptr;
  QPushButton *refineButton = nullptr; // "Refine": keeps adding points in density colouring
  QLabel *refineCountLabel = nullptr;
  QLabel *hitMaxLabel = nullptr, *medianLabel = nullptr;

  // Menu
  QMenuBar *mainMenu = nullptr;
  QAction *saveImageItem = nullptr, *saveConfigurationItem = nullptr,
          *loadConfigurationItem = nullptr, *defaultParametersItem = nullptr, *exitItem = nullptr;
  std::vector<QAction *> equationItems; // by procedure row, 0 unused
  QAction *animateItem = nullptr, *redrawItem = nullptr, *resizeItem = nullptr,
          *autoRedrawItem = nullptr, *autoResizeItem = nullptr, *autoCenterItem = nullptr;
  QAction *simpleViewItem = nullptr, *fullScreenItem = nullptr, *escapeNoteItem = nullptr;
  QAction *paletteEditorItem = nullptr, *optionsItem = nullptr;
  QAction *helpItem = nullptr, *aboutItem = nullptr;

  QTimer *animateTimer = nullptr;
  QTimer *statusTimer = nullptr;

  OptionsDialog *optionsDialog = nullptr;
  kaleidra::gui::PaletteEditor *paletteEditor = nullptr;
  AboutBox *aboutBox = nullptr;
  kaleidra::gui::HelpWindow *helpWindow = nullptr; // made when help is first asked for
  QMenu *recentMenu = nullptr;                     // File > Recent Configurations

  // ---- Settings file (settings_window.cpp) ---------------------------------------------
  // `normalRect`: the window's normal bounds kept from the settings file or on entering a
  // view mode; null while unknown.
  QRect normalRect;
  // The settings file as the window starts: the document takes its part, the window its
  // bounds, state, image folder and tab.
  void readSettingsFile();
  void restoreNormalBounds();
  // What closing writes (the whole file, saveSettings alone, or nothing).
  void writeSettingsAtClose();
  kaleidra::windowSettings captureWindowSettings() const;
  void applyWindowSettings(const kaleidra::windowSettings &settings);

  // ---- View modes (view_modes.cpp) -------------------------------------------------------
  enum class ViewMode { normal, simple, fullScreen };
  ViewMode viewMode = ViewMode::normal;
  Qt::WindowStates savedWindowState;
  std::uint16_t savedImageWidth = 0, savedImageHeight = 0;
  bool resizeHandlerInstalled = true;
  void onSimpleViewClicked();
  void onFullScreenClicked();
  void SquareWindowToImage();
  // The keys of a view mode; true when the key was one of them.
  bool ViewModeKeyDown(int key, Qt::KeyboardModifiers modifiers);

  // ---- About box and help (about_box.cpp, help.cpp) -------------------------------------
  void onAboutClicked();
  // The help document's index page, or the first place looked in when there is none.
  static QString helpDocumentPath(bool *found = nullptr);
  // Opens an address with the desktop's browser (the help window's "Open in browser", the
  // About box's link); the real one unless replaced.
  std::function<bool(const QUrl &)> openUrl;

  // ---- Recent configurations and dropped files (recent_files.cpp) -----------------------
  QStringList recentConfigurations; // newest first
  void noteRecentConfiguration(const QString &path);
  void rebuildRecentMenu();
  void onRecentConfigurationChosen(const QString &path);
  // Drops the recent files that no longer exist, saying so in the status bar.
  void pruneRecentConfigurations();
  // A ".cfg" or ".ini" file, loaded as Load Configuration loads it.
  static bool isConfigurationDrop(const QString &path);

  // ---- Start-up and shutdown ------------------------------------------------------------
  // The file of the command line: the first activation loads it, as Load Configuration
  // does, instead of selecting the equation the settings file named.
  QString startFile;
  // A settings file was read at start: its window and picture sizes stand.
  bool startedFromSettings = false;
  void onFirstActivation();
  // A message box, not waited for, saying why the file of the command line is not shown.
  void reportUnopenedFile(const QString &path);
  void SizeWindowFromScreen();
  // The first start's window made as small as its picture and control panel need, around
  // the same centre.
  void fitWindowToPicture();
  // A normal window that runs off the screen it is on (its frame counted) is made smaller
  // and moved onto it.
  void fitWindowToScreen();
  // Shrinks the image to the room beside the control panel (image_navigation.cpp).
  void FitImageToWindow();
  void onExitClicked();
  void onHelpClicked();
  void onOptionsClicked();

  // ---- Equation selection and parameter frames -------------------------------------------
  void SelectEquation(int index, bool draw);
  void onEquationChosen(int index);
  void onDefaultParametersClicked();
  // The change handler of frame edit k.
  void ParameterEditChange(int k);
  void SpinEditStep(DecimalSpinEdit *edit, std::int8_t direction);
  // Text of parameter k (1 ... 9) of the current frame; empty where the frame has no edit.
  QString parameterText(int k) const;
  // Writes an edit as the program would, running its change handler.
  void setParameterText(int k, const QString &text);

  // ---- Parameter preview -------------------------------------------------------------------
  void UpdatePreviewFromEdits();
  void DrawPreviewMarker(std::int16_t px, std::int16_t py);
  void PreviewPick(Qt::MouseButtons buttons, int x, int y);
  void onPreviewRangeChanged(int position);
  void FocusTrackBar(QSlider *bar);

  // ---- Draw command, auto switches and status bar ------------------------------------------
  void onRedrawClicked();
  void onResizeClicked();
  void onAbortClicked();
  void onPointsChanged();
  void onAutoRedrawToggled(bool checked);
  void onAutoResizeToggled(bool checked);
  void onAutoCenterToggled(bool checked);
  void onOversampleToggled(bool checked);
  void onIntegratorChosen(int item);
  void onAutoRedrawItemClicked();
  void onAutoResizeItemClicked();
  void onAutoCenterItemClicked();
  void onAutoDrawLimitChanged(const QString &text);
  void onStatusTimer();

  // ---- Palette tab and animation (tab_palette.cpp, animation_controls.cpp) -------------------
  void onColorCyclesChanged(const QString &text);
  void onStretchChanged(const QString &text);
  void onStartPositionChanged(int position);
  void onRepaintClicked();
  void onAnimateTimer();
  void onAnimateButtonPressed(Qt::MouseButton button);
  void onAnimateButtonReleased(Qt::MouseButton button, bool overButton);
  void onAnimateItemClicked();
  void onPaletteEditorClicked();
  void onPaletteApplied(const kaleidra::appliedPalette &palette);

  // The executable's folder followed by "Kaleidra Image Files".
  static QString DefaultImageFolder();

  // ---- Image saving and configuration files ------------------------------------------------
  void SaveImageAs();
  void onSaveConfigurationClicked();
  void onLoadConfigurationClicked();
  void writeConfiguration(const QString &path);
  void readConfiguration(const QString &path);
  // The executable's folder followed by "Kaleidra Configuration Files".
  static QString configurationFolder();
  // The configuration dialog (or the injected chooser) opened in configurationFolder.
  QString askConfigurationPath(bool save, const QString &title);
  // Asks for a file's path (empty when cancelled); the real dialog unless replaced.
  std::function<QString(const kaleidra::gui::FileDialogRequest &)> chooseFile;

  const kaleidra::gui::DesignScale &designScale() const { return scale_; }

  // The picture's pixels are the screen's device pixels: at a device pixel ratio of 2 an
  // image of 640 pixels takes 320 of the window's (logical) pixels. These turn lengths and
  // positions on the image widget into image pixels (rounded down) and image sides into
  // widget lengths (rounded up).
  qreal imagePixelRatio() const;
  int toImagePixels(qreal widgetPixels) const;
  int toWidgetPixels(int imagePixels) const;

protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  // The speed button's press and release and the palette editor link (animation_controls.cpp);
  // true when the event was handled.
  bool filterAnimationControls(QObject *watched, QEvent *event);

  // Layout (window_layout.cpp, tab_*.cpp, main_menu.cpp)
  void buildClientArea();
  void buildParametersTab();
  void buildDisplayTab();
  void buildPaletteTab();
  void buildMenu();
  void connectHandlers();
  // The Options dialog's check boxes of the option table's plain options.
  struct plainFlag {
    QCheckBox *box;
    bool kaleidra::configuration::*option;
  };
  std::vector<plainFlag> plainFlags() const;
  struct plainNumber {
    QDoubleSpinBox *spin;
    double kaleidra::configuration::*option;
  };
  std::vector<plainNumber> plainNumbers() const;
  // The palette tab's controls of the option table's colouring options, found by their
  // object names: check boxes for flags, combo boxes and spin edits for texts.
  void connectColoringOptions();
  void showColoringOptions();
  void layoutClientArea();
  void fitScrollContents(QWidget *contents);
  void loadAnimateGlyph();
  // The client area's resize handler: the layout, or SquareWindowToImage in simple view.
  void onClientResized();
  // Until the navigation's FitImageToWindow arrives: the image shrunk to the room beside
  // the control panel after a view mode (to be replaced by FitImageToWindow).
  // The window's own parts shown or hidden for a view mode.
  void showWindowParts(bool shown);
  void buildToolTips();
  // Accessible names where no caption gives one (accessible_names.cpp).
  void nameControls();
  void startDocument();
  void connectPaletteTab();
  // The animate timer, the speed button and the menu item follow the document.
  void showAnimation();

  // Runs a handler's body so that no exception crosses the event loop, and shows the
  // document afterwards however the body ended.
  template <class F> void act(F &&body);

  // Parameter frames (equation_selection.cpp)
  void rebuildParameterFrame();

  // Draw command (draw_command.cpp)
  void connectDrawController();
  void onDrawStarted(quint64 total);
  void onDrawProgress(quint32 count);
  void onDrawFinished(std::shared_ptr<kaleidra::pictureResult> result);
  void onDrawDropped();
  void showBusyCursor();
  void restoreCursor();
  // The image's widgets follow the document's image size.
  void fitImageWidgets();

  kaleidra::gui::DesignScale scale_;
  QWidget *clientArea_ = nullptr;
  QImage previewBitmap_;
  // Declared before the document, which draws through it: destroyed after it.
  std::unique_ptr<kaleidra::gui::DrawController> drawController_;
  std::unique_ptr<kaleidra::gui::DraftHost> draftHost_;
  std::unique_ptr<kaleidra::Document> document_;
  // Refining the density picture (refine_control.cpp): batches of independent orbits on a
  // worker of their own, each adopted by the document and shown as it arrives.
  void connectRefine();
  void startRefining();
  void stopRefining();
  std::unique_ptr<kaleidra::gui::newestWinsWorker> refineWorker_;
  quint64 refineGeneration_ = 0;
  // Drafts and progressive pictures (draft_view.cpp): shown until the exact picture comes.
  void connectDraftHost();
  // standIn: a draft of a loaded file the auto draw limit holds back, until the picture
  // changes or a draw ends.
  void showInterimPicture(std::shared_ptr<const kaleidra::RgbImage> picture, bool draft,
                          bool standIn = false);
  void dropInterimPicture();
  std::shared_ptr<const kaleidra::RgbImage> interimPicture_;
  bool interimIsDraft_ = false;
  bool interimStandsIn_ = false;
  // The document's picture a stand-in draft was asked for in place of; -1: none asked.
  int standInGeneration_ = -1;
  int shownFrameGeneration_ = 0;
  int shownPreviewGeneration_ = 0;
  int shownPictureGeneration_ = -1;
  const kaleidra::appliedPalette *shownPalette_ = nullptr;
  bool busyCursorShown_ = false;
  // The running draw began as an automatic redraw: its counts are not shown, whatever the
  // switches say by the time they arrive.
  bool drawIsAutomatic_ = false;
  QTimer *progressRevealTimer_ = nullptr;
  quint64 progressTotal_ = 0;
};

template <class F> void MainWindow::act(F &&body) {
  kaleidra::gui::guarded(this, [&] {
    // Shown also when the body fails: the document may have taken part of the change, and
    // the error report that follows must see the controls as they now stand.
    struct showAfterwards {
      MainWindow *window;
      ~showAfterwards() { window->syncFromDocument(); }
    } show{this};
    body();
  });
}

} // namespace kaleidra::gui
