// The procedure registry and the table's defaults: every row after a full reset, the menu
// and frame each row declares, the preview centres for the preview's width, and the reset
// of one row.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_request.h"
#include "engine/procedure_registry.h"

namespace kaleidra {
namespace {

struct expectedRow {
  const char *name;
  procedureFamily family;
  formulaId formula;
  animateAction animate;
  int frame;
  const char *points;
  bool quarterTurn;
  float scroll;
  bool joy, hits;
  std::vector<std::string> params; // x ... g; missing ones are empty
};

using A = animateAction;
using F = procedureFamily;
using M = formulaId;
const expectedRow rows[] = {
    {"Chip",
     F::planar,
     M::chip,
     A::cyclePalette,
     3,
     "20000",
     true,
     1,
     false,
     false,
     {"-0.37", "0.21", "9.0", "8.0", "1.0"}},
    {"Hopalong",
     F::planar,
     M::hopalong,
     A::cyclePalette,
     1,
     "10000",
     true,
     2,
     false,
     false,
     {"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5"}},
    {"Martin",
     F::planar,
     M::martin,
     A::cyclePalette,
     3,
     "20000",
     true,
     1,
     false,
     false,
     {"0.09", "0.07", "3.14", "1", "0"}},
    {"Quadruptwo",
     F::planar,
     M::quadruptwo,
     A::cyclePalette,
     3,
     "10000",
     true,
     1,
     false,
     false,
     {"-0.30", "0.78", "24", "1.0", "5.0"}},
    {"Threeply",
     F::planar,
     M::threeply,
     A::cyclePalette,
     3,
     "10000",
     true,
     1,
     false,
     false,
     {"0.23", "0.46", "5.0", "1.7", "1.0"}},
    {"KAM Torus",
     F::kamTorus,
     M::kamTorus,
     A::advanceTheta,
     2,
     "100",
     false,
     10,
     false,
     false,
     {"7.63", "5.00", "0.020", "1.5"}},
    {"Lorenz two lobe",
     F::spatialFlow,
     M::lorenzTwoLobe,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.57", "4.0", "11", "1.0", "0.020"}},
    {"Lorenz three lobe",
     F::spatialFlow,
     M::lorenzThreeLobe,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.57", "4.0", "11", "1.0", "0.020"}},
    {"Lorenz four lobe",
     F::spatialFlow,
     M::lorenzFourLobe,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.57", "3.8", "11", "1.0", "0.020"}},
    {"Lorenz one lobe",
     F::spatialFlow,
     M::lorenzOneLobe,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "0.0", "3.5", "11", "1.0", "0.020"}},
    {"Rossler",
     F::spatialFlow,
     M::rossler,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.18", "0.20", "0.2", "5.7", "0.040"}},
    {"Latoocarfian",
     F::spatialMap,
     M::latoocarfian,
     A::rotateView,
     5,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "1.6", "3.0", "0.5", "0.8"}},
    {"Latoocarfian mutation alpha",
     F::spatialMap,
     M::mutationAlpha,
     A::rotateView,
     7,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "1.6", "1.5", "0.5"}},
    {"Latoocarfian mutation beta",
     F::spatialMap,
     M::mutationBeta,
     A::rotateView,
     6,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "1.7", "1.6"}},
    {"Latoocarfian mutation gamma",
     F::spatialMap,
     M::mutationGamma,
     A::rotateView,
     6,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "3.0", "2.0"}},
    {"Pickover",
     F::spatialMap,
     M::pickover,
     A::rotateView,
     5,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "2.6", "2.0", "1.3", "0.7"}},
    {"Icon",
     F::symmetricIcon,
     M::icon,
     A::rotateView,
     8,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "-2.5", "0.0", "0.9", "2.5", "0.0", "3"}},
    {"Icon 2",
     F::symmetricIcon,
     M::icon2,
     A::rotateView,
     9,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "-1.0", "-0.02", "-0.75", "0.04", "1.5", "3", "24"}},
};

// The Equation menu and the parameter frame each row declares.
struct expectedLayout {
  const char *caption, *itemName, *submenu, *submenuName;
  int width, height, warning;
  std::vector<std::string> labels;
  int narrowFrom; // the first field 68 or 112 wide (0: none), integer-only when 68 wide
};
const expectedLayout layouts[] = {
    {"Chip",
     "Chip1",
     "Simple Orbits",
     "SimpleOrbits1",
     225,
     171,
     0,
     {"x =", "y =", "a =", "b =", "c ="},
     0},
    {"Hopalong",
     "Hopalong1",
     "Simple Orbits",
     "SimpleOrbits1",
     226,
     211,
     0,
     {"x =", "y =", "a =", "b =", "c =", "exponent ="},
     6},
    {"Martin",
     "Martin1",
     "Simple Orbits",
     "SimpleOrbits1",
     225,
     171,
     0,
     {"x =", "y =", "a =", "b =", "c ="},
     0},
    {"Quadruptwo",
     "Quadruptwo1",
     "Simple Orbits",
     "SimpleOrbits1",
     225,
     171,
     0,
     {"x =", "y =", "a =", "b =", "c ="},
     0},
    {"Threeply",
     "Threeply1",
     "Simple Orbits",
     "SimpleOrbits1",
     225,
     171,
     0,
     {"x =", "y =", "a =", "b =", "c ="},
     0},
    {"KAM Torus",
     "KAMTorus1",
     nullptr,
     nullptr,
     272,
     142,
     3,
     {"theta =", "max orbit =", "step =", "bailout ="},
     0},
    {"two lobe",
     "twolobe1",
     "Lorenz",
     "Lorenz1",
     247,
     211,
     0,
     {"theta =", "phi =", "a =", "b =", "c =", "dt ="},
     0},
    {"three lobe",
     "threelobe1",
     "Lorenz",
     "Lorenz1",
     247,
     211,
     0,
     {"theta =", "phi =", "a =", "b =", "c =", "dt ="},
     0},
    {"four lobe",
     "fourlobe1",
     "Lorenz",
     "Lorenz1",
     247,
     211,
     0,
     {"theta =", "phi =", "a =", "b =", "c =", "dt ="},
     0},
    {"one lobe",
     "onelobe1",
     "Lorenz",
     "Lorenz1",
     247,
     211,
     0,
     {"theta =", "phi =", "a =", "b =", "c =", "dt ="},
     0},
    {"Rossler",
     "Rossler1",
     nullptr,
     nullptr,
     247,
     211,
     0,
     {"theta =", "phi =", "a =", "b =", "c =", "dt ="},
     0},
    {"original",
     "original1",
     "Latoocarfian",
     "Latoocarfian1",
     247,
     200,
     0,
     {"theta =", "phi =", "a =", "b =", "c =", "d ="},
     0},
    {"mutation alpha",
     "mutationa1",
     "Latoocarfian",
     "Latoocarfian1",
     247,
     171,
     0,
     {"theta =", "phi =", "a =", "b =", "c ="},
     0},
    {"mutation beta",
     "mutationb1",
     "Latoocarfian",
     "Latoocarfian1",
     247,
     142,
     0,
     {"theta =", "phi =", "a =", "b ="},
     0},
    {"mutation gamma",
     "mutationg1",
     "Latoocarfian",
     "Latoocarfian1",
     247,
     142,
     0,
     {"theta =", "phi =", "a =", "b ="},
     0},
    {"Pickover",
     "Pickover1",
     "Latoocarfian",
     "Latoocarfian1",
     247,
     200,
     0,
     {"theta =", "phi =", "a =", "b =", "c =", "d ="},
     0},
    {"Icon",
     "Icon1",
     "Icons",
     "Icons1",
     261,
     269,
     0,
     {"theta =", "phi =", "alpha =", "beta =", "gamma =", "lambda =", "omega =", "degree ="},
     8},
    {"Icon 2",
     "Icon2",
     "Icons",
     "Icons1",
     261,
     298,
     0,
     {"theta =", "phi =", "alpha =", "beta =", "gamma =", "delta =", "lambda =", "degree =", "p ="},
     8},
};

std::string textOf(const char *text) { return text ? text : "(none)"; }

TEST(ProcedureRegistry, EveryRowDeclaresItsMenuItemAndFrame) {
  ASSERT_EQ(procedureDefinitions().size(), std::size_t(procedureCount));
  for (int index = 1; index <= procedureCount; ++index) {
    SCOPED_TRACE(index);
    const procedureDefinition &d = procedureAt(index);
    const expectedLayout &e = layouts[index - 1];
    EXPECT_EQ(d.index, index);
    EXPECT_EQ(&procedureDefinitions()[std::size_t(index - 1)], &d);
    EXPECT_EQ(textOf(d.menuCaption), textOf(e.caption));
    EXPECT_EQ(textOf(d.menuItemName), textOf(e.itemName));
    EXPECT_EQ(textOf(d.submenuCaption), textOf(e.submenu));
    EXPECT_EQ(textOf(d.submenuName), textOf(e.submenuName));
    EXPECT_EQ(d.frameWidth, e.width);
    EXPECT_EQ(d.frameHeight, e.height);
    EXPECT_EQ(d.warningField, e.warning);
    ASSERT_EQ(d.fieldCount, int(e.labels.size()));
    for (int k = 1; k <= 9; ++k) {
      const parameterField &f = d.fields[std::size_t(k - 1)];
      if (k > d.fieldCount) {
        EXPECT_EQ(f.label, nullptr) << k;
        EXPECT_EQ(f.defaultText, nullptr) << k;
        continue;
      }
      EXPECT_EQ(textOf(f.label), e.labels[std::size_t(k - 1)]) << k;
      const bool narrow = e.narrowFrom != 0 && k >= e.narrowFrom;
      const int width = !narrow ? 160 : d.formula == formulaId::hopalong ? 112 : 68;
      EXPECT_EQ(f.editWidth, width) << k;
      EXPECT_EQ(f.integerOnly, narrow && width == 68) << k;
    }
    EXPECT_EQ(d.limitRule, d.family == procedureFamily::kamTorus ? drawLimitRule::countPerTorusStep
                                                                 : drawLimitRule::countPoints);
    // Rows sharing a frame class share its layout.
    for (const procedureDefinition &other : procedureDefinitions())
      if (other.frameClass == d.frameClass) {
        EXPECT_EQ(other.frameWidth, d.frameWidth) << other.index;
        EXPECT_EQ(other.fieldCount, d.fieldCount) << other.index;
      }
  }
}

TEST(ProcedureRegistry, EachFamilyPaintsItsBuffer) {
  EXPECT_EQ(paintKindOf(procedureFamily::planar), paintKind::valueGrid);
  EXPECT_EQ(paintKindOf(procedureFamily::kamTorus), paintKind::valueGrid);
  EXPECT_EQ(paintKindOf(procedureFamily::spatialFlow), paintKind::depthGrid);
  EXPECT_EQ(paintKindOf(procedureFamily::spatialMap), paintKind::hitGrid);
  EXPECT_EQ(paintKindOf(procedureFamily::symmetricIcon), paintKind::hitGrid);
  EXPECT_TRUE(isProcedureIndex(1));
  EXPECT_TRUE(isProcedureIndex(18));
  EXPECT_FALSE(isProcedureIndex(0));
  EXPECT_FALSE(isProcedureIndex(19));
}

class ProcedureTable : public ::testing::Test {
protected:
  procedureTable table;
};

TEST_F(ProcedureTable, EveryRowHoldsItsDefaults) {
  setDefaultParameters(table, 0);
  for (int index = 1; index <= procedureCount; ++index) {
    SCOPED_TRACE(index);
    const expectedRow &e = rows[index - 1];
    const procedureDefinition &d = procedureAt(index);
    const procedureRow &row = table[std::size_t(index)];
    EXPECT_EQ(std::string(d.name), e.name);
    EXPECT_EQ(d.family, e.family);
    EXPECT_EQ(d.formula, e.formula);
    EXPECT_EQ(d.animate, e.animate);
    EXPECT_EQ(d.frameClass, e.frame);
    EXPECT_EQ(std::string(d.points), e.points);
    EXPECT_EQ(row.points, e.points);
    // pi/4 as the nearest single, 0.785398185...
    EXPECT_EQ(std::bit_cast<std::uint32_t>(row.rotation), e.quarterTurn ? 0x3F490FDBu : 0u);
    EXPECT_EQ(row.scrollPosition, e.scroll);
    EXPECT_EQ(d.rotation, row.rotation);
    EXPECT_EQ(d.scrollPosition, row.scrollPosition);
    EXPECT_EQ(d.joyButtons, e.joy);
    EXPECT_EQ(d.hitCounts, e.hits);
    for (int k = 1; k <= 9; ++k)
      EXPECT_EQ(row.param(k), k <= int(e.params.size()) ? e.params[std::size_t(k - 1)] : "")
          << "text " << k;
  }
}

TEST_F(ProcedureTable, PreviewCentresFollowThePreviewWidth) {
  struct widthCase {
    int width;
    std::int16_t half;
  } cases[] = {{160, 80}, {161, 80}, {163, 82}, {200, 100}}; // W/2 rounds half to even
  for (const widthCase &t : cases) {
    setDefaultParameters(table, 0, t.width);
    for (int index = 1; index <= procedureCount; ++index) {
      const procedureRow &row = table[std::size_t(index)];
      EXPECT_EQ(row.previewCenterX, t.half) << index;
      EXPECT_EQ(row.previewCenterY, procedureAt(index).previewOriginAtBottom ? t.width - 1 : t.half)
          << index;
      EXPECT_EQ(procedureAt(index).previewOriginAtBottom, index == 6) << index;
    }
  }
}

TEST_F(ProcedureTable, ResettingOneRowLeavesTheOthers) {
  setDefaultParameters(table, 0);
  for (int index = 1; index <= procedureCount; ++index) {
    procedureRow &row = table[std::size_t(index)];
    for (int k = 1; k <= 9; ++k) row.param(k) = "edited";
    row.points = "7";
    row.scrollPosition = 0.5f;
  }
  setDefaultParameters(table, 1, 200);

  const procedureRow &chip = table[1];
  EXPECT_EQ(chip.param(1), "-0.37");
  EXPECT_EQ(chip.param(2), "0.21");
  EXPECT_EQ(chip.param(3), "9.0");
  EXPECT_EQ(chip.param(4), "8.0");
  EXPECT_EQ(chip.param(5), "1.0");
  EXPECT_EQ(chip.param(6), "edited") << "a slot without a default keeps its text";
  EXPECT_EQ(chip.param(9), "edited");
  EXPECT_EQ(chip.points, "20000");
  EXPECT_EQ(chip.scrollPosition, 1.0f);
  EXPECT_EQ(chip.previewCenterX, 100);
  for (int index = 2; index <= procedureCount; ++index) {
    EXPECT_EQ(table[std::size_t(index)].param(1), "edited") << index;
    EXPECT_EQ(table[std::size_t(index)].points, "7") << index;
    EXPECT_EQ(table[std::size_t(index)].previewCenterX, 80) << index;
  }

  for (int other : {19, 200, 255, -1}) setDefaultParameters(table, other);
  EXPECT_EQ(table[2].param(1), "edited");
  EXPECT_EQ(table[18].points, "7");
}

} // namespace
} // namespace kaleidra
