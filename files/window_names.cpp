// The named components of the main window, as its layout and menu declare them.
#include "files/window_names.h"

#include "files/ini_file.h"

namespace kaleidra {

namespace {

// Every other component the main window owns by name: the controls of its layout and
// tabs, its timers, the menu items with handlers and the Equation menu's submenus.
constexpr std::string_view otherComponents[] = {"PanelImage1",
                                                "ScrollBoxImage1",
                                                "Image1",
                                                "StatusBar1",
                                                "PanelPageControl1",
                                                "PageControl1",
                                                "ScrollBox1",
                                                "ScrollBox2",
                                                "ScrollBox3",
                                                "MainMenu1",
                                                "File1",
                                                "Equation1",
                                                "Display1",
                                                "View1",
                                                "Tools1",
                                                "Help1",
                                                "animateTimer",
                                                "statusTimer",
                                                "PanelImage2",
                                                "Image2",
                                                "TrackBar1",
                                                "Label0",
                                                "PanelJoyButtons1",
                                                "ButtonUp",
                                                "ButtonCenter",
                                                "ButtonDown",
                                                "ButtonLeft",
                                                "ButtonRight",
                                                "SlowEdit1",
                                                "Label2",
                                                "Button1",
                                                "CheckBox1",
                                                "Button2",
                                                "CheckBox2",
                                                "CheckBox4",
                                                "Label_Iterations",
                                                "BitBtn2",
                                                "CheckBox3",
                                                "PanelImage3",
                                                "Image3",
                                                "CustomSpinEdit1",
                                                "CustomSpinEdit2",
                                                "TrackBar2",
                                                "Label1",
                                                "SpeedButton1",
                                                "BitBtn1",
                                                "Label5",
                                                "PanelImage4",
                                                "Image4",
                                                "CheckBox5",
                                                "Label3",
                                                "Label4",
                                                "SaveAs1",
                                                "SaveConfiguration1",
                                                "LoadConfiguration1",
                                                "DefaultParameters1",
                                                "Exit1",
                                                "Animate1",
                                                "Redraw1",
                                                "Resize1",
                                                "AutoRedraw1",
                                                "AutoResize1",
                                                "AutoCenter1",
                                                "Simple1",
                                                "FullScreen1",
                                                "EscapeNote1",
                                                "PaletteEditor1",
                                                "Options1",
                                                "Help2",
                                                "About1",
                                                "SimpleOrbits1",
                                                "Lorenz1",
                                                "Latoocarfian1",
                                                "Icons1"};

} // namespace

windowComponent findWindowComponent(std::string_view name) {
  for (const procedureDefinition &p : procedureDefinitions())
    if (equalIgnoringCase(name, p.menuItemName)) return {componentKind::equationItem, p.index};
  // The Equation menu's submenus are components too.
  for (const procedureDefinition &p : procedureDefinitions())
    if (p.submenuName && equalIgnoringCase(name, p.submenuName)) return {componentKind::other, 0};
  for (int t = 1; t < static_cast<int>(tabSheetNames.size()); ++t)
    if (equalIgnoringCase(name, tabSheetNames[t])) return {componentKind::tabSheet, t};
  for (std::string_view other : otherComponents)
    if (equalIgnoringCase(name, other)) return {componentKind::other, 0};
  return {};
}

std::span<const std::string_view> otherComponentNames() { return otherComponents; }

} // namespace kaleidra
