// The Equation menu: for each procedure row its item's caption, object name and submenu.
#pragma once

#include <array>

#include "engine/ProcUnit1.h"

namespace kaleidra::gui {

struct EquationItem {
  const char *caption;
  const char *itemName; // also the configuration's "procedureName"
  const char *submenu;  // caption of the submenu, or null for a top-level item
  const char *submenuName;
};

inline constexpr std::array<EquationItem, procedureCount + 1> equationItemTable{{
    {nullptr, nullptr, nullptr, nullptr},
    {"Chip", "Chip1", "Simple Orbits", "SimpleOrbits1"},
    {"Hopalong", "Hopalong1", "Simple Orbits", "SimpleOrbits1"},
    {"Martin", "Martin1", "Simple Orbits", "SimpleOrbits1"},
    {"Quadruptwo", "Quadruptwo1", "Simple Orbits", "SimpleOrbits1"},
    {"Threeply", "Threeply1", "Simple Orbits", "SimpleOrbits1"},
    {"KAM Torus", "KAMTorus1", nullptr, nullptr},
    {"two lobe", "twolobe1", "Lorenz", "Lorenz1"},
    {"three lobe", "threelobe1", "Lorenz", "Lorenz1"},
    {"four lobe", "fourlobe1", "Lorenz", "Lorenz1"},
    {"one lobe", "onelobe1", "Lorenz", "Lorenz1"},
    {"Rossler", "Rossler1", nullptr, nullptr},
    {"original", "original1", "Latoocarfian", "Latoocarfian1"},
    {"mutation alpha", "mutationa1", "Latoocarfian", "Latoocarfian1"},
    {"mutation beta", "mutationb1", "Latoocarfian", "Latoocarfian1"},
    {"mutation gamma", "mutationg1", "Latoocarfian", "Latoocarfian1"},
    {"Pickover", "Pickover1", "Latoocarfian", "Latoocarfian1"},
    {"Icon", "Icon1", "Icons", "Icons1"},
    {"Icon 2", "Icon2", "Icons", "Icons1"},
}};

} // namespace kaleidra::gui
