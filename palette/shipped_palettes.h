// The palettes that ship with the program (palettes/*.map), built into the core so that
// every front end can colour with them without finding the installed files.
#pragma once

#include <span>

namespace kaleidra {

struct shippedPalette {
  const char *name; // "fire": the file's name without ".map"
  const char *text; // its rows and background as palette text ("000000, 0|...|000000")
};

// In the order of their names.
std::span<const shippedPalette> shippedPalettes();

} // namespace kaleidra
