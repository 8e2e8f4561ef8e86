// Expansion of palette rows into the colour table, 256 entries per unit of position, each
// pair of neighbouring rows blended along a circular arc.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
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

// Round half to even, as nearbyint in the default rounding mode, for 0 <= x < 2^62: adding
// 1.5 * 2^63 leaves no fraction bits in the extended format, and the integer is then the low
// part of the 64-bit mantissa. Far cheaper than nearbyint (which saves and restores the
// floating-point environment) or a conversion to int (which switches the rounding mode).
int roundEvenSmall(long double x) {
  static_assert(std::numeric_limits<long double>::digits == 64, "x87 extended format");
  constexpr long double shift = 0x1.8p63L;
  long double shifted = x + shift;
  std::uint64_t mantissa;
  std::memcpy(&mantissa, &shifted, sizeof mantissa);
  return static_cast<int>(mantissa - 0xC000000000000000ull);
}

// blendComponent's arithmetic for the three components of one segment, its constants
// computed once and the division and each direction's arc shared by the components. Every
// step (division by a positive span, rounding to single, the arc, scaling, rounding to an
// integer) is monotone in the entry, so each component is a step function of the entry:
// where two entries have the same colour, every entry between them has it too.
class segmentArc {
public:
  segmentArc(const paletteEntry &a, const paletteEntry &b, float s, float e)
      : startIndex_(tableIndex(s)), span_(static_cast<long double>(e) - s) {
    const std::uint8_t from[] = {a.red, a.green, a.blue}, to[] = {b.red, b.green, b.blue};
    for (int c = 0; c < 3; ++c) {
      component &k = components_[c];
      k.direction = from[c] == to[c] ? constant : from[c] < to[c] ? rising : falling;
      k.lo = std::min(from[c], to[c]);
      k.spreadOver256 = std::abs(to[c] - from[c]) / 256.0L;
      uses_[k.direction] = true;
    }
  }

  // The colour of entry j, packed as colorEntry::rgb is.
  std::uint32_t at(std::int64_t j) const {
    float t = static_cast<float>(static_cast<long double>(j - startIndex_) / span_);
    float w[3] = {0, 0, 0};
    for (int d : {rising, falling}) {
      if (!uses_[d]) continue;
      long double x = t / 256.0L + (d == rising ? -2 : 1);
      w[d] = static_cast<float>(256.0L * (std::sqrt(5.0L - x * x) - 1));
    }
    std::uint32_t rgb = 0;
    for (int c = 2; c >= 0; --c) {
      const component &k = components_[c];
      int value =
          k.direction == constant ? k.lo : roundEvenSmall(k.lo + k.spreadOver256 * w[k.direction]);
      rgb = rgb << 8 | static_cast<std::uint32_t>(value);
    }
    return rgb;
  }

private:
  enum { constant, rising, falling };
  struct component {
    int direction;
    std::uint8_t lo;
    long double spreadOver256;
  };
  std::int64_t startIndex_; // tableIndex(s)
  long double span_;        // e - s
  component components_[3];
  bool uses_[3] = {false, false, false};
};

// Fills the entries first ... last of a segment by halving: a stretch whose ends have the same
// colour is that colour throughout, so a long segment costs a few evaluations per colour
// step instead of one per entry.
class segmentFill {
public:
  segmentFill(const segmentArc &arc, colorEntry *table, const std::atomic<bool> *cancel)
      : arc_(arc), table_(table), cancel_(cancel) {}

  void run(std::int64_t first, std::int64_t last) {
    std::uint32_t colorFirst = evaluate(first);
    fill(first, last, colorFirst, last == first ? colorFirst : evaluate(last));
  }

private:
  std::uint32_t evaluate(std::int64_t j) {
    // A palette of many short segments still evaluates most entries: stop when asked.
    if (cancel_ && ++evaluations_ % 4096 == 0 && cancel_->load(std::memory_order_relaxed))
      throw AbortSignal();
    return arc_.at(j);
  }
  // Entries first ... last, the colours at both ends known.
  void fill(std::int64_t first, std::int64_t last, std::uint32_t colorFirst,
            std::uint32_t colorLast) {
    while (colorFirst != colorLast && last - first > 1) {
      std::int64_t mid = first + (last - first) / 2;
      std::uint32_t colorMid = evaluate(mid);
      fill(first, mid, colorFirst, colorMid);
      first = mid, colorFirst = colorMid;
    }
    std::fill(table_ + first, table_ + last, colorFromRgb(colorFirst));
    table_[last] = colorFromRgb(colorLast);
  }

  const segmentArc &arc_;
  colorEntry *table_;
  const std::atomic<bool> *cancel_;
  std::uint64_t evaluations_ = 0;
};

} // namespace

std::uint8_t blendComponent(std::uint8_t from, std::uint8_t to, float s, float e, std::int32_t j) {
  if (from == to) return from;
  float t = static_cast<float>((j - tableIndex(s)) / (static_cast<long double>(e) - s));
  long double x = t / 256.0L + (from < to ? -2 : 1);
  float w = static_cast<float>(256.0L * (std::sqrt(5.0L - x * x) - 1));
  long double lo = std::min(from, to), spread = std::abs(to - from);
  return static_cast<std::uint8_t>(roundEven(lo + spread / 256.0L * w));
}

TColorArray expandPalette(const TGridArray &rows, bool singleColors,
                          const std::atomic<bool> *cancel) {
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
      if (first >= last) continue;
      // Entry by entry this is blendComponent for each component, as the tests check.
      const segmentArc arc(a, b, s, e);
      segmentFill(arc, table.data(), cancel).run(first, last - 1);
      if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
    }
  }
  return table;
}

} // namespace kaleidra
