// Progress and cancellation: reportProgress itself, the counts the planar driver reports,
// and a draw stopped by its cancel flag.
#include <gtest/gtest.h>

#include <atomic>
#include <cfenv>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/step_routines.h"
#include "numbers/number_text.h"
#include "planar_reference.h"
#include "planar_test_support.h"

namespace kaleidra::test {
namespace {

// Follows a draw through its two passes, the first fitting the picture and the second plotting it,
// with reports made along the way. A report hands its count to the sink when it is due, or throws
// AbortSignal when the cancel flag is set, and the draw then ends with the abort outcome. Tests
// choose a row with select, adjust the request, and compare labels, step counts and grid cells
// afterwards. The onReport hook raises the cancel flag from inside a report, so the draw itself
// stops only at the next one.
class Progress : public DriverTest {};

TEST_F(Progress, ShowsMultiplesOfTheIntervalAndTheTotal) {
  // A count is shown when it is a multiple of the interval or equals the total. 0 is a multiple of
  // everything, so it is shown, and 10 of 10 is shown although the interval is 100000.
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
    reportProgress(context(), t.count, t.total, t.interval);
    if (t.label)
      EXPECT_EQ(progress.labels, std::vector<std::string>{t.label});
    else
      EXPECT_TRUE(progress.labels.empty());
  }
  // Without a sink or a cancel flag nothing is shown and nothing stops.
  EXPECT_NO_THROW(reportProgress(drawContext{}, 0, 10, 100000));
}

TEST_F(Progress, RaisesTheSilentAbortOnceCancelled) {
  cancel = true;
  EXPECT_THROW(reportProgress(context(), 0, 10, 100000), AbortSignal);
  // A count of 1 would show nothing, yet it still throws: the cancel flag is looked at in every
  // report, not just in those that are shown.
  EXPECT_THROW(reportProgress(context(), 1, 10, 100000), AbortSignal);
  EXPECT_TRUE(progress.labels.empty());
}

// Disturbs the flags in both directions, by wiping what was set and by setting one that was not.
struct flagRaisingSink : progressSink {
  void progress(std::uint32_t) override {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_OVERFLOW);
  }
};

TEST_F(Progress, TheSinkNeitherSeesNorLeavesTheDrawsFlags) {
  flagRaisingSink raising;
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_DIVBYZERO);
  reportProgress(drawContext{nullptr, &raising}, 0, 10, 100000);
  // The flags from before the call must be back afterwards. Otherwise a zero division of the draw
  // would be lost, or an overflow in the sink could be taken for the draw's own.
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

// i runs from 1 and halves round to even, so neighbouring steps share a count: 199999 / 2 =
// 99999.5, 200000 / 2 and 200001 / 2 = 100000.5 all give 100000, and the label appears three
// times. "0" appears at step 1 because 0.5 rounds to 0.
TEST_F(Progress, PlanarCountsAndWhereTheyAreShown) {
  select(procedureIndexOf("Martin1"));
  request.points = "250000";
  ASSERT_EQ(drawWith<countingMap>(), outcomeKind::none);
  std::vector<std::pair<std::string, long>> seen;
  for (std::size_t k = 0; k < progress.labels.size(); ++k)
    seen.emplace_back(progress.labels[k], progress.stepsAtLabel[k]);
  EXPECT_EQ(seen, labelsOf250000);
}

TEST_F(Progress, AnInlinedFormulaShowsTheSameLabels) {
  select(procedureIndexOf("Hopalong1"));
  request.points = "250000";
  ASSERT_EQ(draw(), outcomeKind::none);
  std::vector<std::string> expected;
  for (const auto &label : labelsOf250000) expected.push_back(label.first);
  EXPECT_EQ(progress.labels, expected);
}

TEST_F(Progress, ADrawWithoutASinkGivesTheSameGrid) {
  select(procedureIndexOf("Hopalong1"));
  request.points = "250000";
  ASSERT_EQ(draw(), outcomeKind::none);
  // Taken before startOutcome, since the second draw needs a new outcome.
  const auto withSink = gridCells();
  const imageGeometry fitted = outcome.geometry;
  startOutcome();
  ASSERT_EQ(runDraw([&] { runDriver(request, outcome, drawContext{}); }), outcomeKind::none);
  EXPECT_EQ(gridCells(), withSink);
  EXPECT_EQ(outcome.geometry.imageScale, fitted.imageScale);
}

TEST_F(Progress, ACancelInTheFirstPassStopsAtTheNextReport) {
  select(procedureIndexOf("Martin1"));
  request.points = "250000";
  onReport = [this](int report) {
    if (report == 2) cancel = true; // the first "100,000", i = 199999
  };
  EXPECT_EQ(drawWith<countingMap>(), outcomeKind::abort);
  // The flag goes up during the report of step 199999; step 200000 is still computed and its
  // report then throws.
  EXPECT_EQ(stepCalls, 200000);
  EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f)) << "the draw's own grid, unplotted";
}

TEST_F(Progress, ACancelInThePlotPassLeavesWhatWasPlotted) {
  select(procedureIndexOf("Hopalong1"));
  request.points = "250000";
  planarReference r;
  r.step = hopalongStep;
  // These must equal the default texts of the Hopalong row, which the draw reads through the
  // request.
  r.x0 = 0.55L, r.y0 = 0.09L, r.a = 0.2L, r.b = -0.5L, r.c = 0.4L, r.d = 0.5L;
  r.theta = table[procedureIndexOf("Hopalong1")].rotation;
  r.n = 250000;
  r.geometry = request.geometry;
  // The first "200,000" is shown at i = 149999 of the plot pass; the report of i = 150000
  // raises the abort after that point was plotted.
  const auto expected = r.run(150000);
  // With nothing plotted by then, the comparison of cells would hold for an empty grid and prove
  // nothing.
  ASSERT_GT(expected.written, 0);
  onReport = [this](int report) {
    // Report 1 is "0" and reports 2 to 4 are "100,000", so the fifth is the first "200,000".
    if (report == 5) cancel = true;
  };
  EXPECT_EQ(draw(), outcomeKind::abort);
  EXPECT_EQ(progress.labels.back(), "200,000");
  EXPECT_EQ(gridCells(), expected.cells);
  EXPECT_NE(gridCells(), r.run().cells) << "the cancel must stop the plot early";
  EXPECT_EQ(outcome.geometry.imageScale, expected.scale) << "the fit is kept";
  EXPECT_EQ(outcome.buffers.maxValue, 0.0f) << "maxValue is set only by a finished draw";
}

TEST_F(Progress, ACancelledDrawLeavesItsOwnGridAndNotThePrevious) {
  for (int row : {procedureIndexOf("Hopalong1"), procedureIndexOf("KAMTorus1")}) {
    select(row);
    // Has the size the draw needs and one marked cell, so a draw that cleared or reused this grid
    // instead of making its own would be caught.
    auto previous = std::make_shared<Grid<float>>();
    previous->create(40, 40);
    (*previous)[3][4] = 9;
    outcome.buffers.valueGrid = previous;
    progress = {};
    onReport = [this](int report) {
      if (report == 1) cancel = true;
    };
    // Still true from the row before, which would stop this draw one report too early.
    cancel = false;
    EXPECT_EQ(draw(), outcomeKind::abort) << row;
    EXPECT_NE(outcome.buffers.valueGrid, previous) << row;
    EXPECT_EQ(gridCells(), std::vector<float>(1600, 0.0f)) << row;
    EXPECT_EQ((*previous)[3][4], 9.0f) << row;
  }
}

// x counts the steps, and the step that reaches faultAt overflows.
long faultAt = 0;
struct overflowingMap {
  static overflowingMap prepared(const planarCoefficients &) { return {}; }
  template <class Check>
  void step(long double &x, long double &y, const planarCoefficients &, Check check) const {
    ++stepCalls;
    x += 1;
    // Doubling the largest long double overflows to infinity. It is put in y, so x goes on as a
    // plain step counter.
    if (x == faultAt) y = std::numeric_limits<long double>::max() * 2;
    check(x, y);
  }
};

TEST_F(Progress, AFaultStopsTheDrawBeforeItsReport) {
  select(procedureIndexOf("Martin1"));
  // x has to start at 0 for it to equal the number of steps taken, which faultAt relies on.
  request.params[0] = request.params[1] = "0";
  request.points = "250000";
  struct faultCase {
    long at;
    std::vector<std::string> labels;
  } cases[] = {{199999, {"0"}}, {200000, {"0", "100,000"}}, {1, {}}};
  // The step comes before its report. A fault at 199999 therefore comes just before the first
  // "100,000", one at 200000 just after it, and one at step 1 before even "0" is shown.
  for (const faultCase &t : cases) {
    progress = {};
    faultAt = t.at;
    EXPECT_EQ(drawWith<overflowingMap>(), outcomeKind::overflow) << t.at;
    EXPECT_EQ(progress.labels, t.labels) << t.at;
  }
}

TEST_F(Progress, ADrawCancelledBeforeItStartsStopsAtItsFirstReport) {
  select(procedureIndexOf("Martin1"));
  request.points = "1000";
  cancel = true;
  EXPECT_EQ(drawWith<countingMap>(), outcomeKind::abort);
  // The flag is not looked at before the loop, so one step runs before the first report throws.
  // The grid exists by then.
  EXPECT_EQ(stepCalls, 1);
  EXPECT_EQ(grid().rows(), 40u);
}

TEST_F(Progress, TotalOfTheDraw) {
  // Oversampling multiplies the total by 16 for Pickover and Icon but not for Hopalong. 16 *
  // 2147483647 = 34359738352 does not fit in 32 bits, hence the 64-bit total. A negative or
  // unreadable point count gives 0 instead of an error.
  struct totalCase {
    const char *item;
    const char *points;
    bool oversample;
    std::uint64_t total;
  } cases[] = {
      {"Hopalong1", "1000", false, 1000},
      {"Hopalong1", "1000", true, 1000},
      {"Pickover1", "1000", true, 16000},
      {"Pickover1", "1000", false, 1000},
      {"Icon1", "2147483647", true, 16ull * 2147483647},
      {"Pickover1", "-1", true, 0},
      {"Hopalong1", "many", false, 0},
  };
  for (const totalCase &t : cases) {
    drawRequest r;
    r.procedureIndex = procedureIndexOf(t.item);
    r.points = t.points;
    r.oversample = t.oversample;
    EXPECT_EQ(progressTotal(r), t.total) << t.item << ' ' << t.points;
  }
}

} // namespace
} // namespace kaleidra::test
