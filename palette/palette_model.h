// The palette model: palette rows, the colour table they expand into, the applied palette
// every drawing uses, and their text forms.
#pragma once

#include <atomic>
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

// The rows and background a palette text or ".map" file describes.
struct paletteRows {
  TGridArray rows;
  colorEntry background;
};

// The rows (sorted) and background of a palette text. A text with no rows, or a row whose
// colour or position is not valid, raises a conversion error.
paletteRows parsePaletteText(const std::string &text);

// Each row as colorText ", " positionText "|", then the background in six upper-case digits.
std::string formatPaletteText(const TGridArray &rows, const colorEntry &background);

// Stable, ascending by the numeric value of positionText. A position that is not a number
// raises a conversion error before any row moves.
void sortPaletteRows(TGridArray &rows);

// The colour table of `rows` (single colours also when the second row's position text is
// the marker). Raises a conversion error for no rows, a position that is not a number or
// beyond the single range, and for a table beyond maxColorCount. A cancel flag that is set
// while the table is built stops it with AbortSignal.
TColorArray expandPalette(const TGridArray &rows, bool singleColors,
                          const std::atomic<bool> *cancel = nullptr);

// One component of entry j on the arc from `from` (at segment start s) to `to` (at end e).
std::uint8_t blendComponent(std::uint8_t from, std::uint8_t to, float s, float e, std::int32_t j);

// A palette ready for painting: its text, rows, colour table and background. It is only
// ever replaced as a whole.
struct appliedPalette {
  std::string paletteText;
  TGridArray paletteRows;
  TColorArray colorTable;
  std::int32_t colorCount = 0; // colorTable.size(), at least 1
  colorEntry paletteBackground;
};

// Parses and expands a palette text; raises as parsePaletteText and expandPalette do (a
// cancel flag set while the table is built stops it with AbortSignal).
appliedPalette applyPaletteText(const std::string &text, const std::atomic<bool> *cancel = nullptr);

// The palette of `rows` as the editor applies it; its text is their text form.
appliedPalette applyPaletteRows(const paletteRows &rows);

// The default palette, expanded once.
const appliedPalette &defaultPalette();

} // namespace kaleidra
