// The palette model: palette rows, the colour table they expand into, the applied palette
// every drawing uses, the working palette the editor changes, and their text forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kaleidra {

// One colour-table entry; rgb is red + 256 * green + 65536 * blue, the same colour packed.
struct colorEntry {
  std::uint8_t red = 0, green = 0, blue = 0;
  std::uint32_t rgb = 0;
};
using TColorArray = std::vector<colorEntry>;

// The entry of a packed colour value (red in the low byte).
colorEntry colorFromRgb(std::uint32_t rgb);
colorEntry colorFromComponents(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// One palette row. number is its 1-based number when read and travels with it when rows
// are sorted; colorText and positionText are kept exactly as read or typed.
struct paletteEntry {
  std::int32_t number = 0;
  std::string colorText;
  std::string positionText;
  std::uint8_t red = 0, green = 0, blue = 0;
};
using TGridArray = std::vector<paletteEntry>;

inline constexpr char defaultPaletteText[] =
    "FF0000, 0|FFFF00, 1|00FF00, 2|00FFFF, 3|0000FF, 4|FF00FF, 5|FF0000, 6|000000";
// A second row at exactly this position text switches the expansion to single colours.
inline constexpr char singleColorsMarker[] = "0.0039";
inline constexpr long double singleColorsStep = 0.0039L;
// More entries than this (a span of 65536 position units) is refused as a mistake.
inline constexpr std::int32_t maxColorCount = 1 << 24;

// The applied palette. It starts as the default palette, already expanded, and is only
// ever replaced as a whole (applyPaletteText, applyWorkingPalette).
extern std::string paletteText;
extern TGridArray paletteRows;
extern TColorArray colorTable;
extern std::int32_t colorCount; // always colorTable.size(), at least 1
extern colorEntry paletteBackground;

// The working palette: every parse, read, sort and expansion works here.
extern TGridArray editRows;
extern TColorArray editColorTable;
extern std::int32_t editColorCount;
extern colorEntry editBackground;

// Replaces editRows (sorted) and editBackground from a palette text. A text with no rows,
// a row whose colour or position is not valid: a conversion error, and the working palette
// is left as it was.
void parsePaletteText(const std::string &text);

// Each row as colorText ", " positionText "|", then the background in six upper-case digits.
std::string formatPaletteText(const TGridArray &rows, const colorEntry &background);

// Stable, ascending by the numeric value of positionText. A position that is not a number
// raises a conversion error before any row moves.
void sortPaletteRows(TGridArray &rows);

// Replaces editColorTable and editColorCount from editRows (single colours also when the
// second row's position text is the marker). Raises a conversion error for a position that
// is not a number or beyond the single range, and for a table beyond maxColorCount; the
// table is then left as it was.
void expandPalette(bool singleColors);

// One component of entry j on the arc from `from` (at segment start s) to `to` (at end e).
std::uint8_t blendComponent(std::uint8_t from, std::uint8_t to, float s, float e, std::int32_t j);

// Parses paletteText, expands it and makes the result the applied palette. On failure the
// applied palette, the working palette and paletteText stay as they were before the call
// (paletteText goes back to the text last applied) and the error is raised.
void applyPaletteText();

// The editor's apply: the working palette becomes the applied palette, and paletteText
// its text form.
void applyWorkingPalette();

// Replaces editRows (sorted) and editBackground from a ".map" file. A file that cannot be
// read raises a file error; one without rows or with a malformed row a conversion error;
// either way the working palette stays as it was.
void readMapFile(const std::string &path);

// Writes editRows and editBackground as a ".map" file (whole, or not at all).
void writeMapFile(const std::string &path);

} // namespace kaleidra
