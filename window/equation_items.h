// The Equation menu: for each procedure row its item's caption and submenu; the items'
// object names are the configuration's "procedureName" values (persist/window_names.h).
#pragma once

#include <array>

#include "engine/ProcUnit1.h"

namespace kaleidra::gui {

struct EquationItem {
  const char *caption;
  const char *submenu; // caption of the submenu, or null for a top-level item
  const char *submenuName;
};

inline constexpr std::array<EquationItem, procedureCount + 1> equationItemTable{{
    {nullptr, nullptr, nullptr},
    {"Chip", "Simple Orbits", "SimpleOrbits1"},
    {"Hopalong", "Simple Orbits", "SimpleOrbits1"},
    {"Martin", "Simple Orbits", "SimpleOrbits1"},
    {"Quadruptwo", "Simple Orbits", "SimpleOrbits1"},
    {"Threeply", "Simple Orbits", "SimpleOrbits1"},
    {"KAM Torus", nullptr, nullptr},
    {"two lobe", "Lorenz", "Lorenz1"},
    {"three lobe", "Lorenz", "Lorenz1"},
    {"four lobe", "Lorenz", "Lorenz1"},
    {"one lobe", "Lorenz", "Lorenz1"},
    {"Rossler", nullptr, nullptr},
    {"original", "Latoocarfian", "Latoocarfian1"},
    {"mutation alpha", "Latoocarfian", "Latoocarfian1"},
    {"mutation beta", "Latoocarfian", "Latoocarfian1"},
    {"mutation gamma", "Latoocarfian", "Latoocarfian1"},
    {"Pickover", "Latoocarfian", "Latoocarfian1"},
    {"Icon", "Icons", "Icons1"},
    {"Icon 2", "Icons", "Icons1"},
}};

} // namespace kaleidra::gui
