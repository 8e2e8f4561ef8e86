// Palette rows, the palette text, the expansion into the colour table and the applied palette.
#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <cmath>
#include <tuple>
#include <vector>

#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "palette/palette_model.h"
#include "palette/shipped_palettes.h"

namespace kaleidra {
namespace {

using rgb3 = std::tuple<int, int, int>;
rgb3 components(const colorEntry &c) { return {c.red, c.green, c.blue}; }

// The colour table of a palette text.
TColorArray expandText(const std::string &text, bool single = false) {
  return expandPalette(parsePaletteText(text).rows, single);
}

TEST(DefaultPalette, IsExpandedOnce) {
  const appliedPalette &p = defaultPalette();
  EXPECT_EQ(&p, &defaultPalette());
  EXPECT_EQ(p.paletteText, defaultPaletteText);
  ASSERT_EQ(p.colorCount, 1536);
  ASSERT_EQ(p.colorTable.size(), 1536u);
  EXPECT_EQ(p.paletteRows.size(), 7u);
  EXPECT_EQ(components(p.paletteBackground), rgb3(0, 0, 0));
  const std::pair<int, rgb3> expected[] = {
      {0, {255, 0, 0}},     {64, {255, 100, 0}},  {128, {255, 168, 0}},
      {256, {255, 255, 0}}, {384, {168, 255, 0}}, {1535, {255, 0, 2}},
  };
  for (const auto &[index, color] : expected) {
    EXPECT_EQ(components(p.colorTable[index]), color) << index;
    const colorEntry &c = p.colorTable[index];
    EXPECT_EQ(c.rgb, c.red + 256u * c.green + 65536u * c.blue);
  }
}

TEST(BlendComponent, ArcsBothWays) {
  const int entries[] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
  const int rising[] = {0, 56, 100, 137, 168, 195, 218, 238, 255};
  const int falling[] = {255, 238, 218, 195, 168, 137, 100, 56, 2};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(blendComponent(0, 255, 0, 1, entries[i]), rising[i]) << entries[i];
    EXPECT_EQ(blendComponent(255, 0, 0, 1, entries[i]), falling[i]) << entries[i];
  }
  EXPECT_EQ(blendComponent(77, 77, 0, 1, 100), 77);
  // a segment starting later in the table measures from its own first entry
  EXPECT_EQ(blendComponent(0, 255, 2, 3, 512 + 128), 168);
}

TEST(ExpandPalette, TableSizes) {
  const std::pair<const char *, int> cases[] = {
      {"FF0000, 2|0000FF, 3|000000", 256},           // only differences of position count
      {"FF0000, 0|00FF00, 1|0000FF, 1|000000", 256}, // equal neighbours add nothing
      {"FF0000, 1.5|000000", 1},                     // a single row
      {"FF0000, 4|00FF00, 4|000000", 1},             // all rows at one position
      {"FF0000, 0|00FF00, 0.0019|000000", 1},        // a span below 1/512
      {"FF0000, -1|00FF00, 0.5|000000", 384},        // negative positions are fine
  };
  for (const auto &[text, count] : cases)
    EXPECT_EQ(expandText(text).size(), static_cast<std::size_t>(count)) << text;
}

TEST(ExpandPalette, OneEntryTakesTheFirstRowsColour) {
  const TColorArray table = expandText("102030, 4|405060, 4|000000");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(components(table[0]), rgb3(0x10, 0x20, 0x30));
  EXPECT_EQ(table[0].rgb, 0x302010u);
}

TEST(ExpandPalette, LaterRowOfEqualPositionsStartsTheNextSegment) {
  const TColorArray table = expandText("FF0000, 0|00FF00, 1|0000FF, 1|FFFFFF, 2|000000");
  ASSERT_EQ(table.size(), 512u);
  EXPECT_EQ(components(table[0]), rgb3(255, 0, 0));
  EXPECT_EQ(components(table[256]), rgb3(0, 0, 255));
}

TEST(ExpandPalette, SingleColoursGiveEachRowOneEntry) {
  const paletteRows parsed =
      parsePaletteText("FF0000, 0|00FF00, 0.0039|0000FF, 0.0078|FFFFFF, 0.0117|000000");
  for (bool single : {false, true}) { // the marker switches the mode on by itself
    const TColorArray table = expandPalette(parsed.rows, single);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(components(table[0]), rgb3(255, 0, 0));
    EXPECT_EQ(components(table[1]), rgb3(0, 255, 0));
    EXPECT_EQ(components(table[2]), rgb3(0, 0, 255));
    EXPECT_EQ(components(table[3]), rgb3(255, 255, 255));
  }
  // Without the marker the mode must be asked for; the last row still gets its own entry.
  const TGridArray rows = parsePaletteText("FF0000, 0|00FF00, 0.004|000000").rows;
  EXPECT_EQ(expandPalette(rows, false).size(), 1u);
  const TColorArray single = expandPalette(rows, true);
  ASSERT_EQ(single.size(), 2u);
  EXPECT_EQ(components(single[1]), rgb3(0, 255, 0));
}

TEST(ExpandPalette, RefusesHugeSpansWithoutLeavingFlags) {
  const char *bad[] = {
      "FF0000, 0|00FF00, 1e9|000000",
      // positions single precision cannot hold, whatever span they leave
      "FF0000, 1e39|00FF00, 2e39|000000",
      "FF0000, -1e39|00FF00, -1e39|000000",
      "FF0000, 1e39|000000",
  };
  for (const char *text : bad) {
    const TGridArray rows = parsePaletteText(text).rows;
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_THROW(expandPalette(rows, false), ConversionError) << text;
    EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW)) << text; // nothing left for a later draw
  }
  EXPECT_THROW(expandPalette({}, false), ConversionError);
}

TEST(ExpandPalette, LargePositionsStayInsideTheTable) {
  // 16777219 rounds up to 16777220 in single precision: the first segment would start
  // 256 entries before the table.
  EXPECT_EQ(expandText("FF0000, 16777219|00FF00, 16777300|000000").size(), 256u * 80);
}

TEST(PaletteText, ParsesBlanksCaseAndOrder) {
  const paletteRows p = parsePaletteText("  00ff00 ,  1 |FF0000,0|  0000FF, 1|A0B0C0");
  ASSERT_EQ(p.rows.size(), 3u);
  // sorted by position; equal positions keep their order; numbers travel with the rows
  EXPECT_EQ(p.rows[0].number, 2);
  EXPECT_EQ(p.rows[0].colorText, "FF0000");
  EXPECT_EQ(p.rows[0].positionText, "0");
  EXPECT_EQ(p.rows[1].number, 1);
  EXPECT_EQ(p.rows[1].colorText, "00ff00");
  EXPECT_EQ(p.rows[1].positionText, "1");
  EXPECT_EQ(p.rows[1].green, 255);
  EXPECT_EQ(p.rows[2].number, 3);
  EXPECT_EQ(components(p.background), rgb3(0xA0, 0xB0, 0xC0));
  EXPECT_EQ(formatPaletteText(p.rows, p.background), "FF0000, 0|00ff00, 1|0000FF, 1|A0B0C0");
}

TEST(PaletteText, LowerCaseReadsTheSameAndIsWrittenAsHeld) {
  const TColorArray upper = expandText("FF0000, 0|0000FF, 1|000000");
  const TColorArray lower = expandText("ff0000, 0|0000ff, 1|00ff00");
  ASSERT_EQ(lower.size(), upper.size());
  for (std::size_t i = 0; i < upper.size(); ++i) EXPECT_EQ(lower[i].rgb, upper[i].rgb);
  const paletteRows p = parsePaletteText("ff0000, 0|0000ff, 1|00ff00");
  EXPECT_EQ(formatPaletteText(p.rows, p.background), "ff0000, 0|0000ff, 1|00FF00");
}

TEST(PaletteText, RoundTripsTheDefault) {
  const paletteRows p = parsePaletteText(defaultPaletteText);
  EXPECT_EQ(formatPaletteText(p.rows, p.background), defaultPaletteText);
}

TEST(PaletteText, BackgroundMustBeExactlySixCharacters) {
  for (const char *text : {"FF0000, 0| FFFFFF", "FF0000, 0|FFFFFF ", "FF0000, 0|", "FF0000, 0|FFF"})
    EXPECT_EQ(parsePaletteText(text).background.rgb, 0u) << text;
}

TEST(PaletteText, Rejections) {
  const char *bad[] = {
      "",                           // no rows
      "FF0000",                     // no bar: no rows either
      "GG0000, 0|000000",           // not hexadecimal
      "FFF, 0|000000",              // too short
      "FF0000, 0|00FF00, x|000000", // position not a number
      "FF0000, 0|00FF00 1|000000",  // a row without a position
      "FF0000, 0|00FF00, 1|GGGGGG", // a six-character background that is no colour
  };
  for (const char *text : bad) EXPECT_THROW(parsePaletteText(text), ConversionError) << text;
}

TEST(SortPaletteRows, StableAndAtomic) {
  TGridArray rows = {{1, "A", "2", 0, 0, 0},
                     {2, "B", "1.5", 0, 0, 0},
                     {3, "C", "2", 0, 0, 0},
                     {4, "D", "-1", 0, 0, 0}};
  sortPaletteRows(rows);
  std::string order;
  for (const auto &r : rows) order += r.colorText;
  EXPECT_EQ(order, "DBAC");

  TGridArray bad = {{1, "A", "2", 0, 0, 0}, {2, "B", "1", 0, 0, 0}, {3, "C", "?", 0, 0, 0}};
  EXPECT_THROW(sortPaletteRows(bad), ConversionError);
  EXPECT_EQ(bad[0].colorText, "A"); // nothing moved
  // one row is never compared
  TGridArray single = {{1, "A", "?", 0, 0, 0}};
  EXPECT_NO_THROW(sortPaletteRows(single));
}

TEST(AppliedPalette, FromATextKeepsTheTextAsGiven) {
  const appliedPalette p = applyPaletteText("0000FF, 1|FF0000, 0|00ff00");
  EXPECT_EQ(p.paletteText, "0000FF, 1|FF0000, 0|00ff00");
  EXPECT_EQ(p.colorCount, 256);
  EXPECT_EQ(p.colorTable.size(), 256u);
  ASSERT_EQ(p.paletteRows.size(), 2u);
  EXPECT_EQ(p.paletteRows[0].colorText, "FF0000"); // sorted
  EXPECT_EQ(components(p.paletteBackground), rgb3(0, 255, 0));
  EXPECT_EQ(components(p.colorTable[0]), rgb3(255, 0, 0));
  for (const char *bad : {"no rows", "FF0000, 0|00FF00, oops|000000", "FF0000, 0|00FF00, 1e12|0"})
    EXPECT_THROW(applyPaletteText(bad), ConversionError) << bad;
}

TEST(AppliedPalette, FromRowsFormatsTheText) {
  paletteRows rows = parsePaletteText("abcdef, 0|123456, 0.5|ffffff");
  rows.background = colorFromComponents(0x12, 0xab, 0x00); // red is the first pair
  const appliedPalette p = applyPaletteRows(rows);
  EXPECT_EQ(p.colorCount, 128);
  EXPECT_EQ(p.paletteText, "abcdef, 0|123456, 0.5|12AB00");
  EXPECT_EQ(p.paletteBackground.rgb, 0x00AB12u);
  // the marker is still found, as in every expansion
  EXPECT_EQ(
      applyPaletteRows(parsePaletteText("FF0000, 0|00FF00, 0.0039|0000FF, 0.0078|0")).colorCount,
      3);
  EXPECT_THROW(applyPaletteRows(paletteRows{}), ConversionError);
}

} // namespace
TEST(ExpandPalette, EveryEntryIsTheBlendOfItsSegment) {
  // Long segments with few colour steps, short ones with many, negative and fractional
  // positions, equal neighbours, and the largest table.
  const char *texts[] = {
      "FF8000, 0|0080FF, 1024|000000",
      "FF00FF, 0|00FF00, 0.02|FF00FF, 0.9|00FF00, 300.5|0A0B0C, 301|0A0B0C, 700|000000",
      "123456, -7.125|654321, -3.0001|ABCDEF, 3.3|FEDCBA, 12|000000",
      "00FF00, 0.001|FF00FF, 0.0059|80FF01, 1|000000",
      "FF0000, 16777219|00FF00, 16777300|000000",
  };
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    const TGridArray rows = parsePaletteText(text).rows;
    const TColorArray table = expandPalette(rows, false);
    // Segment bounds as the table holds them: single, relative to the first (single) one.
    const float first = static_cast<float>(textToNumber(rows.front().positionText));
    std::vector<float> starts;
    for (const paletteEntry &row : rows)
      starts.push_back(static_cast<float>(textToNumber(row.positionText) - first));
    std::size_t mismatches = 0, row = 0;
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(table.size()); ++j) {
      while (row + 2 < rows.size() && j >= std::nearbyint(256.0L * starts[row + 1])) ++row;
      const paletteEntry &a = rows[row], &b = rows[row + 1];
      const float s = starts[row], e = starts[row + 1];
      const colorEntry want = colorFromComponents(blendComponent(a.red, b.red, s, e, j),
                                                  blendComponent(a.green, b.green, s, e, j),
                                                  blendComponent(a.blue, b.blue, s, e, j));
      mismatches += table[j].rgb != want.rgb || components(table[j]) != components(want);
    }
    EXPECT_EQ(mismatches, 0u);
  }
}

TEST(ExpandPalette, ACancelStopsTheBuild) {
  const TGridArray rows = parsePaletteText("FF8000, 0|0080FF, 65536|000000").rows;
  std::atomic<bool> cancel{true};
  EXPECT_THROW(expandPalette(rows, false, &cancel), AbortSignal);
  cancel = false;
  EXPECT_EQ(expandPalette(rows, false, &cancel).size(), std::size_t{1} << 24);
}

// The palettes built in are the shipped files, each a palette the program applies.
TEST(ShippedPalettes, EveryShippedFileIsBuiltInAndApplies) {
  ASSERT_EQ(shippedPalettes().size(), 12u);
  for (const shippedPalette &p : shippedPalettes()) {
    SCOPED_TRACE(p.name);
    const appliedPalette applied = applyPaletteText(p.text);
    EXPECT_GE(applied.paletteRows.size(), 2u);
    EXPECT_EQ(std::string(p.text).find('\r'), std::string::npos);
  }
  EXPECT_STREQ(shippedPalettes()[3].name, "fire");
  EXPECT_EQ(applyPaletteText(shippedPalettes()[3].text).paletteText.substr(0, 10), "000000, 0|");
}

} // namespace kaleidra
