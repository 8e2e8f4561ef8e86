// The main window's component names, declared once: the window gives its widgets these
// object names, and files refer to them. A configuration's "procedureName" names an
// Equation menu item (the registry's menuItemName) and must name no other component; a
// settings file's "tabSheet" names a tab sheet.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/procedure_registry.h"

namespace kaleidra {

namespace componentName {

// Layout
inline constexpr char imagePanel[] = "PanelImage1";
inline constexpr char imageScrollBox[] = "ScrollBoxImage1";
inline constexpr char imageView[] = "Image1";
inline constexpr char statusBar[] = "StatusBar1";
inline constexpr char controlPanel[] = "PanelPageControl1";
inline constexpr char controlTabs[] = "PageControl1";
inline constexpr char parametersTab[] = "TabSheet1";
inline constexpr char displayTab[] = "TabSheet2";
inline constexpr char paletteTab[] = "TabSheet3";
inline constexpr char parametersScrollBox[] = "ScrollBox1";
inline constexpr char displayScrollBox[] = "ScrollBox2";
inline constexpr char paletteScrollBox[] = "ScrollBox3";
inline constexpr char animateTimer[] = "animateTimer";
inline constexpr char statusTimer[] = "statusTimer";

// Parameters tab
inline constexpr char previewPanel[] = "PanelImage2";
inline constexpr char previewView[] = "Image2";
inline constexpr char previewRangeBar[] = "TrackBar1";
inline constexpr char previewRangeLabel[] = "Label0";
inline constexpr char joyButtonsPanel[] = "PanelJoyButtons1";
inline constexpr char viewUpButton[] = "ButtonUp";
inline constexpr char viewCenterButton[] = "ButtonCenter";
inline constexpr char viewDownButton[] = "ButtonDown";
inline constexpr char viewLeftButton[] = "ButtonLeft";
inline constexpr char viewRightButton[] = "ButtonRight";
// The frame's edits, top to bottom: this prefix and 1 ... 9.
inline constexpr char parameterEditPrefix[] = "CustomSpinEdit";

// Display tab
inline constexpr char pointsEdit[] = "SlowEdit1";
inline constexpr char oversampleCountLabel[] = "Label2";
inline constexpr char redrawButton[] = "Button1";
inline constexpr char autoRedrawCheck[] = "CheckBox1";
inline constexpr char resizeButton[] = "Button2";
inline constexpr char autoResizeCheck[] = "CheckBox2";
inline constexpr char autoCenterCheck[] = "CheckBox4";
inline constexpr char iterationLabel[] = "Label_Iterations";
inline constexpr char abortButton[] = "BitBtn2";
inline constexpr char oversampleCheck[] = "CheckBox3";
inline constexpr char integratorCombo[] = "ComboBoxIntegrator";

// Palette tab
inline constexpr char stripPanel[] = "PanelImage3";
inline constexpr char stripView[] = "Image3";
inline constexpr char colorCyclesEdit[] = "CustomSpinEdit1";
inline constexpr char stretchEdit[] = "CustomSpinEdit2";
inline constexpr char startPositionBar[] = "TrackBar2";
inline constexpr char startPositionLabel[] = "Label1";
inline constexpr char animateButton[] = "SpeedButton1";
inline constexpr char repaintButton[] = "BitBtn1";
inline constexpr char paletteEditorLink[] = "Label5";
inline constexpr char graphPanel[] = "PanelImage4";
inline constexpr char graphView[] = "Image4";
inline constexpr char histogramCheck[] = "CheckBox5";
inline constexpr char hitMaxLabel[] = "Label3";
inline constexpr char medianLabel[] = "Label4";

// Menu
inline constexpr char mainMenu[] = "MainMenu1";
inline constexpr char fileMenu[] = "File1";
inline constexpr char equationMenu[] = "Equation1";
inline constexpr char displayMenu[] = "Display1";
inline constexpr char viewMenu[] = "View1";
inline constexpr char toolsMenu[] = "Tools1";
inline constexpr char helpMenu[] = "Help1";
inline constexpr char saveImageItem[] = "SaveAs1";
inline constexpr char saveConfigurationItem[] = "SaveConfiguration1";
inline constexpr char loadConfigurationItem[] = "LoadConfiguration1";
inline constexpr char defaultParametersItem[] = "DefaultParameters1";
inline constexpr char exitItem[] = "Exit1";
inline constexpr char animateItem[] = "Animate1";
inline constexpr char redrawItem[] = "Redraw1";
inline constexpr char resizeItem[] = "Resize1";
inline constexpr char autoRedrawItem[] = "AutoRedraw1";
inline constexpr char autoResizeItem[] = "AutoResize1";
inline constexpr char autoCenterItem[] = "AutoCenter1";
inline constexpr char simpleViewItem[] = "Simple1";
inline constexpr char fullScreenItem[] = "FullScreen1";
inline constexpr char escapeNoteItem[] = "EscapeNote1";
inline constexpr char paletteEditorItem[] = "PaletteEditor1";
inline constexpr char optionsItem[] = "Options1";
inline constexpr char helpItem[] = "Help2";
inline constexpr char aboutItem[] = "About1";

// The Options dialog's controls (a window of its own: files never name them).
inline constexpr char autoDrawLimitEdit[] = "autoDrawLimitEdit";
inline constexpr char saveSettingsCheck[] = "saveSettingsCheck";
inline constexpr char doNotRotateCheck[] = "doNotRotateCheck";
inline constexpr char paletteDialogsOffCheck[] = "paletteDialogsOffCheck";
inline constexpr char draftPicturesCheck[] = "draftPicturesCheck";
inline constexpr char drawThreadsSpin[] = "drawThreadsSpin";
inline constexpr char heldZoomSpeedSpin[] = "heldZoomSpeedSpin";

} // namespace componentName

// The tab sheets of the main window by number 1 ... 3: Parameters, Display, Palette.
inline constexpr std::array<std::string_view, 4> tabSheetNames = {
    "", componentName::parametersTab, componentName::displayTab, componentName::paletteTab};

enum class componentKind { none, equationItem, tabSheet, other };

struct windowComponent {
  componentKind kind = componentKind::none;
  int number = 0; // the row of an Equation item, the tab of a tab sheet
};

// Finds a named component of the main window, ignoring letter case as component names do;
// kind none when no component has that name.
windowComponent findWindowComponent(std::string_view name);

// Every other component of the main window that has a name, as the window's widgets carry it.
std::span<const std::string_view> otherComponentNames();

} // namespace kaleidra
