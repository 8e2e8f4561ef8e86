// The ".map" palette file: one "colour, position" line per row and a last line with the
// background colour.
#pragma once

#include <string>

#include "palette/palette_model.h"

namespace kaleidra {

// The rows (sorted) and background of a ".map" file; a file without a background line keeps
// `backgroundIfNone` (the editor passes its working background). A file that cannot be read
// raises a file error; one without rows or with a malformed row (one holding '|', which
// the palette text could not carry) a conversion error.
paletteRows readMapFile(const std::string &path, const colorEntry &backgroundIfNone = {});

// Writes the rows and background as a ".map" file (whole, or not at all).
void writeMapFile(const std::string &path, const paletteRows &palette);

} // namespace kaleidra
