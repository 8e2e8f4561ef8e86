// The palette strips: the main window's mapping preview and the editor's table strip with
// its markers.
#include <gtest/gtest.h>

#include "render/palette_strip.h"

using namespace kaleidra;

TEST(PaletteStrip, ColumnsFollowColorIndexOverTheStripWidth) {
  const appliedPalette &p = defaultPalette();
  colorSettings settings; // one cycle, start 0, stretch 0
  const RgbImage strip = paletteStripPicture(p, settings, 256, 12);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(strip.pixel(i, 11), p.colorTable[6u * i].rgb) << i;
  settings.colorCycles = -1; // backwards: column 0 at the table's top wraps to entry 0
  const RgbImage back = paletteStripPicture(p, settings, 256, 12);
  EXPECT_EQ(back.pixel(0, 0), p.colorTable[0].rgb);
  EXPECT_EQ(back.pixel(1, 0), p.colorTable[1530].rgb);
}

TEST(PaletteStrip, TheEditorStripShowsTheWholeTable) {
  const appliedPalette &p = defaultPalette();
  const RgbImage strip = colorTableStrip(p.colorTable, 400, 12);
  for (int x : {0, 1, 200, 399})
    EXPECT_EQ(strip.pixel(x, 0), p.colorTable[x * 1536u / 400].rgb) << x;
}

TEST(PaletteStrip, MarkersSitAtEachRowsPlace) {
  const appliedPalette &p = defaultPalette();
  const std::vector<int> places = markerPlaces(p.paletteRows, 1536, 400);
  EXPECT_EQ(places, (std::vector<int>{0, 67, 133, 200, 266, 333, 399}));
  const RgbImage markers = paletteMarkers(p.paletteRows, p.paletteBackground, 1536, 400, 12);
  EXPECT_EQ(markers.pixel(67, 0), 0x00FFFFu); // yellow, packed
  EXPECT_EQ(markers.pixel(67, 9), 0x00FFFFu);
  EXPECT_EQ(markers.pixel(67, 10), 0u); // the last two rows stay background
  EXPECT_EQ(markers.pixel(66, 0), 0u);
}

TEST(PaletteStrip, SingleColoursAndOneEntryHaveNoMarkers) {
  const appliedPalette single = applyPaletteText("FF0000, 0|00FF00, 0.0039|0000FF, 0.0078|000000");
  EXPECT_TRUE(markerPlaces(single.paletteRows, single.colorTable.size(), 400).empty());
  const appliedPalette one = applyPaletteText("FF0000, 0|000000");
  EXPECT_TRUE(markerPlaces(one.paletteRows, 1, 400).empty());
}
