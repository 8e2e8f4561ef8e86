// The main window's component names that files refer to ("procedureName", "tabSheet"), and
// the number of parameter edits of each frame, so the window and kaleidra-render agree.
#pragma once

#include <array>
#include <string_view>

#include "engine/ProcUnit1.h"

namespace kaleidra {

// The Equation menu item of each row of the procedure table (element 0 unused).
inline constexpr std::array<std::string_view, procedureCount + 1> equationItemNames = {
    "",           "Chip1",      "Hopalong1", "Martin1",  "Quadruptwo1", "Threeply1", "KAMTorus1",
    "twolobe1",   "threelobe1", "fourlobe1", "onelobe1", "Rossler1",    "original1", "mutationa1",
    "mutationb1", "mutationg1", "Pickover1", "Icon1",    "Icon2"};

// The tab sheets of the main window: Parameters, Display, Palette.
inline constexpr std::array<std::string_view, 4> tabSheetNames = {"", "TabSheet1", "TabSheet2",
                                                                  "TabSheet3"};

// Parameter edits of TFrame1 ... TFrame9 (element 0 unused): text k of a row reaches the
// driver only when its frame has an edit k; the other slots read as empty text.
inline constexpr std::array<int, 10> frameEditCounts = {0, 6, 4, 5, 6, 6, 4, 5, 8, 9};

enum class componentKind { none, equationItem, tabSheet, other };

struct windowComponent {
  componentKind kind = componentKind::none;
  int number = 0; // the row of an Equation item, the tab of a tab sheet
};

// Finds a named component of the main window, ignoring letter case as component names do;
// kind none when no component has that name.
windowComponent findWindowComponent(std::string_view name);

} // namespace kaleidra
