// The main window MainWindow: the image, the tabbed control panel, the menu and status bar,
// and the state the window keeps for the engine. The work is done in the files named
// after each idea (layout, menu, equation selection, preview, draw command, switches).
#pragma once

#include <QImage>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <functional>

#include "widgets/design_scale.h"
#include "window/file_dialogs.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;
class DecimalSpinEdit;
class DelayedEdit;
class OptionsDialog;

namespace kaleidra::gui {
class BevelPanel;
class ImageView;
class PanelStatusBar;
class ParameterFrame;
} // namespace kaleidra::gui

class MainWindow : public QMainWindow {
  Q_OBJECT

public:
  explicit MainWindow(QWidget *parent = nullptr);
  ~MainWindow() override;

  // ---- Window state shared by the window's parts (the engine keeps its own) ----------
  QAction *checkedEquationItem = nullptr;
  bool withinDrawLimit = true;
  bool loadingParameters = false;
  bool processMessagesBeforeDraw = true;
  QString pendingStatusText;
  QString saveFolder;
  bool firstActivation = true;
  std::uint16_t previewSize = 160;
  float previewScale = 0;
  std::uint16_t stripWidth = 256, stripHeight = 12;
  std::uint8_t panelFrameWidth = 8;
  std::uint8_t panelGrabOffset = 6;
  kaleidra::gui::ParameterFrame *currentFrame = nullptr;
  std::array<DecimalSpinEdit *, 9> parameterEdits{};
  std::int16_t previewCenterX = 80, previewCenterY = 80;
  float rotation = 0; // the current row's, kept beside the preview centre

  // ---- Controls (object names as the design names them) ------------------------------
  kaleidra::gui::BevelPanel *PanelImage1 = nullptr;
  QWidget *ScrollBoxImage1 = nullptr;
  kaleidra::gui::ImageView *Image1 = nullptr;
  kaleidra::gui::PanelStatusBar *StatusBar1 = nullptr;
  kaleidra::gui::BevelPanel *PanelPageControl1 = nullptr;
  QTabWidget *PageControl1 = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
  QScrollArea *ScrollBox1 = nullptr, *ScrollBox2 = nullptr, *ScrollBox3 = nullptr;
  // The scrolled contents of the three scroll boxes; controls and frames live in them.
  QWidget *ScrollBox1Contents = nullptr, *ScrollBox2Contents = nullptr,
          *ScrollBox3Contents = nullptr;

  // Parameters tab
  kaleidra::gui::BevelPanel *PanelImage2 = nullptr;
  kaleidra::gui::ImageView *Image2 = nullptr;
  QSlider *TrackBar1 = nullptr;
  QLabel *Label0 = nullptr;
  kaleidra::gui::BevelPanel *PanelJoyButtons1 = nullptr;
  QPushButton *ButtonUp = nullptr, *ButtonCenter = nullptr, *ButtonDown = nullptr,
              *ButtonLeft = nullptr, *ButtonRight = nullptr;

  // Display tab
  DelayedEdit *SlowEdit1 = nullptr;
  QLabel *Label2 = nullptr;
  QPushButton *Button1 = nullptr, *Button2 = nullptr;
  QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr;
  QLabel *Label_Iterations = nullptr;
  QPushButton *BitBtn2 = nullptr;

  // Palette tab
  kaleidra::gui::BevelPanel *PanelImage3 = nullptr;
  kaleidra::gui::ImageView *Image3 = nullptr;
  DecimalSpinEdit *CustomSpinEdit1 = nullptr, *CustomSpinEdit2 = nullptr;
  QSlider *TrackBar2 = nullptr;
  QLabel *Label1 = nullptr;
  QToolButton *SpeedButton1 = nullptr;
  QPushButton *BitBtn1 = nullptr;
  QLabel *Label5 = nullptr;
  kaleidra::gui::BevelPanel *PanelImage4 = nullptr;
  kaleidra::gui::ImageView *Image4 = nullptr;
  QCheckBox *CheckBox5 = nullptr;
  QLabel *Label3 = nullptr, *Label4 = nullptr;

  // Menu
  QMenuBar *MainMenu1 = nullptr;
  QAction *SaveAs1 = nullptr, *SaveConfiguration1 = nullptr, *LoadConfiguration1 = nullptr,
          *DefaultParameters1 = nullptr, *Exit1 = nullptr;
  std::array<QAction *, 19> equationItems{}; // 1 ... 18 by procedure row
  QAction *Animate1 = nullptr, *Redraw1 = nullptr, *Resize1 = nullptr, *AutoRedraw1 = nullptr,
          *AutoResize1 = nullptr, *AutoCenter1 = nullptr;
  QAction *Simple1 = nullptr, *FullScreen1 = nullptr, *EscapeNote1 = nullptr;
  QAction *PaletteEditor1 = nullptr, *Options1 = nullptr;
  QAction *Help2 = nullptr, *About1 = nullptr;

  QTimer *animateTimer = nullptr;
  QTimer *statusTimer = nullptr;

  OptionsDialog *optionsDialog = nullptr;

  // ---- Start-up and shutdown ---------------------------------------------------------
  void FormActivate();
  void SizeWindowFromScreen();
  void Exit1Click();
  void Help2Click();
  void Options1Click();

  // ---- Equation selection and parameter frames ---------------------------------------
  void SelectEquation(std::uint8_t index, QAction *item, bool draw);
  void EquationItemClick(std::uint8_t index);
  void DefaultParameters1Click();
  void ParameterEditChange(DecimalSpinEdit *edit);
  void StepEditChange(DecimalSpinEdit *edit);
  void SpinEditStep(DecimalSpinEdit *edit, std::int8_t direction);
  // Text of parameter k (1 ... 9) of the current frame; empty where the frame has no edit.
  QString parameterText(int k) const;
  void setParameterText(int k, const QString &text);

  // ---- Parameter preview --------------------------------------------------------------
  void UpdatePreviewFromEdits();
  void DrawPreviewMarker(std::int16_t px, std::int16_t py);
  void PreviewPick(Qt::MouseButtons buttons, int x, int y);
  void TrackBar1Change();
  void FocusTrackBar(QSlider *bar);

  // ---- Draw command, auto redraw and status bar --------------------------------------
  void DrawImage();
  void ShowImageStatus();
  void CheckDrawLimit();
  void statusTimerTimer();
  void BitBtn2Click();
  void Button1Click();
  void Button2Click();
  void SlowEdit1Change();
  void CheckBox1Click();
  void CheckBox2Click();
  void CheckBox3Click();
  void CheckBox4Click();
  void Redraw1Click();
  void Resize1Click();
  void AutoRedraw1Click();
  void AutoResize1Click();
  void AutoCenter1Click();
  void AutoDrawLimitChange(); // the Options dialog's limit edit changed
  // Label_Iterations and the abort button are enabled exactly while auto redraw is not
  // in force.
  void setDrawIdleControls();

  // Whether a draw is on the call stack (a nested request is deferred until it unwinds).
  bool drawRunning() const { return drawDepth_ > 0; }

  // The image and histogram pictures, filled with the palette background.
  void fillImage();
  void clearGraph();

  // After the events a draw let run: stops a draw that was abandoned or whose image
  // changed size meanwhile (raises the silent abort).
  void afterDrawEvents() const;
  // The image's widgets follow a new imageWidth / imageHeight.
  void imageSizeChanged();

  // The executable's folder followed by "Kaleidra Image Files".
  static QString DefaultImageFolder();

  // ---- Image saving and configuration files ------------------------------------------
  void SaveAs1Click();
  void SaveImageAs();
  void SaveConfiguration1Click();
  void LoadConfiguration1Click();
  void writeConfiguration(const QString &path);
  void readConfiguration(const QString &path);
  // The executable's folder followed by "Kaleidra Configuration Files".
  static QString configurationFolder();
  // The configuration dialog (or the injected chooser) opened in configurationFolder.
  QString askConfigurationPath(bool save, const QString &title);
  // Asks for a file's path (empty when cancelled); the real dialog unless replaced.
  std::function<QString(const kaleidra::gui::FileDialogRequest &)> chooseFile;

  const kaleidra::gui::DesignScale &designScale() const { return scale_; }

  // The menu handlers of the Equation menu, one per row of the procedure table.
  void Chip1Click() { EquationItemClick(1); }
  void Hopalong1Click() { EquationItemClick(2); }
  void Martin1Click() { EquationItemClick(3); }
  void Quadruptwo1Click() { EquationItemClick(4); }
  void Threeply1Click() { EquationItemClick(5); }
  void KAMTorus1Click() { EquationItemClick(6); }
  void twolobe1Click() { EquationItemClick(7); }
  void threelobe1Click() { EquationItemClick(8); }
  void fourlobe1Click() { EquationItemClick(9); }
  void onelobe1Click() { EquationItemClick(10); }
  void Rossler1Click() { EquationItemClick(11); }
  void original1Click() { EquationItemClick(12); }
  void mutationa1Click() { EquationItemClick(13); }
  void mutationb1Click() { EquationItemClick(14); }
  void mutationg1Click() { EquationItemClick(15); }
  void Pickover1Click() { EquationItemClick(16); }
  void Icon1Click() { EquationItemClick(17); }
  void Icon2Click() { EquationItemClick(18); }

protected:
  void showEvent(QShowEvent *event) override;
  void changeEvent(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  // Layout (form_layout.cpp, tab_*.cpp, main_menu.cpp)
  void buildClientArea();
  void buildParametersTab();
  void buildDisplayTab();
  void buildPaletteTab();
  void buildMenu();
  void connectHandlers();
  void layoutClientArea();
  void fitScrollContents(QWidget *contents);
  void loadAnimateGlyph();

  void FormCreate();
  bool FormCloseQuery();
  void FormClose();

  // Draw command internals (draw_command.cpp)
  void runDriverOnce();
  void fillDrawInputs();
  void requestDrawWhileRunning(bool forceResize);

  // Parameter frames (equation_select.cpp)
  void createFrame(int frameClass);

  kaleidra::gui::DesignScale scale_;
  QWidget *clientArea_ = nullptr;
  QImage previewBitmap_;
  int drawDepth_ = 0;
  std::uint16_t drawWidth_ = 0, drawHeight_ = 0; // the image size the running draw began with
  bool drawRequested_ = false;                   // a draw was asked for while one was running
  bool requestedResize_ = false;                 // ... and it was a "resize and redraw"
  bool busyCursorShown_ = false;
};

// The one main window, as the engine's hooks reach it.
extern MainWindow *mainWindow;
