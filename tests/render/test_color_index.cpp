// colorIndex at its boundaries and single-precision roundings, and the colouring settings
// it is given (read by the engine at the start of every draw).
#include <gtest/gtest.h>

#include <cfenv>

#include "engine/draw_request.h"
#include "engine/drivers.h"
#include "numbers/errors.h"
#include "render/color_index.h"
#include "render/coloring.h"
#include "render/draw_picture.h"

namespace kaleidra {
namespace {

TEST(GeneralPower, FollowsTheRealPowerRules) {
  EXPECT_EQ(generalPower(0, 0), 1);
  EXPECT_EQ(generalPower(-3, 0), 1);
  EXPECT_EQ(generalPower(0, 2.5L), 0);
  EXPECT_EQ(generalPower(1.5L, 3), 3.375L);
  EXPECT_EQ(generalPower(2, -2), 0.25L);
  EXPECT_EQ(generalPower(-2, 3), -8);
  EXPECT_NEAR(static_cast<double>(generalPower(2, 0.5L)), 1.4142135623730951, 1e-15);
}

struct IndexCase {
  std::int32_t count;
  float value, top, stretch, cycles, start;
  std::int32_t expected;
};

TEST(ColorIndex, Boundaries) {
  const IndexCase cases[] = {
      // value 0: the start position, whatever stretch and cycles are
      {1536, 0, 100, 3, 2.5f, 0.25f, 384},
      {1536, 0, 100, -2, 1, 0, 0},
      // reversed cycles start value 0 at startPosition + |cycles|
      {1000, 0, 100, 0, -0.5f, 0.25f, 750},
      // no cycles: every value takes the start position's entry
      {1000, 37, 100, 0, 0, 0.3f, 300},
      {1000, 100, 100, 1, 0, 0.3f, 300},
      // the top of the range wraps to the first entry
      {1536, 100, 100, 0, 1, 0, 0},
      // start position 1 gives the same index as 0
      {1536, 25, 100, 0, 1, 1, 384},
      {1536, 25, 100, 0, 1, 0, 384},
      // above the top simply wraps further
      {100, 150, 100, 0, 1, 0, 50},
      // two cycles run through the table twice
      {100, 30, 100, 0, 2, 0, 60},
      // reversed: the highest value gets the start colour
      {100, 100, 100, 0, -1, 0.2f, 20},
      {100, 25, 100, 0, -1, 0, 75},
      // stretch 1 squares the fraction, -1 takes its square root
      {100, 50, 100, 1, 1, 0, 25},
      {100, 25, 100, -1, 1, 0, 50},
      // 1/3 held as single is just above a third: 512, where exact arithmetic gives 511
      {1536, 1, 3, 0, 1, 0, 512},
      // a single-entry table
      {1, 77, 100, 0.5f, 3, 0.7f, 0},
  };
  for (const IndexCase &c : cases)
    EXPECT_EQ(colorIndex(c.count, c.value, c.top, c.stretch, c.cycles, c.start), c.expected)
        << c.count << " " << c.value << "/" << c.top << " stretch " << c.stretch << " cycles "
        << c.cycles << " start " << c.start;
}

TEST(ColorIndex, NegativePositionWrapsIntoTheTable) {
  // value above top with reversed cycles: fraction 1 - 1.5 = -0.5, position -0.5
  EXPECT_EQ(colorIndex(100, 150, 100, 0, -1, 0), 50);
}

TEST(ColorIndex, PositionBeyondTheIntegerRangeIsAnInvalidOperation) {
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(colorIndex(1536, 50, 100, 0, 3e38f, 0), 0);
  EXPECT_TRUE(std::fetestexcept(FE_INVALID));
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST(ColorSettings, ReadFromTheColoringTexts) {
  pictureColoring texts;
  texts.colorCycles = "2.5";
  texts.stretch = "-0.1";
  texts.startPosition = 300;
  colorSettings s = readColorSettings(texts);
  EXPECT_EQ(s.colorCycles, 2.5f);
  EXPECT_EQ(s.stretch, -0.1f);
  EXPECT_EQ(s.startPosition, 0.5f);

  texts.startPosition = 100;
  EXPECT_EQ(readColorSettings(texts).startPosition, static_cast<float>(1.0L / 6));

  texts.stretch = "abc";
  EXPECT_THROW(readColorSettings(texts), ConversionError);
  texts.stretch = "0.0";
  texts.colorCycles = "1e40";
  EXPECT_THROW(readColorSettings(texts), OverflowError);
}

TEST(ColorSettings, ADrawReadsThemBeforeThePoints) {
  drawRequest request;
  drawOutcome outcome;
  request.points = "250000";
  EXPECT_EQ(beginDrawing(request, outcome), 250000);
  for (const char *bad : {"", "-1", "12a", "1.5"}) {
    request.points = bad;
    EXPECT_THROW(beginDrawing(request, outcome), ConversionError) << bad;
  }

  pictureRequest picture;
  picture.draw.procedureIndex = procedureIndexOf("Hopalong1");
  picture.draw.points = "-1";
  picture.coloring.palette = std::make_shared<const appliedPalette>(defaultPalette());
  picture.coloring.colorCycles = "3";
  picture.coloring.stretch = "x";
  const pictureResult result = drawPicture(picture, drawContext{});
  ASSERT_TRUE(result.failure);
  EXPECT_NE(result.failureText.find("'x'"), std::string::npos) << result.failureText;
  EXPECT_EQ(result.outcome.coloring.colorCycles, 3.0f); // read before the failing text
}

} // namespace
} // namespace kaleidra
