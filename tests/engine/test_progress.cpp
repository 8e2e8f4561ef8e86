// Progress, labels and abort: reportProgress itself, the counts the planar driver reports,
// and a draw stopped from the event hook.
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "planar_reference.h"
#include "planar_test_support.h"

namespace kaleidra::test {
namespace {

class Progress : public DriverTest {};

TEST_F(Progress, ShowsMultiplesOfTheIntervalAndTheTotal) {
  struct reportCase {
    std::uint32_t count, total, interval;
    const char *label; // nullptr: nothing shown
  } cases[] = {
      {0, 10, 100000, "0"},
      {1, 10, 100000, nullptr},
      {10, 10, 100000, "10"},
      {100000, 250000, 100000, "100,000"},
      {100001, 250000, 100000, nullptr},
      {2000, 5000, 1000, "2,000"},
      {1234567, 1234567, 100000, "1,234,567"},
  };
  for (const reportCase &t : cases) {
    progress = {};
    reportProgress(t.count, t.total, t.interval);
    if (t.label) {
      EXPECT_EQ(progress.labels, std::vector<std::string>{t.label});
      EXPECT_EQ(progress.events, 1);
    } else {
      EXPECT_TRUE(progress.labels.empty());
      EXPECT_EQ(progress.events, 0);
    }
  }
}

TEST_F(Progress, AutoRedrawShowsNothing) {
  autoRedrawInForce = true;
  reportProgress(0, 10, 100000);
  reportProgress(10, 10, 100000);
  EXPECT_TRUE(progress.labels.empty());
  EXPECT_EQ(progress.events, 0);
}

TEST_F(Progress, RaisesTheSilentAbortUnlessADrawRuns) {
  for (drawStateKind state : {drawStateKind::no, drawStateKind::aborted}) {
    drawState = state;
    EXPECT_THROW(reportProgress(0, 10, 100000), AbortSignal);
  }
  EXPECT_TRUE(progress.labels.empty());
  EXPECT_EQ(progress.events, 0);
}

void raiseOverflowAndClearTheRest() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_OVERFLOW);
}

TEST_F(Progress, EventsNeitherSeeNorLeaveTheDrawsFlags) {
  setProgressHooks(nullptr, raiseOverflowAndClearTheRest);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  reportProgress(0, 10, 100000);
  EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
  std::feclearexcept(FE_ALL_EXCEPT);
}

// N = 250000: the first pass counts Round(i / 2) up to 125000, the second Round((i + N) / 2).
const std::vector<std::pair<std::string, long>> labelsOf250000 = {
    {"0", 1},
    {"100,000", 199999},
    {"100,000", 200000},
    {"100,000", 200001},
    {"200,000", 250000 + 149999},
    {"200,000", 250000 + 150000},
    {"200,000", 250000 + 150001},
    {"250,000", 250000 + 249999},
    {"250,000", 250000 + 250000},
};

TEST_F(Progress, PlanarCountsAndWhereTheyAreShown) {
  selectWithStep(countingStep);
  currentInputs.points = "250000";
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  std::vector<std::pair<std::string, long>> seen;
  for (std::size_t k = 0; k < progress.labels.size(); ++k)
    seen.emplace_back(progress.labels[k], progress.stepsAtLabel[k]);
  EXPECT_EQ(seen, labelsOf250000);
  EXPECT_EQ(progress.events, int(labelsOf250000.size()));
}

TEST_F(Progress, AnInlinedFormulaShowsTheSameLabels) {
  select(2);
  currentInputs.points = "250000";
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  std::vector<std::string> expected;
  for (const auto &label : labelsOf250000) expected.push_back(label.first);
  EXPECT_EQ(progress.labels, expected);
}

TEST_F(Progress, AutoRedrawDrawsWithoutLabelsOrEvents) {
  select(2);
  currentInputs.points = "250000";
  autoRedrawInForce = true;
  ASSERT_EQ(runDraw(planarDriver), outcome::none);
  EXPECT_TRUE(progress.labels.empty());
  EXPECT_EQ(progress.events, 0);
}

TEST_F(Progress, AbortInTheFirstPassStopsAtTheNextReport) {
  selectWithStep(countingStep);
  currentInputs.points = "250000";
  onEvent = [](int event) {
    if (event == 2) drawState = drawStateKind::aborted; // the first "100,000", i = 199999
  };
  EXPECT_EQ(runDraw(planarDriver), outcome::abort);
  EXPECT_EQ(stepCalls, 200000);
  EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f));
}

TEST_F(Progress, AbortInThePlotPassKeepsWhatWasPlotted) {
  select(2);
  currentInputs.points = "250000";
  planarReference r;
  r.step = hopalongStep;
  r.x0 = 0.55L, r.y0 = 0.09L, r.a = 0.2L, r.b = -0.5L, r.c = 0.4L, r.d = 0.5L;
  r.theta = procedureTable[2].rotation;
  r.n = 250000;
  // The first "200,000" is shown at i = 149999 of the plot pass; the report of i = 150000
  // raises the abort after that point was plotted.
  const auto expected = r.run(150000);
  ASSERT_GT(expected.written, 0);
  onEvent = [](int event) {
    if (event == 5) drawState = drawStateKind::aborted;
  };
  EXPECT_EQ(runDraw(planarDriver), outcome::abort);
  EXPECT_EQ(progress.labels.back(), "200,000");
  EXPECT_EQ(gridCells(), expected.cells);
  EXPECT_NE(gridCells(), r.run().cells) << "the abort must stop the plot early";
}

// x counts the steps, and the step that reaches faultAt overflows.
long faultAt = 0;
void overflowingStep(long double &x, long double &y, long double &, long double, long double,
                     long double, long double) {
  ++stepCalls;
  x += 1;
  if (x == faultAt) y = std::numeric_limits<long double>::max() * 2;
}

TEST_F(Progress, AFaultStopsTheDrawBeforeItsReport) {
  selectWithStep(overflowingStep);
  currentInputs.params[0] = currentInputs.params[1] = "0";
  currentInputs.points = "250000";
  struct faultCase {
    long at;
    std::vector<std::string> labels;
  } cases[] = {{199999, {"0"}}, {200000, {"0", "100,000"}}, {1, {}}};
  for (const faultCase &t : cases) {
    progress = {};
    faultAt = t.at;
    EXPECT_EQ(runDraw(planarDriver), outcome::overflow) << t.at;
    EXPECT_EQ(progress.labels, t.labels) << t.at;
  }
}

TEST_F(Progress, AnImageResizedWhileEventsRunStopsThePlot) {
  // The buffer keeps the size of the draw's start; the plot must not place points by the
  // new size, which would put them outside it.
  struct resizeCase {
    std::uint8_t row;
    driverRoutine driver;
  } cases[] = {{2, planarDriver}, {6, kamDriver}};
  for (const resizeCase &t : cases) {
    select(t.row);
    imageWidth = imageHeight = 40;
    onEvent = [](int event) {
      if (event == 1) imageWidth = imageHeight = 80;
    };
    EXPECT_EQ(runDraw(t.driver), outcome::abort) << int(t.row);
    EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f)) << int(t.row);
    progress = {};
  }
}

TEST_F(Progress, ADriverCalledWhileNoDrawRunsStopsAtItsFirstReport) {
  selectWithStep(countingStep);
  currentInputs.points = "1000";
  drawState = drawStateKind::no;
  valueGrid.create(1, 1);
  EXPECT_EQ(runDraw(planarDriver), outcome::abort);
  EXPECT_EQ(stepCalls, 1);
  EXPECT_EQ(valueGrid.rows(), 40u);
}

} // namespace
} // namespace kaleidra::test
