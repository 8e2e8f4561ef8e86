// Palette texts and ".map" files: what parses formats to a text that parses to the same
// rows; a ".map" file written from them reads back the same; small tables expand.
#include <string>

#include "files/map_file.h"
#include "fuzz_support.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "palette/palette_model.h"

using namespace kaleidra;

namespace {

// The table is built only for spans that keep each input quick (a 2^24-entry table takes a
// tenth of a second); larger ones are refused or built the same way.
bool smallSpan(const TGridArray &rows) {
  try {
    long double lo = textToNumber(rows.front().positionText), hi = lo;
    for (const paletteEntry &row : rows) {
      long double p = textToNumber(row.positionText);
      lo = std::min(lo, p), hi = std::max(hi, p);
    }
    return hi - lo <= 64;
  } catch (const ConversionError &) {
    return true; // the expansion refuses it at once
  }
}

// Only a palette whose positions are numbers is ever applied, and so saved and read again.
bool applicable(const TGridArray &rows) {
  try {
    for (const paletteEntry &row : rows) (void)textToNumber(row.positionText);
    return true;
  } catch (const ConversionError &) {
    return false;
  }
}

void roundTrips(const paletteRows &parsed) {
  if (!applicable(parsed.rows)) return;
  const std::string text = formatPaletteText(parsed.rows, parsed.background);
  const paletteRows again = parsePaletteText(text);
  fuzz::require(formatPaletteText(again.rows, again.background) == text,
                "a formatted palette parses to the same rows", text);
  if (smallSpan(parsed.rows)) {
    try {
      (void)expandPalette(parsed.rows, false);
      (void)expandPalette(parsed.rows, true);
    } catch (const ConversionError &) {
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string bytes = fuzz::inputText(data, size);
  try {
    roundTrips(parsePaletteText(bytes));
  } catch (const ConversionError &) {
  }
  try {
    const paletteRows fromFile = readMapFile(fuzz::scratchFile("in.map", bytes));
    roundTrips(fromFile);
    const std::string out = fuzz::scratchFile("out.map", "");
    writeMapFile(out, fromFile);
    const paletteRows back = readMapFile(out);
    fuzz::require(formatPaletteText(back.rows, back.background) ==
                      formatPaletteText(fromFile.rows, fromFile.background),
                  "a written .map file reads back the same rows");
  } catch (const ConversionError &) {
  }
  return 0;
}
