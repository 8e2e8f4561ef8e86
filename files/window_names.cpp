// The named components of the main window that are neither Equation items nor tab sheets.
#include "files/window_names.h"

#include "files/ini_file.h"

namespace kaleidra {

namespace {

// Every other component the main window owns by name: the controls of its layout and
// tabs, its timers, the menu items with handlers and the Equation menu's submenus.
constexpr std::string_view otherComponents[] = {componentName::imagePanel,
                                                componentName::imageScrollBox,
                                                componentName::imageView,
                                                componentName::statusBar,
                                                componentName::controlPanel,
                                                componentName::controlTabs,
                                                componentName::parametersScrollBox,
                                                componentName::displayScrollBox,
                                                componentName::paletteScrollBox,
                                                componentName::animateTimer,
                                                componentName::statusTimer,
                                                componentName::previewPanel,
                                                componentName::previewView,
                                                componentName::previewRangeBar,
                                                componentName::previewRangeLabel,
                                                componentName::joyButtonsPanel,
                                                componentName::viewUpButton,
                                                componentName::viewCenterButton,
                                                componentName::viewDownButton,
                                                componentName::viewLeftButton,
                                                componentName::viewRightButton,
                                                componentName::pointsEdit,
                                                componentName::oversampleCountLabel,
                                                componentName::redrawButton,
                                                componentName::autoRedrawCheck,
                                                componentName::resizeButton,
                                                componentName::autoResizeCheck,
                                                componentName::autoCenterCheck,
                                                componentName::iterationLabel,
                                                componentName::abortButton,
                                                componentName::oversampleCheck,
                                                componentName::stripPanel,
                                                componentName::stripView,
                                                componentName::colorCyclesEdit,
                                                componentName::stretchEdit,
                                                componentName::startPositionBar,
                                                componentName::startPositionLabel,
                                                componentName::animateButton,
                                                componentName::repaintButton,
                                                componentName::paletteEditorLink,
                                                componentName::graphPanel,
                                                componentName::graphView,
                                                componentName::histogramCheck,
                                                componentName::hitMaxLabel,
                                                componentName::medianLabel,
                                                componentName::mainMenu,
                                                componentName::fileMenu,
                                                componentName::equationMenu,
                                                componentName::displayMenu,
                                                componentName::viewMenu,
                                                componentName::toolsMenu,
                                                componentName::helpMenu,
                                                componentName::saveImageItem,
                                                componentName::saveConfigurationItem,
                                                componentName::loadConfigurationItem,
                                                componentName::defaultParametersItem,
                                                componentName::exitItem,
                                                componentName::animateItem,
                                                componentName::redrawItem,
                                                componentName::resizeItem,
                                                componentName::autoRedrawItem,
                                                componentName::autoResizeItem,
                                                componentName::autoCenterItem,
                                                componentName::simpleViewItem,
                                                componentName::fullScreenItem,
                                                componentName::escapeNoteItem,
                                                componentName::paletteEditorItem,
                                                componentName::optionsItem,
                                                componentName::helpItem,
                                                componentName::aboutItem,
                                                "SimpleOrbits1",
                                                "Lorenz1",
                                                "Latoocarfian1",
                                                "Icons1"};

} // namespace

// The lookup goes through four name tables in turn and returns at the first match: the registry's
// menu items, its submenus, the tab sheets, then the fixed list above. A name found in two tables
// therefore takes the kind of the earlier one, and an Equation item wins over everything else.
// Only an item and a tab sheet carry a number: p.index for the item, the tab's own number for the
// sheet. The submenus get a separate pass after all the items, so no submenu name can hide an item
// in a later row. A row whose submenuName is null is skipped before any comparison.
windowComponent findWindowComponent(std::string_view name) {
  for (const procedureDefinition &p : procedureDefinitions())
    if (equalIgnoringCase(name, p.menuItemName)) return {componentKind::equationItem, p.index};
  // The Equation menu's submenus are components too.
  for (const procedureDefinition &p : procedureDefinitions())
    if (p.submenuName && equalIgnoringCase(name, p.submenuName)) return {componentKind::other, 0};
  // The index doubles as the tab's number, so the loop starts at 1: entry 0 stands for no tab and
  // must never be returned as one. With four entries t runs through 1, 2 and 3. For example,
  // "tabsheet2" fails at t = 1, matches "TabSheet2" at t = 2 and gives {tabSheet, 2}. Reordering
  // tabSheetNames would change the numbers returned here. The cast keeps the comparison between
  // signed values, since size() is unsigned.
  for (int t = 1; t < static_cast<int>(tabSheetNames.size()); ++t)
    if (equalIgnoringCase(name, tabSheetNames[t])) return {componentKind::tabSheet, t};
  // Every match here gives the same answer, so the order of the list has no effect on the result:
  // "button1" and "STATUSBAR1" both give {other, 0}. What counts is that a name is present. One
  // left out of the list and of the tables before it is reported as no component at all.
  for (std::string_view other : otherComponents)
    if (equalIgnoringCase(name, other)) return {componentKind::other, 0};
  // The empty braces take the member defaults, kind none and number 0. A caller has to test the
  // kind, because number 0 is also what a component of kind other carries and so does not by
  // itself mean that nothing was found.
  return {};
}

// The span views the constant array itself, without a copy, and stays valid for the whole run
// because the array has static storage. Its length follows the array, so a name added there
// appears here and in findWindowComponent together. The tab sheets are not in it; they are listed
// in tabSheetNames.
std::span<const std::string_view> otherComponentNames() { return otherComponents; }

} // namespace kaleidra
