// The procedure table's defaults: every row after a full reset, the preview centres for
// the preview's width, and the reset of one row.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ProcUnit1.h"

namespace kaleidra {
namespace {

struct expectedRow {
  const char *name;
  driverRoutine driver;
  stepRoutine step;
  animateAction animate;
  int frame;
  const char *points;
  bool quarterTurn;
  float scroll;
  bool joy, hits;
  std::vector<std::string> params; // x ... g; missing ones are empty
};

using A = animateAction;
const expectedRow rows[] = {
    {"Chip",
     planarDriver,
     chipStep,
     A::cyclePalette,
     3,
     "20000",
     true,
     1,
     false,
     false,
     {"-0.37", "0.21", "9.0", "8.0", "1.0"}},
    {"Hopalong",
     planarDriver,
     hopalongStep,
     A::cyclePalette,
     1,
     "10000",
     true,
     2,
     false,
     false,
     {"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5"}},
    {"Martin",
     planarDriver,
     martinStep,
     A::cyclePalette,
     3,
     "20000",
     true,
     1,
     false,
     false,
     {"0.09", "0.07", "3.14", "1", "0"}},
    {"Quadruptwo",
     planarDriver,
     quadruptwoStep,
     A::cyclePalette,
     3,
     "10000",
     true,
     1,
     false,
     false,
     {"-0.30", "0.78", "24", "1.0", "5.0"}},
    {"Threeply",
     planarDriver,
     threeplyStep,
     A::cyclePalette,
     3,
     "10000",
     true,
     1,
     false,
     false,
     {"0.23", "0.46", "5.0", "1.7", "1.0"}},
    {"KAM Torus",
     kamDriver,
     nullptr,
     A::advanceTheta,
     2,
     "100",
     false,
     10,
     false,
     false,
     {"7.63", "5.00", "0.020", "1.5"}},
    {"Lorenz two lobe",
     spatialFlowDriver,
     lorenzTwoLobeStep,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.57", "4.0", "11", "1.0", "0.020"}},
    {"Lorenz three lobe",
     spatialFlowDriver,
     lorenzThreeLobeStep,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.57", "4.0", "11", "1.0", "0.020"}},
    {"Lorenz four lobe",
     spatialFlowDriver,
     lorenzFourLobeStep,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.57", "3.8", "11", "1.0", "0.020"}},
    {"Lorenz one lobe",
     spatialFlowDriver,
     lorenzOneLobeStep,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "0.0", "3.5", "11", "1.0", "0.020"}},
    {"Rossler",
     spatialFlowDriver,
     rosslerStep,
     A::rotateView,
     4,
     "10000",
     false,
     4,
     true,
     false,
     {"0.0", "1.18", "0.20", "0.2", "5.7", "0.040"}},
    {"Latoocarfian",
     spatialMapDriver,
     latoocarfianStep,
     A::rotateView,
     5,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "1.6", "3.0", "0.5", "0.8"}},
    {"Latoocarfian mutation alpha",
     spatialMapDriver,
     mutationAlphaStep,
     A::rotateView,
     7,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "1.6", "1.5", "0.5"}},
    {"Latoocarfian mutation beta",
     spatialMapDriver,
     mutationBetaStep,
     A::rotateView,
     6,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "1.7", "1.6"}},
    {"Latoocarfian mutation gamma",
     spatialMapDriver,
     mutationGammaStep,
     A::rotateView,
     6,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "3.0", "2.0"}},
    {"Pickover",
     spatialMapDriver,
     pickoverStep,
     A::rotateView,
     5,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "2.6", "2.0", "1.3", "0.7"}},
    {"Icon",
     iconDriver,
     nullptr,
     A::rotateView,
     8,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "-2.5", "0.0", "0.9", "2.5", "0.0", "3"}},
    {"Icon 2",
     iconDriver,
     nullptr,
     A::rotateView,
     9,
     "10000",
     false,
     4,
     true,
     true,
     {"0.0", "0.0", "-1.0", "-0.02", "-0.75", "0.04", "1.5", "3", "24"}},
};

class ProcedureTable : public ::testing::Test {
protected:
  void SetUp() override {
    for (procedureID &row : procedureTable) row = procedureID{};
  }
};

TEST_F(ProcedureTable, EveryRowHoldsItsDefaults) {
  setDefaultParameters(0);
  for (int index = 1; index <= procedureCount; ++index) {
    SCOPED_TRACE(index);
    const expectedRow &e = rows[index - 1];
    const procedureID &row = procedureTable[index];
    EXPECT_EQ(row.name, e.name);
    EXPECT_EQ(row.driver, e.driver);
    EXPECT_EQ(row.step, e.step);
    EXPECT_EQ(row.animate, e.animate);
    EXPECT_EQ(row.frameClass, e.frame);
    EXPECT_EQ(row.points, e.points);
    // pi/4 as the nearest single, 0.785398185...
    EXPECT_EQ(std::bit_cast<std::uint32_t>(row.rotation), e.quarterTurn ? 0x3F490FDBu : 0u);
    EXPECT_EQ(row.scrollPosition, e.scroll);
    EXPECT_EQ(row.joyButtons, e.joy);
    EXPECT_EQ(row.hitCounts, e.hits);
    for (int k = 1; k <= 9; ++k)
      EXPECT_EQ(row.param(k), k <= int(e.params.size()) ? e.params[k - 1] : "") << "text " << k;
  }
}

TEST_F(ProcedureTable, PreviewCentresFollowThePreviewWidth) {
  struct widthCase {
    int width;
    std::int16_t half;
  } cases[] = {{160, 80}, {161, 80}, {163, 82}, {200, 100}}; // W/2 rounds half to even
  for (const widthCase &t : cases) {
    setDefaultParameters(0, t.width);
    for (int index = 1; index <= procedureCount; ++index) {
      EXPECT_EQ(procedureTable[index].previewCenterX, t.half) << index;
      EXPECT_EQ(procedureTable[index].previewCenterY, index == 6 ? t.width - 1 : t.half) << index;
    }
  }
}

TEST_F(ProcedureTable, ResettingOneRowLeavesTheOthers) {
  setDefaultParameters(0);
  for (int index = 1; index <= procedureCount; ++index) {
    procedureID &row = procedureTable[index];
    for (int k = 1; k <= 9; ++k) row.param(k) = "edited";
    row.points = "7";
    row.scrollPosition = 0.5f;
  }
  setDefaultParameters(1, 200);

  const procedureID &chip = procedureTable[1];
  EXPECT_EQ(chip.x, "-0.37");
  EXPECT_EQ(chip.y, "0.21");
  EXPECT_EQ(chip.a, "9.0");
  EXPECT_EQ(chip.b, "8.0");
  EXPECT_EQ(chip.c, "1.0");
  EXPECT_EQ(chip.d, "edited") << "a slot without a default keeps its text";
  EXPECT_EQ(chip.g, "edited");
  EXPECT_EQ(chip.points, "20000");
  EXPECT_EQ(chip.scrollPosition, 1.0f);
  EXPECT_EQ(chip.previewCenterX, 100);
  for (int index = 2; index <= procedureCount; ++index) {
    EXPECT_EQ(procedureTable[index].x, "edited") << index;
    EXPECT_EQ(procedureTable[index].points, "7") << index;
    EXPECT_EQ(procedureTable[index].previewCenterX, 80) << index;
  }

  for (std::uint8_t other : {19, 200, 255}) setDefaultParameters(other);
  EXPECT_EQ(procedureTable[2].x, "edited");
  EXPECT_EQ(procedureTable[18].points, "7");
}

} // namespace
} // namespace kaleidra
