// The planar driver: orbits of the real formulas against a plain reference, framing,
// edges, rotation, conversion errors, each fault kind and the buffer a fault leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/step_routines.h"
#include "numbers/number_text.h"
#include "planar_reference.h"
#include "planar_test_support.h"

namespace kaleidra::test {
namespace {

class PlanarDriver : public DriverTest {
protected:
  // The reference run of the selected row with the current request.
  planarReference reference() const {
    // Copies the request as it stands, so tests must finish changing it before they call this. The
    // texts go through the same conversions as elsewhere in the tests, and the framing switches
    // are passed on unchanged.
    planarReference r;
    const auto &p = request.params;
    r.step = planarStepOf(request.procedureIndex);
    r.x0 = textToNumber(p[0]);
    r.y0 = textToNumber(p[1]);
    r.a = textToNumber(p[2]);
    r.b = textToNumber(p[3]);
    r.c = textToNumber(p[4]);
    // Hopalong's exponent is its fourth coefficient; the others have three.
    r.d = procedureAt(request.procedureIndex).fieldCount > 5 ? textToNumber(p[5]) : 0;
    r.theta = request.doNotRotate ? 0.0f : request.rotation;
    r.n = static_cast<std::uint32_t>(textToInteger(request.points));
    r.geometry = request.geometry;
    r.autoResize = request.autoResize;
    r.autoCenter = request.autoCenter;
    return r;
  }

  // A scripted orbit from (0.25, 0.25) through `points`, at a fixed geometry.
  void scripted(std::vector<std::pair<long double, long double>> points, float scale,
                bool rotate = false) {
    // The selected row only makes the request valid; the orbit comes from `script` when the test
    // draws with scriptedMap. Framing is switched off here, so a test that wants a fit must switch
    // it on after this call.
    select(procedureIndexOf("Martin1"));
    // The first entry is the start and has to equal the two start parameters set below. It is not
    // plotted, which is why the point count is that of `points` alone.
    script = {{0.25L, 0.25L}};
    script.insert(script.end(), points.begin(), points.end());
    request.params[0] = request.params[1] = "0.25";
    request.points = std::to_string(points.size());
    request.doNotRotate = !rotate;
    request.autoResize = request.autoCenter = false;
    request.geometry.imageScale = scale;
    request.geometry.xOffset = request.geometry.yOffset = 0;
  }

  // The written cells as (row, column, value).
  std::vector<std::tuple<int, int, float>> written() const {
    // A cell holds the number, from 1, of the last point that hit it, so 0 marks an unwritten
    // cell. The scan runs row by row, and expected lists must be in that order.
    std::vector<std::tuple<int, int, float>> found;
    for (std::size_t r = 0; r < grid().rows(); ++r)
      for (std::size_t c = 0; c < grid().columns(); ++c)
        if (grid()[r][c] != 0) found.emplace_back(int(r), int(c), grid()[r][c]);
    return found;
  }
  using cells = std::vector<std::tuple<int, int, float>>;
};

struct rowCase {
  int index;
  bool rotate;
};

class PlanarDefaults : public PlanarDriver, public ::testing::WithParamInterface<rowCase> {};

TEST_P(PlanarDefaults, MatchesTheReference) {
  select(GetParam().index);
  request.doNotRotate = !GetParam().rotate;
  const auto expected = reference().run();
  // These two checks keep the comparison from passing on nothing: a reference that failed or
  // plotted no point could match an empty picture.
  ASSERT_EQ(expected.fault, outcomeKind::none);
  ASSERT_GT(expected.written, 0);

  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(grid().rows(), 40u);
  EXPECT_EQ(grid().columns(), 40u);
  // Compared for exact equality, so the driver has to round its extents and its fit just as the
  // reference does.
  EXPECT_EQ(outcome.geometry.imageScale, expected.scale);
  EXPECT_EQ(outcome.geometry.xOffset, expected.xOffset);
  EXPECT_EQ(outcome.geometry.yOffset, expected.yOffset);
  // The largest cell value is the number of the last point, here the whole count.
  EXPECT_EQ(outcome.buffers.maxValue, float(textToInteger(request.points)));
  EXPECT_EQ(gridCells(), expected.cells);
}

INSTANTIATE_TEST_SUITE_P(AllRows, PlanarDefaults,
                         ::testing::Values(rowCase{1, true}, rowCase{2, true}, rowCase{3, true},
                                           rowCase{4, true}, rowCase{5, true}, rowCase{1, false},
                                           rowCase{2, false}, rowCase{3, false}, rowCase{4, false},
                                           rowCase{5, false}));

TEST_F(PlanarDriver, TwoDrawsGiveTheSameBufferInANewGrid) {
  select(procedureIndexOf("Hopalong1"));
  ASSERT_EQ(draw(), outcomeKind::none);
  const auto first = gridCells();
  // Holding this pointer keeps the first grid alive. Otherwise the second draw could get a grid at
  // the same address and the comparison below would prove nothing.
  const std::shared_ptr<const Grid<float>> published = outcome.buffers.valueGrid;
  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(gridCells(), first);
  EXPECT_NE(outcome.buffers.valueGrid, published) << "a published grid is never written again";
}

TEST_F(PlanarDriver, NoPointsDrawsAnEmptyImage) {
  select(procedureIndexOf("Hopalong1"));
  request.points = "0";
  // Scale and offsets start away from 1 and 0 to show that the draw sets them even when there is
  // no extent to fit.
  request.geometry.imageScale = 5;
  request.geometry.xOffset = request.geometry.yOffset = 3;
  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
  EXPECT_EQ(outcome.geometry.imageScale, 1.0f);
  EXPECT_EQ(outcome.geometry.xOffset, 0.0f);
  EXPECT_EQ(outcome.geometry.yOffset, 0.0f);
  EXPECT_EQ(outcome.buffers.maxValue, 0.0f);
  EXPECT_TRUE(progress.labels.empty());
}

TEST_F(PlanarDriver, AnOrbitOnOnePointIsFramedWithTheOrigin) {
  scripted({{3, 4}, {3, 4}, {3, 4}}, 0);
  request.autoResize = request.autoCenter = true;
  ASSERT_EQ(drawWith<scriptedMap>(), outcomeKind::none);
  // Extents 0 ... 3 and 0 ... 4: scale 0.9 * 40 / 4, centre (1.5, 2).
  EXPECT_EQ(outcome.geometry.imageScale, 9.0f);
  EXPECT_EQ(outcome.geometry.xOffset, 1.5f);
  EXPECT_EQ(outcome.geometry.yOffset, 2.0f);
  // Column (3 - 1.5) * 9 + 20 = 33.5 and row 20 - (4 - 2) * 9 = 2. All three points hit this cell
  // and the last one stays.
  EXPECT_EQ(written(), (cells{{2, 33, 3.0f}}));
}

TEST_F(PlanarDriver, AnOrbitAtTheOriginKeepsScaleOne) {
  // Both extents are 0, so a fit would divide by 0; scale 1 takes its place and the origin falls
  // on the middle cell.
  scripted({{0, 0}, {0, 0}}, 0, true);
  request.autoResize = true;
  ASSERT_EQ(drawWith<scriptedMap>(), outcomeKind::none);
  EXPECT_EQ(outcome.geometry.imageScale, 1.0f);
  EXPECT_EQ(outcome.geometry.xOffset, 0.0f);
  EXPECT_EQ(outcome.geometry.yOffset, 0.0f);
  EXPECT_EQ(written(), (cells{{20, 20, 2.0f}}));
}

TEST_F(PlanarDriver, AutoCenterAloneKeepsTheScale) {
  scripted({{3, 4}}, 2);
  request.autoCenter = true;
  ASSERT_EQ(drawWith<scriptedMap>(), outcomeKind::none);
  EXPECT_EQ(outcome.geometry.imageScale, 2.0f);
  EXPECT_EQ(outcome.geometry.xOffset, 1.5f);
  EXPECT_EQ(outcome.geometry.yOffset, 2.0f);
  // Column (3 - 1.5) * 2 + 20 = 23 and row 20 - (4 - 2) * 2 = 16: the offsets are fitted while the
  // given scale still applies.
  EXPECT_EQ(written(), (cells{{16, 23, 1.0f}}));
}

TEST_F(PlanarDriver, PointsOnTheRightAndBottomEdgesAreSkipped) {
  // px = u + 20, py = 20 - v.
  scripted({{-20, 0}, {20, 0}, {0, -20}, {0, 20}, {19.5L, -19.5L}, {-20.5L, 0}}, 1);
  ASSERT_EQ(drawWith<scriptedMap>(), outcomeKind::none);
  // Points 2 and 3 map to 40, one past the last cell. Point 6 maps to px = -0.5 and must be
  // dropped; cutting it towards 0 would put it in column 0 and turn the 1 there into a 6.
  EXPECT_EQ(written(), (cells{{0, 20, 4.0f}, {20, 0, 1.0f}, {39, 39, 5.0f}}));
  EXPECT_EQ(outcome.geometry.imageScale, 1.0f);
  EXPECT_EQ(outcome.geometry.xOffset, 0.0f);
}

TEST_F(PlanarDriver, RotationTurnsClockwiseOnScreen) {
  // The request's preset rotation is 45 degrees, which turns (1, 0) into about (0.707, -0.707)
  // and, at scale 10, into column 27 and row 27.
  scripted({{1, 0}}, 10, true);
  ASSERT_EQ(drawWith<scriptedMap>(), outcomeKind::none);
  EXPECT_EQ(written(), (cells{{27, 27, 1.0f}})); // (7.07, -7.07) from the centre

  scripted({{1, 0}}, 10, false);
  ASSERT_EQ(drawWith<scriptedMap>(), outcomeKind::none);
  EXPECT_EQ(written(), (cells{{20, 30, 1.0f}}));
}

TEST_F(PlanarDriver, TheRotationComesFromTheRequest) {
  scripted({{1, 0}}, 10, true);
  // With the rotation left on, angle 0 must give the cell of the unrotated draw above, so the
  // angle cannot be a constant of the driver.
  request.rotation = 0;
  ASSERT_EQ(drawWith<scriptedMap>(), outcomeKind::none);
  EXPECT_EQ(written(), (cells{{20, 30, 1.0f}}));
}

struct conversionCase {
  int index;
  int slot; // 0: points, 1 ... 9: parameter
  const char *text;
  // Tells on which side of the grid's replacement the text is read: the point count comes before
  // it, the parameters after it.
  bool bufferRecreated;
  outcomeKind expected;
};

class PlanarConversion : public PlanarDriver,
                         public ::testing::WithParamInterface<conversionCase> {};

TEST_P(PlanarConversion, FailsBeforeOrAfterTheBufferIsRecreated) {
  const conversionCase &t = GetParam();
  select(t.index);
  if (t.slot == 0)
    request.points = t.text;
  else
    request.params[std::size_t(t.slot - 1)] = t.text;
  // The small size and the value 7 identify the old grid afterwards, whether or not the draw has
  // published another.
  auto previous = std::make_shared<Grid<float>>();
  previous->create(2, 3);
  (*previous)[1][2] = 7;
  outcome.buffers.valueGrid = previous;

  EXPECT_EQ(draw(), t.expected);
  EXPECT_EQ(previous->rows(), 2u);
  EXPECT_EQ((*previous)[1][2], 7.0f) << "the previous grid is never written";
  // For the one row that does not read the parameter, the bad text is no error and the draw fills
  // a picture, so the checks on an abandoned buffer do not apply.
  if (t.expected == outcomeKind::none) return;
  if (t.bufferRecreated) {
    EXPECT_EQ(grid().rows(), 40u);
    // The new grid is already in place but blank, since no point is computed before all the texts
    // have converted.
    EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
  } else {
    // Pointer equality: the failed draw must leave the very same grid published and not a copy of
    // it.
    EXPECT_EQ(outcome.buffers.valueGrid, previous);
  }
}

// The last two cases differ only in the row. Hopalong, row 2, reads a fourth coefficient from
// parameter 6 and fails on "half"; row 3 has three coefficients and ignores it.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlanarConversion,
    ::testing::Values(conversionCase{2, 0, "abc", false, outcomeKind::conversion},
                      conversionCase{2, 0, "", false, outcomeKind::conversion},
                      conversionCase{2, 0, "-5", false, outcomeKind::conversion},
                      conversionCase{2, 0, "$FFFFFFFF", false, outcomeKind::conversion},
                      conversionCase{1, 1, "x", true, outcomeKind::conversion},
                      conversionCase{5, 5, "1..0", true, outcomeKind::conversion},
                      conversionCase{2, 6, "half", true, outcomeKind::conversion},
                      conversionCase{3, 6, "half", true, outcomeKind::none}));

struct faultCase {
  const char *what;
  int index;
  // Pairs of a parameter number, from 1, and its text. Parameters not listed keep the row's
  // defaults.
  std::vector<std::pair<int, const char *>> params;
  outcomeKind expected;
};

class PlanarFault : public PlanarDriver, public ::testing::WithParamInterface<faultCase> {};

TEST_P(PlanarFault, EndsTheDrawWithItsKind) {
  const faultCase &t = GetParam();
  select(t.index);
  for (auto [slot, text] : t.params) request.params[std::size_t(slot - 1)] = text;
  const auto expected = reference().run();
  // Checks the case itself first: if the reference does not end in the stated kind, the parameters
  // are at fault and not the driver.
  ASSERT_EQ(expected.fault, t.expected) << t.what;

  EXPECT_EQ(draw(), t.expected) << t.what;
  EXPECT_EQ(gridCells(), expected.cells) << t.what;
}

// The zero divisions need exact equality on the first step. Chip has 2 * 0.5 = 1 = c, and 0.8 *
// 0.5 gives exactly 0.4 because halving only changes the exponent. In the Martin case b x would be
// 1e6000, while extended numbers end near 1.2e4932.
INSTANTIATE_TEST_SUITE_P(
    Formulas, PlanarFault,
    ::testing::Values(
        faultCase{
            "Chip with b x = c", 1, {{1, "0.5"}, {4, "2"}, {5, "1"}}, outcomeKind::zeroDivide},
        faultCase{"Quadruptwo with c x = b",
                  4,
                  {{1, "0.5"}, {4, "1"}, {5, "2"}},
                  outcomeKind::zeroDivide},
        faultCase{"Hopalong, |b x - c| = 0 and exponent -0.5",
                  2,
                  {{1, "0.5"}, {4, "0.8"}, {5, "0.4"}, {6, "-0.5"}},
                  outcomeKind::zeroDivide},
        faultCase{"Hopalong, |b x - c| = 0 and exponent -1",
                  2,
                  {{1, "0.5"}, {4, "0.8"}, {5, "0.4"}, {6, "-1"}},
                  outcomeKind::zeroDivide},
        faultCase{"Hopalong squared, diverging", 2, {{4, "3"}, {6, "2"}}, outcomeKind::overflow},
        faultCase{"Martin, b x beyond the extended range",
                  3,
                  {{1, "1e3000"}, {4, "1e3000"}},
                  outcomeKind::overflow}));

TEST_F(PlanarDriver, TheFirstFaultingOperationOfAStepNamesTheFailure) {
  // b x = c exactly, so ln|b x - c| divides by zero; c x then overflows in the same step.
  select(procedureIndexOf("Chip1"));
  // The product, 1e4900, still fits the extended range, but multiplying it by x once more does
  // not.
  const long double b = textToNumber("1e4000"), x = textToNumber("1e900");
  char product[64];
  // 22 significant digits are enough for an extended number to survive the trip through text. One
  // bit lost would make b x - c differ from 0 and remove the zero division.
  std::snprintf(product, sizeof product, "%.21Le", b * x);
  request.params[0] = "1e900";
  request.params[3] = "1e4000";
  request.params[4] = product;
  ASSERT_EQ(textToNumber(product), b * x);
  long double sx = x, sy = 0.21L, sz = 0;
  std::feclearexcept(FE_ALL_EXCEPT);
  chipStep(sx, sy, sz, 9, b, b * x, 0);
  // Runs the step once by itself to prove that it raises both flags. The flags do not tell which
  // came first, so the draw has to find that out.
  ASSERT_TRUE(std::fetestexcept(FE_DIVBYZERO) && std::fetestexcept(FE_OVERFLOW));
  EXPECT_EQ(draw(), outcomeKind::zeroDivide);
}

TEST_F(PlanarDriver, AFaultInThePlotPassKeepsTheEarlierWrites) {
  // x' = y - 3x, y' = -x grows by about 2.6 per step: inside the image for the first few
  // steps at this scale, then beyond the single range once mapped to pixels.
  select(procedureIndexOf("Hopalong1"));
  // With exponent 1 the power term is 3x, sign included, which gives the linear map above.
  // Parameters beyond the sixth become empty.
  request.params = {"1e-12", "0", "0", "3", "0", "1"};
  request.points = "100";
  request.autoResize = request.autoCenter = false;
  request.geometry.imageScale = 1e10f;
  const auto expected = reference().run();
  ASSERT_EQ(expected.fault, outcomeKind::overflow);
  // After 100 steps the coordinates are still only near 1e30, so the extent pass ends without a
  // fault. Times 1e10 they pass the single range during the last few points of the plot pass.
  ASSERT_EQ(expected.faultPass, 2);
  ASSERT_GT(expected.written, 0);

  EXPECT_EQ(draw(), outcomeKind::overflow);
  EXPECT_EQ(gridCells(), expected.cells);
}

TEST_F(PlanarDriver, PointsAfterAFaultInTheSameBatchAreNotWritten) {
  // Points 1 and 2 land on columns 21 and 15, the third maps to 1e40 and overflows. The fourth
  // would land inside the image, so its absence shows that nothing behind the fault is committed.
  scripted({{1e-10L, 0}, {-5e-10L, 5e-10L}, {1e30L, 0}, {1e-10L, 1e-10L}}, 1e10f);
  EXPECT_EQ(drawWith<scriptedMap>(), outcomeKind::overflow);
  EXPECT_EQ(written(), (cells{{15, 15, 2.0f}, {20, 21, 1.0f}}));
}

TEST_F(PlanarDriver, AFaultInALaterBatchKeepsTheCommittedOnes) {
  // x counts the steps; only x = 300 lands inside; from x = 641 the pixel overflows.
  select(procedureIndexOf("Martin1"));
  request.params[0] = request.params[1] = "0";
  request.points = "1000";
  request.doNotRotate = true;
  request.autoResize = request.autoCenter = false;
  request.geometry.imageScale = 1e36f;
  // Puts x = 300 on column 20 while its neighbours are 1e36 pixels away. At x = 641 the distance
  // is 3.41e38, just above the largest single of about 3.403e38; 640 still fits with 3.40e38.
  request.geometry.xOffset = 300;
  EXPECT_EQ(drawWith<countingMap>(), outcomeKind::overflow);
  EXPECT_EQ(written(), (cells{{20, 20, 300.0f}}));
}

TEST_F(PlanarDriver, AnOverflowingFitKeepsTheGeometry) {
  // An orbit whose extent is a denormal single needs a scale beyond the single range.
  scripted({{1e-40L, 1e-40L}}, 7);
  request.autoResize = request.autoCenter = true;
  request.geometry.xOffset = 2;
  request.geometry.yOffset = 3;
  EXPECT_EQ(drawWith<scriptedMap>(), outcomeKind::overflow);
  EXPECT_EQ(outcome.geometry.imageScale, 7.0f);
  EXPECT_EQ(outcome.geometry.xOffset, 2.0f);
  EXPECT_EQ(outcome.geometry.yOffset, 3.0f);
  EXPECT_TRUE(written().empty());
}

// Hopalong with exponent 7, its power multiplied out one factor at a time as written, and
// the same with the power by square and multiply, which rounds differently.
template <bool literal>
void hopalong7Step(long double &x, long double &y, long double &, long double a, long double b,
                   long double c, long double) {
  const long double u = std::fabs(b * x - c);
  long double p = u;
  if (literal) {
    // Six multiplications, each rounded, where the other branch needs four. The last bits can
    // differ, and the orbit magnifies such differences until points fall into other cells.
    for (int k = 1; k < 7; ++k) p *= u;
  } else {
    const long double u2 = u * u, u4 = u2 * u2;
    p = (u * u2) * u4;
  }
  // The factor is 0 at x = 0, so the power term vanishes there.
  const long double f = (x > 0 ? 1.0L : x < 0 ? -1.0L : 0.0L) * p;
  // Kept apart until y is updated, because y = a - x needs the old x.
  const long double nx = y - f;
  y = a - x;
  x = nx;
}

TEST_F(PlanarDriver, AWholeNumberExponentMultipliesOneFactorAtATime) {
  select(procedureIndexOf("Hopalong1"));
  request.params[5] = "7";
  planarReference expected = reference();
  // Only the step is exchanged; start, coefficients and framing stay those of the request, so the
  // two pictures differ by the power alone.
  expected.step = hopalong7Step<true>;
  const auto literal = expected.run();
  expected.step = hopalong7Step<false>;
  const auto squared = expected.run();
  ASSERT_EQ(literal.fault, outcomeKind::none);
  ASSERT_NE(literal.cells, squared.cells) << "the picture must tell the two powers apart";

  ASSERT_EQ(draw(), outcomeKind::none);
  EXPECT_EQ(outcome.geometry.imageScale, literal.scale);
  EXPECT_EQ(outcome.geometry.xOffset, literal.xOffset);
  EXPECT_EQ(outcome.geometry.yOffset, literal.yOffset);
  EXPECT_EQ(gridCells(), literal.cells);
  // Counts the non-zero cells, so that the match above rests on a well-filled picture.
  EXPECT_GT(std::count_if(literal.cells.begin(), literal.cells.end(), [](float v) { return v; }),
            100);
}

TEST_F(PlanarDriver, ARequestWithoutAProcedureFails) {
  // One below the first index, one past the last, and a negative one. The row is selected anew
  // each time, so the rest of the request is valid and the index alone causes the failure.
  for (int index : {0, procedureCount + 1, -1}) {
    select(procedureIndexOf("Hopalong1"));
    request.procedureIndex = index;
    EXPECT_EQ(draw(), outcomeKind::iteration) << index;
  }
}

} // namespace
} // namespace kaleidra::test
