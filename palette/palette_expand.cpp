// Expansion of palette rows into the colour table, 256 entries per unit of position, each
// pair of neighbouring rows blended along a circular arc.
#include <algorithm>
#include <cmath>
#include <vector>

#include "numbers/errors.h"
#include "numbers/fp_flags.h"
#include "numbers/number_text.h"
#include "palette/palette_model.h"

namespace kaleidra {

namespace {

std::int64_t roundEven(long double x) { return static_cast<std::int64_t>(std::nearbyint(x)); }

// Round(256 * s) for a segment bound held as single; beyond maxColorCount it is clamped,
// which only matters for tables that are refused anyway.
std::int64_t tableIndex(float s) {
  long double x = 256.0L * s;
  if (x > maxColorCount) return static_cast<std::int64_t>(maxColorCount) + 1;
  if (x < -static_cast<long double>(maxColorCount))
    return -static_cast<std::int64_t>(maxColorCount) - 1;
  return roundEven(x);
}

} // namespace

std::uint8_t blendComponent(std::uint8_t from, std::uint8_t to, float s, float e, std::int32_t j) {
  if (from == to) return from;
  float t = static_cast<float>((j - tableIndex(s)) / (static_cast<long double>(e) - s));
  long double x = t / 256.0L + (from < to ? -2 : 1);
  float w = static_cast<float>(256.0L * (std::sqrt(5.0L - x * x) - 1));
  long double lo = std::min(from, to), spread = std::abs(to - from);
  return static_cast<std::uint8_t>(roundEven(lo + spread / 256.0L * w));
}

TColorArray expandPalette(const TGridArray &rows, bool singleColors) {
  if (rows.empty()) throw ConversionError("the palette has no colour rows");
  if (rows.size() > 1 && rows[1].positionText == singleColorsMarker) singleColors = true;

  // The positions, with the temporary row that gives the last row an entry of its own in
  // single-colours mode (it borrows the last row's colours).
  std::vector<long double> positions;
  positions.reserve(rows.size() + 1);
  for (const paletteEntry &row : rows) positions.push_back(textToNumber(row.positionText));
  std::size_t rowCount = rows.size();
  if (singleColors) {
    positions.push_back(positions.back() + singleColorsStep);
    ++rowCount;
  }
  auto rowAt = [&](std::size_t i) -> const paletteEntry & {
    return rows[std::min(i, rows.size() - 1)];
  };

  // A position single precision cannot hold would overflow when rounded; its flag must
  // not reach a draw that runs later.
  float p0, span;
  {
    FpFlagsGuard keepFlags;
    p0 = static_cast<float>(positions.front());
    span = static_cast<float>(positions.back() - p0);
  }
  if (!std::isfinite(p0) || !std::isfinite(span))
    throw ConversionError("the palette positions lie beyond the single-precision range");
  long double entries = std::max(1.0L, std::nearbyint(256.0L * span));
  if (entries > maxColorCount)
    throw ConversionError("the palette spans too many colours (" + formatNumber("0,", entries) +
                          ")");
  auto count = static_cast<std::int32_t>(entries);

  TColorArray table(static_cast<std::size_t>(count));
  if (count == 1) {
    const paletteEntry &first = rows.front();
    table[0] = colorFromComponents(first.red, first.green, first.blue);
  } else {
    for (std::size_t i = 0; i + 1 < rowCount; ++i) {
      float s = static_cast<float>(positions[i] - p0);
      float e = static_cast<float>(positions[i + 1] - p0);
      const paletteEntry &a = rowAt(i), &b = rowAt(i + 1);
      // Very large positions lose digits in single precision, which can push a segment
      // bound outside the table; only indexes inside it are written.
      std::int64_t first = std::max<std::int64_t>(tableIndex(s), 0);
      std::int64_t last = std::min<std::int64_t>(tableIndex(e), count);
      for (std::int64_t j = first; j < last; ++j) {
        auto k = static_cast<std::int32_t>(j);
        table[static_cast<std::size_t>(j)] = colorFromComponents(
            blendComponent(a.red, b.red, s, e, k), blendComponent(a.green, b.green, s, e, k),
            blendComponent(a.blue, b.blue, s, e, k));
      }
    }
  }
  return table;
}

} // namespace kaleidra
