// The main window's component names that files refer to: a configuration's "procedureName"
// names an Equation menu item (the registry's menuItemName) and must name no other
// component; a settings file's "tabSheet" names a tab sheet. The window gives its widgets
// these object names, so this table is the one place they are declared.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/procedure_registry.h"

namespace kaleidra {

// The tab sheets of the main window: Parameters, Display, Palette.
inline constexpr std::array<std::string_view, 4> tabSheetNames = {"", "TabSheet1", "TabSheet2",
                                                                  "TabSheet3"};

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
