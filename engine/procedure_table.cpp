// The built-in defaults of the 18 procedures and the routine that puts them in the table.
#include <cmath>

#include "engine/ProcUnit1.h"

namespace kaleidra {

namespace {

// One row of the built-in table. The entries of `defaults` are filled by position, so adding,
// removing or reordering a member here means changing every entry in step.
struct rowDefaults {
  const char *name;
  driverRoutine driver;
  // nullptr in the KAM Torus and the two Icon rows, which name only a driver, so test it before
  // calling.
  stepRoutine step;
  // In the table, `rotateView` goes with exactly the rows that set `joyButtons`; a new row that
  // turns its view needs both.
  animateAction animate;
  // Several rows may share a number: Chip, Martin, Quadruptwo and Threeply all use 3.
  int frameClass;
  bool centreAtBottom; // preview origin at (W/2, W - 1) instead of (W/2, W/2)
  const char *points;
  float rotation;
  float scrollPosition;
  bool joyButtons;
  // Set for the rows drawn by `spatialMapDriver` or `iconDriver`, and false for the planar, torus
  // and flow rows.
  bool hitCounts;
  // A row may list fewer than nine texts, because the language sets the remaining pointers to
  // null: Chip gives five, so slots 6 to 9 have no default.
  const char *params[9]; // nullptr: the row has no default, the slot keeps its text
};

// The Single nearest to pi/4.
constexpr float quarterPi = static_cast<float>(0.785398163397448309615660845819875721L);

using A = animateAction;

// clang-format off
// name, driver, step, animate, frame, origin at bottom, points, rotation, scrollPosition,
// joyButtons, hitCounts, parameter texts 1 ... 9
const rowDefaults defaults[procedureCount] = {
    {"Chip", planarDriver, chipStep, A::cyclePalette, 3, false, "20000", quarterPi, 1.0f, false, false, {"-0.37", "0.21", "9.0", "8.0", "1.0"}},
    {"Hopalong", planarDriver, hopalongStep, A::cyclePalette, 1, false, "10000", quarterPi, 2.0f, false, false, {"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5"}},
    {"Martin", planarDriver, martinStep, A::cyclePalette, 3, false, "20000", quarterPi, 1.0f, false, false, {"0.09", "0.07", "3.14", "1", "0"}},
    {"Quadruptwo", planarDriver, quadruptwoStep, A::cyclePalette, 3, false, "10000", quarterPi, 1.0f, false, false, {"-0.30", "0.78", "24", "1.0", "5.0"}},
    {"Threeply", planarDriver, threeplyStep, A::cyclePalette, 3, false, "10000", quarterPi, 1.0f, false, false, {"0.23", "0.46", "5.0", "1.7", "1.0"}},
    {"KAM Torus", kamDriver, nullptr, A::advanceTheta, 2, true, "100", 0.0f, 10.0f, false, false, {"7.63", "5.00", "0.020", "1.5"}},
    {"Lorenz two lobe", spatialFlowDriver, lorenzTwoLobeStep, A::rotateView, 4, false, "10000", 0.0f, 4.0f, true, false, {"0.0", "1.57", "4.0", "11", "1.0", "0.020"}},
    {"Lorenz three lobe", spatialFlowDriver, lorenzThreeLobeStep, A::rotateView, 4, false, "10000", 0.0f, 4.0f, true, false, {"0.0", "1.57", "4.0", "11", "1.0", "0.020"}},
    {"Lorenz four lobe", spatialFlowDriver, lorenzFourLobeStep, A::rotateView, 4, false, "10000", 0.0f, 4.0f, true, false, {"0.0", "1.57", "3.8", "11", "1.0", "0.020"}},
    {"Lorenz one lobe", spatialFlowDriver, lorenzOneLobeStep, A::rotateView, 4, false, "10000", 0.0f, 4.0f, true, false, {"0.0", "0.0", "3.5", "11", "1.0", "0.020"}},
    {"Rossler", spatialFlowDriver, rosslerStep, A::rotateView, 4, false, "10000", 0.0f, 4.0f, true, false, {"0.0", "1.18", "0.20", "0.2", "5.7", "0.040"}},
    {"Latoocarfian", spatialMapDriver, latoocarfianStep, A::rotateView, 5, false, "10000", 0.0f, 4.0f, true, true, {"0.0", "0.0", "1.6", "3.0", "0.5", "0.8"}},
    {"Latoocarfian mutation alpha", spatialMapDriver, mutationAlphaStep, A::rotateView, 7, false, "10000", 0.0f, 4.0f, true, true, {"0.0", "0.0", "1.6", "1.5", "0.5"}},
    {"Latoocarfian mutation beta", spatialMapDriver, mutationBetaStep, A::rotateView, 6, false, "10000", 0.0f, 4.0f, true, true, {"0.0", "0.0", "1.7", "1.6"}},
    {"Latoocarfian mutation gamma", spatialMapDriver, mutationGammaStep, A::rotateView, 6, false, "10000", 0.0f, 4.0f, true, true, {"0.0", "0.0", "3.0", "2.0"}},
    {"Pickover", spatialMapDriver, pickoverStep, A::rotateView, 5, false, "10000", 0.0f, 4.0f, true, true, {"0.0", "0.0", "2.6", "2.0", "1.3", "0.7"}},
    {"Icon", iconDriver, nullptr, A::rotateView, 8, false, "10000", 0.0f, 4.0f, true, true, {"0.0", "0.0", "-2.5", "0.0", "0.9", "2.5", "0.0", "3"}},
    {"Icon 2", iconDriver, nullptr, A::rotateView, 9, false, "10000", 0.0f, 4.0f, true, true, {"0.0", "0.0", "-1.0", "-0.02", "-0.75", "0.04", "1.5", "3", "24"}},
};
// clang-format on

void fillRow(int index, int previewWidth) {
  // Indexes count from 1 but the array from 0, so 6 reads `defaults[5]`, the KAM Torus. Nothing is
  // checked here: 0 would read before the array, and the caller keeps the index in range.
  const rowDefaults &d = defaults[index - 1];
  procedureID &row = procedureTable[index];
  row.name = d.name;
  row.driver = d.driver;
  row.step = d.step;
  row.animate = d.animate;
  // Under the default rounding mode halves go to the even number: a width of 160 gives 80, 161
  // gives 80 and 163 gives 82.
  const auto half = static_cast<std::int16_t>(std::nearbyint(previewWidth / 2.0L));
  row.previewCenterX = half;
  // The last pixel row counted from 0: a width of 160 puts the origin at (80, 159).
  row.previewCenterY = d.centreAtBottom ? static_cast<std::int16_t>(previewWidth - 1) : half;
  row.frameClass = d.frameClass;
  // Slots without a default are skipped, not cleared, so resetting Chip rewrites slots 1 to 5 and
  // leaves 6 to 9 as they were.
  for (int k = 1; k <= 9; ++k)
    if (d.params[k - 1] != nullptr) row.param(k) = d.params[k - 1];
  row.points = d.points;
  row.rotation = d.rotation;
  row.scrollPosition = d.scrollPosition;
  row.joyButtons = d.joyButtons;
  row.hitCounts = d.hitCounts;
}

} // namespace

// The argument narrows to eight bits before the tests: 256 arrives as 0 and resets every row.
void setDefaultParameters(std::uint8_t which, int previewWidth) {
  if (which == 0) {
    for (int index = 1; index <= procedureCount; ++index) fillRow(index, previewWidth);
  } else if (which <= procedureCount) {
    // Larger values fall through without effect, which keeps `fillRow` inside its array.
    fillRow(which, previewWidth);
  }
}

} // namespace kaleidra
