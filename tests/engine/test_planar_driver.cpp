// The planar driver: orbits of the real formulas against a plain reference, framing,
// edges, rotation, conversion errors, each fault kind and the buffer a fault leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "planar_reference.h"
#include "planar_test_support.h"

namespace kaleidra::test {
namespace {

class PlanarDriver : public DriverTest {
protected:
  // The reference run of the selected row with the current draw inputs.
  planarReference reference(std::uint8_t index) const {
    planarReference r;
    const auto &p = currentInputs.params;
    r.step = procedureTable[index].step;
    r.x0 = textToNumber(p[0]);
    r.y0 = textToNumber(p[1]);
    r.a = textToNumber(p[2]);
    r.b = textToNumber(p[3]);
    r.c = textToNumber(p[4]);
    r.d = index == 2 ? textToNumber(p[5]) : 0;
    r.theta = currentInputs.doNotRotate ? 0.0f : procedureTable[index].rotation;
    r.n = static_cast<std::uint32_t>(textToInteger(currentInputs.points));
    return r;
  }

  // A scripted orbit from (0.25, 0.25) through `points`, at a fixed geometry.
  void scripted(std::vector<std::pair<long double, long double>> points, float scale,
                bool rotate = false) {
    selectWithStep(scriptedStep);
    script = {{0.25L, 0.25L}};
    script.insert(script.end(), points.begin(), points.end());
    currentInputs.params[0] = currentInputs.params[1] = "0.25";
    currentInputs.points = std::to_string(points.size());
    currentInputs.doNotRotate = !rotate;
    autoResize = autoCenter = false;
    imageScale = scale;
    xOffset = yOffset = 0;
  }

  // The written cells as (row, column, value).
  static std::vector<std::tuple<int, int, float>> written() {
    std::vector<std::tuple<int, int, float>> cells;
    for (std::size_t r = 0; r < valueGrid.rows(); ++r)
      for (std::size_t c = 0; c < valueGrid.columns(); ++c)
        if (valueGrid[r][c] != 0) cells.emplace_back(int(r), int(c), valueGrid[r][c]);
    return cells;
  }
  using cells = std::vector<std::tuple<int, int, float>>;
};

struct rowCase {
  std::uint8_t index;
  bool rotate;
};

class PlanarDefaults : public PlanarDriver, public ::testing::WithParamInterface<rowCase> {};

TEST_P(PlanarDefaults, MatchesTheReference) {
  select(GetParam().index);
  currentInputs.doNotRotate = !GetParam().rotate;
  const auto expected = reference(GetParam().index).run();
  ASSERT_EQ(expected.fault, outcome::none);
  ASSERT_GT(expected.written, 0);

  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(valueGrid.rows(), 40u);
  EXPECT_EQ(valueGrid.columns(), 40u);
  EXPECT_EQ(imageScale, expected.scale);
  EXPECT_EQ(xOffset, expected.xOffset);
  EXPECT_EQ(yOffset, expected.yOffset);
  EXPECT_EQ(maxValue, float(textToInteger(currentInputs.points)));
  EXPECT_EQ(gridCells(), expected.cells);
}

INSTANTIATE_TEST_SUITE_P(AllRows, PlanarDefaults,
                         ::testing::Values(rowCase{1, true}, rowCase{2, true}, rowCase{3, true},
                                           rowCase{4, true}, rowCase{5, true}, rowCase{1, false},
                                           rowCase{2, false}, rowCase{3, false}, rowCase{4, false},
                                           rowCase{5, false}));

TEST_F(PlanarDriver, TwoDrawsGiveTheSameBuffer) {
  select(2);
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  const auto first = gridCells();
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(gridCells(), first);
}

TEST_F(PlanarDriver, NoPointsDrawsAnEmptyImage) {
  select(2);
  currentInputs.points = "0";
  imageScale = 5;
  xOffset = yOffset = 3;
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
  EXPECT_EQ(imageScale, 1.0f);
  EXPECT_EQ(xOffset, 0.0f);
  EXPECT_EQ(yOffset, 0.0f);
  EXPECT_EQ(maxValue, 0.0f);
  EXPECT_TRUE(progress.labels.empty());
}

TEST_F(PlanarDriver, AnOrbitOnOnePointIsFramedWithTheOrigin) {
  scripted({{3, 4}, {3, 4}, {3, 4}}, 0);
  autoResize = autoCenter = true;
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  // Extents 0 ... 3 and 0 ... 4: scale 0.9 * 40 / 4, centre (1.5, 2).
  EXPECT_EQ(imageScale, 9.0f);
  EXPECT_EQ(xOffset, 1.5f);
  EXPECT_EQ(yOffset, 2.0f);
  EXPECT_EQ(written(), (cells{{2, 33, 3.0f}}));
}

TEST_F(PlanarDriver, AnOrbitAtTheOriginKeepsScaleOne) {
  scripted({{0, 0}, {0, 0}}, 0, true);
  autoResize = true;
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(imageScale, 1.0f);
  EXPECT_EQ(xOffset, 0.0f);
  EXPECT_EQ(yOffset, 0.0f);
  EXPECT_EQ(written(), (cells{{20, 20, 2.0f}}));
}

TEST_F(PlanarDriver, AutoCenterAloneKeepsTheScale) {
  scripted({{3, 4}}, 2);
  autoCenter = true;
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(imageScale, 2.0f);
  EXPECT_EQ(xOffset, 1.5f);
  EXPECT_EQ(yOffset, 2.0f);
  EXPECT_EQ(written(), (cells{{16, 23, 1.0f}}));
}

TEST_F(PlanarDriver, PointsOnTheRightAndBottomEdgesAreSkipped) {
  // px = u + 20, py = 20 - v.
  scripted({{-20, 0}, {20, 0}, {0, -20}, {0, 20}, {19.5L, -19.5L}, {-20.5L, 0}}, 1);
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(written(), (cells{{0, 20, 4.0f}, {20, 0, 1.0f}, {39, 39, 5.0f}}));
  EXPECT_EQ(imageScale, 1.0f);
  EXPECT_EQ(xOffset, 0.0f);
}

TEST_F(PlanarDriver, RotationTurnsClockwiseOnScreen) {
  scripted({{1, 0}}, 10, true);
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(written(), (cells{{27, 27, 1.0f}})); // (7.07, -7.07) from the centre

  scripted({{1, 0}}, 10, false);
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_EQ(written(), (cells{{20, 30, 1.0f}}));
}

struct conversionCase {
  std::uint8_t index;
  int slot; // 0: points, 1 ... 9: parameter
  const char *text;
  bool bufferRecreated;
  outcome expected;
};

class PlanarConversion : public PlanarDriver,
                         public ::testing::WithParamInterface<conversionCase> {};

TEST_P(PlanarConversion, FailsBeforeOrAfterTheBufferIsRecreated) {
  const conversionCase &t = GetParam();
  select(t.index);
  if (t.slot == 0)
    currentInputs.points = t.text;
  else
    currentInputs.params[t.slot - 1] = t.text;
  valueGrid.create(2, 3);
  valueGrid[1][2] = 7;

  EXPECT_EQ(runDraw(planarDriver), t.expected);
  if (t.expected == outcome::none) return;
  if (t.bufferRecreated) {
    EXPECT_EQ(valueGrid.rows(), 40u);
    EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
  } else {
    EXPECT_EQ(valueGrid.rows(), 2u);
    EXPECT_EQ(valueGrid[1][2], 7.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, PlanarConversion,
                         ::testing::Values(conversionCase{2, 0, "abc", false, outcome::conversion},
                                           conversionCase{2, 0, "", false, outcome::conversion},
                                           conversionCase{2, 0, "-5", false, outcome::conversion},
                                           conversionCase{2, 0, "$FFFFFFFF", false,
                                                          outcome::conversion},
                                           conversionCase{1, 1, "x", true, outcome::conversion},
                                           conversionCase{5, 5, "1..0", true, outcome::conversion},
                                           conversionCase{2, 6, "half", true, outcome::conversion},
                                           conversionCase{3, 6, "half", true, outcome::none}));

struct faultCase {
  const char *what;
  std::uint8_t index;
  std::vector<std::pair<int, const char *>> params;
  outcome expected;
};

class PlanarFault : public PlanarDriver, public ::testing::WithParamInterface<faultCase> {};

TEST_P(PlanarFault, EndsTheDrawWithItsKind) {
  const faultCase &t = GetParam();
  select(t.index);
  for (auto [slot, text] : t.params) currentInputs.params[slot - 1] = text;
  const auto expected = reference(t.index).run();
  ASSERT_EQ(expected.fault, t.expected) << t.what;

  EXPECT_EQ(runDraw(planarDriver), t.expected) << t.what;
  EXPECT_EQ(gridCells(), expected.cells) << t.what;
}

INSTANTIATE_TEST_SUITE_P(
    Formulas, PlanarFault,
    ::testing::Values(
        faultCase{"Chip with b x = c", 1, {{1, "0.5"}, {4, "2"}, {5, "1"}}, outcome::zeroDivide},
        faultCase{
            "Quadruptwo with c x = b", 4, {{1, "0.5"}, {4, "1"}, {5, "2"}}, outcome::zeroDivide},
        faultCase{"Hopalong, |b x - c| = 0 and exponent -0.5",
                  2,
                  {{1, "0.5"}, {4, "0.8"}, {5, "0.4"}, {6, "-0.5"}},
                  outcome::zeroDivide},
        faultCase{"Hopalong, |b x - c| = 0 and exponent -1",
                  2,
                  {{1, "0.5"}, {4, "0.8"}, {5, "0.4"}, {6, "-1"}},
                  outcome::zeroDivide},
        faultCase{"Hopalong squared, diverging", 2, {{4, "3"}, {6, "2"}}, outcome::overflow},
        faultCase{"Martin, b x beyond the extended range",
                  3,
                  {{1, "1e3000"}, {4, "1e3000"}},
                  outcome::overflow}));

TEST_F(PlanarDriver, TheFirstFaultingOperationOfAStepNamesTheFailure) {
  // b x = c exactly, so ln|b x - c| divides by zero; c x then overflows in the same step.
  select(1);
  const long double b = textToNumber("1e4000"), x = textToNumber("1e900");
  char product[64];
  std::snprintf(product, sizeof product, "%.21Le", b * x);
  currentInputs.params[0] = "1e900";
  currentInputs.params[3] = "1e4000";
  currentInputs.params[4] = product;
  ASSERT_EQ(textToNumber(product), b * x);
  long double sx = x, sy = 0.21L, sz = 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  chipStep(sx, sy, sz, 9, b, b * x, 0);
  ASSERT_TRUE(std::fetestexcept(FE_DIVBYZERO) && std::fetestexcept(FE_OVERFLOW));
  EXPECT_EQ(runDraw(planarDriver), outcome::zeroDivide);
}

TEST_F(PlanarDriver, AFaultInThePlotPassKeepsTheEarlierWrites) {
  // x' = y - 3x, y' = -x grows by about 2.6 per step: inside the image for the first few
  // steps at this scale, then beyond the single range once mapped to pixels.
  select(2);
  currentInputs.params = {"1e-12", "0", "0", "3", "0", "1"};
  currentInputs.points = "100";
  autoResize = autoCenter = false;
  imageScale = 1e10f;
  const auto expected = reference(2).run();
  ASSERT_EQ(expected.fault, outcome::overflow);
  ASSERT_EQ(expected.faultPass, 2);
  ASSERT_GT(expected.written, 0);

  EXPECT_EQ(runDraw(planarDriver), outcome::overflow);
  EXPECT_EQ(gridCells(), expected.cells);
}

TEST_F(PlanarDriver, PointsAfterAFaultInTheSameBatchAreNotWritten) {
  scripted({{1e-10L, 0}, {-5e-10L, 5e-10L}, {1e30L, 0}, {1e-10L, 1e-10L}}, 1e10f);
  EXPECT_EQ(runDraw(planarDriver), outcome::overflow);
  EXPECT_EQ(written(), (cells{{15, 15, 2.0f}, {20, 21, 1.0f}}));
}

TEST_F(PlanarDriver, AFaultInALaterBatchKeepsTheCommittedOnes) {
  // x counts the steps; only x = 300 lands inside; from x = 641 the pixel overflows.
  selectWithStep(countingStep);
  currentInputs.params[0] = currentInputs.params[1] = "0";
  currentInputs.points = "1000";
  currentInputs.doNotRotate = true;
  autoResize = autoCenter = false;
  imageScale = 1e36f;
  xOffset = 300;
  EXPECT_EQ(runDraw(planarDriver), outcome::overflow);
  EXPECT_EQ(written(), (cells{{20, 20, 300.0f}}));
}

TEST_F(PlanarDriver, AnOverflowingFitKeepsTheGeometry) {
  // An orbit whose extent is a denormal single needs a scale beyond the single range.
  scripted({{1e-40L, 1e-40L}}, 7);
  autoResize = autoCenter = true;
  xOffset = 2;
  yOffset = 3;
  EXPECT_EQ(runDraw(planarDriver), outcome::overflow);
  EXPECT_EQ(imageScale, 7.0f);
  EXPECT_EQ(xOffset, 2.0f);
  EXPECT_EQ(yOffset, 3.0f);
  EXPECT_TRUE(written().empty());
}

TEST_F(PlanarDriver, ARowWithoutAStepFailsOnlyWhenItIterates) {
  select(3);
  currentStep = nullptr;
  EXPECT_EQ(runDraw(planarDriver), outcome::iteration);
  currentInputs.points = "0";
  EXPECT_EQ(runDraw(planarDriver), outcome::none);
}

} // namespace
} // namespace kaleidra::test
