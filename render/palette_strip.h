// The palette strips: the main window's strip that previews how the colouring controls map
// values onto the applied palette, and the palette editor's strip of the whole
// colour table with its tick for every row. Pure functions: a palette and
// settings in, a picture out.
#pragma once

#include "engine/draw_request.h"
#include "palette/palette_model.h"
#include "render/rgb_image.h"

namespace kaleidra {

// paintPaletteStrip's picture: column i takes the entry colorIndex(colorCount, i, width,
// stretch, cycles, start) gives. `settings` as readColorSettings gives them.
RgbImage paletteStripPicture(const appliedPalette &palette, const colorSettings &settings,
                             int width, int height);

// Paints into `strip` (at its own size) without allocating when the size stays.
void paintPaletteStripInto(const appliedPalette &palette, const colorSettings &settings,
                           RgbImage &strip);

// The editor's drawColorStrip: column x shows entry Floor(x / width * count).
RgbImage colorTableStrip(const TColorArray &table, int width, int height);

// The editor's drawMarkers: the background, and unless the table has one entry or the rows
// expand as single colours, a line in each row's colour from y = 0 to height - 3 at the
// row's place along the strip. Raises a conversion error for a position that is no number.
RgbImage paletteMarkers(const TGridArray &rows, const colorEntry &background,
                        std::size_t colorCount, int width, int height);

// The x of each row's marker (empty without markers), as paletteMarkers draws them.
std::vector<int> markerPlaces(const TGridArray &rows, std::size_t colorCount, int width);

} // namespace kaleidra
