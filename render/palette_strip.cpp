// The palette strips of the main window and of the palette editor.
#include "render/palette_strip.h"

#include <cmath>

#include "numbers/number_text.h"
#include "render/coloring.h"

namespace kaleidra {

namespace {

// Builds each strip one pixel column at a time: a colour is chosen for x and written down all
// rows, which are reached through row() because their starts are padded to 4 bytes. The preview
// strip asks a colorMapping for the colour, while the editor's strip indexes the colour table
// directly. The markers take another path: markerPlaces turns the rows' position texts into x
// values, and paletteMarkers draws a line for each, relying on places[i] belonging to rows[i].
void fillColumn(RgbImage &picture, int x, const colorEntry &c) {
  for (int y = 0; y < picture.height(); ++y) {
    std::uint8_t *p = picture.row(y) + 3 * x;
    p[0] = c.red;
    p[1] = c.green;
    p[2] = c.blue;
  }
}

} // namespace

void paintPaletteStripInto(const appliedPalette &palette, const colorSettings &settings,
                           RgbImage &strip) {
  const int width = strip.width();
  const colorMapping colors(palette, settings);
  for (int i = 0; i < width; ++i)
    fillColumn(strip, i, colors(static_cast<float>(i), static_cast<float>(width)));
}

RgbImage paletteStripPicture(const appliedPalette &palette, const colorSettings &settings,
                             int width, int height) {
  RgbImage strip(width, height);
  paintPaletteStripInto(palette, settings, strip);
  return strip;
}

RgbImage colorTableStrip(const TColorArray &table, int width, int height) {
  RgbImage strip(width, height);
  // An empty table leaves the strip black; further down, size() - 1 would wrap round to a huge
  // index.
  if (table.empty()) return strip;
  for (int x = 0; x < width; ++x) {
    // With 4 entries and width 10, x = 5 gives floor(2.0) = 2 and x = 9 gives floor(3.6) = 3.
    const auto entry = static_cast<std::size_t>(
        std::floor(static_cast<long double>(x) / width * static_cast<long double>(table.size())));
    fillColumn(strip, x, table[std::min(entry, table.size() - 1)]);
  }
  return strip;
}

std::vector<int> markerPlaces(const TGridArray &rows, std::size_t colorCount, int width) {
  std::vector<int> places;
  if (colorCount <= 1 || rows.empty()) return places;
  if (rows.size() > 1 && rows[1].positionText == singleColorsMarker) return places;
  const float p0 = static_cast<float>(textToNumber(rows.front().positionText));
  const float span = static_cast<float>(textToNumber(rows.back().positionText) - p0);
  places.push_back(0);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const float offset = static_cast<float>(textToNumber(rows[i].positionText) - p0);
    // Scaled by width - 1 so that the last row lands on the last column, fractions going right:
    // positions 0, 50 and 150 at width 101 give 0, 34 (from 33.3) and 100.
    places.push_back(
        static_cast<int>(std::ceil(static_cast<long double>(offset) / span * (width - 1))));
  }
  return places;
}

RgbImage paletteMarkers(const TGridArray &rows, const colorEntry &background,
                        std::size_t colorCount, int width, int height) {
  RgbImage markers(width, height);
  markers.fill(background.rgb);
  const std::vector<int> places = markerPlaces(rows, colorCount, width);
  for (std::size_t i = 0; i < places.size(); ++i) {
    const paletteEntry &row = rows[i];
    const std::uint32_t rgb = row.red + 256u * row.green + 65536u * row.blue;
    markers.fillRect(places[i], 0, places[i] + 1, height - 2, rgb);
  }
  return markers;
}

} // namespace kaleidra
