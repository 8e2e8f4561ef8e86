// Draft pictures: every procedure drafts the buffer its paint reads, the same attractor in
// the same view as the exact draw; a time budget cuts the orbits short; cancel, abort and
// bad texts end a draft as they end an exact draw.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "default_picture.h"
#include "engine/draft_driver.h"
#include "engine/procedure_registry.h"
#include "render/draft_picture.h"
#include "render/draw_picture.h"
#include "render/finished_estimate.h"

namespace kaleidra {
namespace {

const int chipRow = procedureIndexOf("Chip1"), hopalongRow = procedureIndexOf("Hopalong1");

pictureRequest requestFor(int index, const char *points, int threads = 4) {
  return defaultPictureRequest(index, points, 120, 100, threads);
}

// Filled cells of the buffer a family's paint reads, as one flag per cell.
std::vector<bool> filledCells(const drawBuffers &b, std::size_t &rows, std::size_t &columns) {
  std::vector<bool> filled;
  if (b.valueGrid && (!b.depthGrid || b.valueGrid->rows() > 0)) {
    rows = b.valueGrid->rows();
    columns = b.valueGrid->columns();
    for (std::size_t i = 0; i < rows * columns; ++i) filled.push_back(b.valueGrid->data()[i] > 0);
  } else {
    rows = b.depthGrid->rows();
    columns = b.depthGrid->columns();
    for (std::size_t i = 0; i < rows * columns; ++i)
      filled.push_back(b.depthGrid->data()[i].hits > 0);
  }
  return filled;
}

// The share of the draft's filled cells that have a filled cell of the exact draw within
// two cells: near 1 when both show the same figure in the same place.
double shareNearExact(const drawBuffers &exact, const drawBuffers &draft) {
  std::size_t rows = 0, columns = 0, draftRows = 0, draftColumns = 0;
  const std::vector<bool> e = filledCells(exact, rows, columns);
  const std::vector<bool> d = filledCells(draft, draftRows, draftColumns);
  EXPECT_EQ(rows, draftRows);
  EXPECT_EQ(columns, draftColumns);
  std::size_t near = 0, total = 0;
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c) {
      if (!d[r * columns + c]) continue;
      ++total;
      bool found = false;
      for (long dr = -2; dr <= 2 && !found; ++dr)
        for (long dc = -2; dc <= 2 && !found; ++dc) {
          const long rr = long(r) + dr, cc = long(c) + dc;
          found = rr >= 0 && cc >= 0 && rr < long(rows) && cc < long(columns) &&
                  e[std::size_t(rr) * columns + std::size_t(cc)];
        }
      near += found;
    }
  return total == 0 ? 0 : double(near) / total;
}

// The mean depth shade of a depth grid's filled cells.
double meanShade(const drawBuffers &b) {
  double sum = 0;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < b.depthGrid->rows() * b.depthGrid->columns(); ++i) {
    const depthCell &cell = b.depthGrid->data()[i];
    if (cell.hits == 0) continue;
    sum += cell.shade;
    ++filled;
  }
  return filled == 0 ? 0 : sum / double(filled);
}

drawBuffers onlyFamilyBuffer(drawBuffers b, int index) {
  if (paintKindOf(procedureAt(index).family) == paintKind::valueGrid)
    b.depthGrid.reset();
  else
    b.valueGrid.reset();
  return b;
}

TEST(DraftPicture, EveryProcedureDraftsTheFigureOfItsExactDraw) {
  for (const procedureDefinition &row : procedureDefinitions()) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(hasDraftStep(row));
    const bool torus =
        row.fieldWith(fieldRole::startX) == 0 && row.family == procedureFamily::valueGrid;
    const pictureRequest request = requestFor(row.index, torus ? "300" : "60000");
    const pictureResult exact = drawPicture(request, {});
    const draftPicture draft = drawDraftPicture(request, {}, rendererDraftLimits());
    ASSERT_FALSE(exact.failure);
    ASSERT_FALSE(draft.result.failure) << draft.result.failureText;
    EXPECT_TRUE(draft.result.picture.painted);
    EXPECT_EQ(draft.result.picture.image.width(), exact.picture.image.width());
    EXPECT_EQ(draft.result.picture.image.height(), exact.picture.image.height());
    // Every point is drawn without a time budget (less what the orbits' split leaves).
    if (!torus) {
      EXPECT_LE(draft.report.points, 60000u);
      EXPECT_GE(draft.report.points + 4 * draft.report.orbits, 60000u);
    }
    const drawBuffers e = onlyFamilyBuffer(exact.outcome.buffers, row.index);
    const drawBuffers d = onlyFamilyBuffer(draft.result.outcome.buffers, row.index);
    // The planar maps keep area: their orbits wander for a long time before they fill their
    // figure, and the orbit in double precision wanders elsewhere than the exact one. The
    // attractors of the other families are the same after a few steps.
    const bool planar = row.family == procedureFamily::valueGrid && !torus;
    EXPECT_GT(shareNearExact(e, d), planar ? 0.6 : 0.9);
    // The same view, fitted to nearly the same extents.
    EXPECT_NEAR(draft.result.outcome.geometry.imageScale, exact.outcome.geometry.imageScale,
                (planar ? 0.8 : 0.1) * exact.outcome.geometry.imageScale);
    // Seen from the same side: the same mean depth (0 for the maps of the plane, seen flat).
    if (d.depthGrid) {
      EXPECT_NEAR(meanShade(d), meanShade(e), 8.0);
    }
    if (row.hitCounts()) {
      EXPECT_GT(d.hitMax, 0u);
    } else {
      EXPECT_GT(d.maxValue, 0.0f);
    }
  }
}

// Bytes of every buffer a draft leaves, for comparing drafts cell by cell.
template <class T> std::string bytesOf(const std::shared_ptr<const Grid<T>> &g) {
  if (!g) return "none";
  return std::string(reinterpret_cast<const char *>(g->data()),
                     g->rows() * g->columns() * sizeof(T));
}

TEST(DraftPicture, ADraftOfEveryPointIsTheSameAtAnyThreadCount) {
  // Planned for so short a time that even these few points take dozens of orbits.
  const draftLimits manyOrbits{std::chrono::microseconds(0), std::chrono::microseconds(100)};
  for (const procedureDefinition &row : procedureDefinitions()) {
    if (!hasDraftStep(row)) continue;
    SCOPED_TRACE(row.name);
    std::string first;
    for (int threads : {1, 3, 8}) {
      pictureRequest request = requestFor(row.index, "150000", threads);
      request.draw.oversample = row.hitCounts();
      const draftPicture d = drawDraftPicture(request, {}, manyOrbits);
      ASSERT_FALSE(d.result.failure);
      // (The torus draws one orbit for each of its radii.)
      if (row.formula.draft != &draftSteps::kamTorus) {
        EXPECT_GT(d.report.orbits, 1u);
      }
      const drawBuffers &b = d.result.outcome.buffers;
      const std::string bytes = bytesOf(b.valueGrid) + bytesOf(b.depthGrid) + bytesOf(b.hitCounts) +
                                std::to_string(b.maxValue) + "/" + std::to_string(b.hitMax);
      if (first.empty())
        first = bytes;
      else
        EXPECT_TRUE(bytes == first) << threads << " threads";
    }
  }
}

TEST(DraftPicture, HitCountsOfIndependentOrbitsCountEveryPointOnce) {
  // A planar map fitted to its own orbits keeps every point in the picture.
  const drawRequest request = requestFor(hopalongRow, "1000", 5).draw;
  const orbitHitCounts a = independentOrbitHits(request, 400001, 7);
  ASSERT_TRUE(a.hits);
  EXPECT_EQ(a.points, 400001u);
  EXPECT_GT(a.orbits, 1u);
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < a.hits->rows() * a.hits->columns(); ++i) sum += a.hits->data()[i];
  EXPECT_EQ(sum, 400001u);

  drawRequest oneThread = request;
  oneThread.threads = 1;
  const orbitHitCounts same = independentOrbitHits(oneThread, 400001, 7);
  EXPECT_TRUE(bytesOf(same.hits) == bytesOf(a.hits));
  EXPECT_EQ(same.geometry, a.geometry);
  // Another seed counts other orbits of the same figure.
  const orbitHitCounts other = independentOrbitHits(request, 400001, 8);
  EXPECT_FALSE(bytesOf(other.hits) == bytesOf(a.hits));

  // Seed 0 counts the draft's own orbits, whose counts a draft keeps beside its picture.
  pictureRequest drafted = requestFor(hopalongRow, "400001", 5);
  const draftLimits sameOrbits{std::chrono::microseconds(0), std::chrono::microseconds(1000)};
  const draftPicture d = drawDraftPicture(drafted, {}, sameOrbits);
  ASSERT_TRUE(d.result.outcome.buffers.hitCounts);
  EXPECT_TRUE(bytesOf(independentOrbitHits(request, 400001, 0).hits) ==
              bytesOf(d.result.outcome.buffers.hitCounts));

  // A hit-count row counts in its (oversampled) depth grid: the same counts.
  drawRequest icon = requestFor(procedureIndexOf("Icon1"), "1000", 3).draw;
  icon.oversample = true;
  const orbitHitCounts counted = independentOrbitHits(icon, 200000, 0);
  EXPECT_EQ(counted.oversampleFactor, 4);
  EXPECT_EQ(counted.hits->columns(), 4u * icon.geometry.imageWidth);
}

TEST(DraftPicture, AWindowOfTheGridCountsTheWholeGridsCellsThere) {
  // Every family, fitted to its orbits or on a fixed view, one grid oversampled: each window
  // holds exactly the whole grid's counts of its cells, rows top to bottom.
  struct windowCase {
    cellWindow window;
    std::size_t columns, rows; // after cutting it to the grid
  };
  for (const procedureDefinition &row : procedureDefinitions()) {
    if (!hasDraftStep(row)) continue;
    SCOPED_TRACE(row.name);
    drawRequest request = requestFor(row.index, "1000", 3).draw;
    request.oversample = row.hitCounts() && row.index % 2 == 0;
    const orbitHitCounts whole = independentOrbitHits(request, 150001, 9);
    ASSERT_TRUE(whole.hits);
    const std::size_t gridRows = whole.hits->rows(), gridColumns = whole.hits->columns();
    const std::uint32_t w = std::uint32_t(gridColumns), h = std::uint32_t(gridRows);
    const windowCase cases[] = {
        {{0, 0, w, h}, gridColumns, gridRows},        // the whole grid
        {{w / 5, h / 3, w / 2, h / 4}, w / 2, h / 4}, // inside
        {{0, h - 1, w, 1}, gridColumns, 1},           // the last row
        {{w - 7, h - 5, 40, 40}, 7, 5},               // cut at the corner
        {{w / 2, 0, 1, h}, 1, gridRows},              // one column
    };
    for (const windowCase &c : cases) {
      SCOPED_TRACE(testing::Message() << c.window.left << "," << c.window.top);
      const orbitHitCounts part = independentOrbitHits(request, 150001, 9, {}, c.window);
      ASSERT_TRUE(part.hits);
      ASSERT_EQ(part.hits->columns(), c.columns);
      ASSERT_EQ(part.hits->rows(), c.rows);
      EXPECT_EQ(part.geometry, whole.geometry);
      bool same = true;
      for (std::size_t r = 0; r < c.rows; ++r)
        for (std::size_t k = 0; k < c.columns; ++k)
          same = same && (*part.hits)[r][k] == (*whole.hits)[c.window.top + r][c.window.left + k];
      EXPECT_TRUE(same);
    }
    // A window of no cells counts nothing, and still fits the view.
    const orbitHitCounts none = independentOrbitHits(request, 150001, 9, {}, cellWindow{});
    EXPECT_EQ(none.geometry, whole.geometry);
    EXPECT_TRUE(!none.hits || none.hits->rows() * none.hits->columns() == 0);
  }
}

TEST(DraftPicture, ATimeBudgetCutsTheOrbitsShort) {
  // Far more Chip points than a few milliseconds hold, on any machine.
  const pictureRequest request = requestFor(chipRow, "200000000");
  const draftLimits limits{std::chrono::microseconds(5000), std::chrono::microseconds(4000)};
  const draftPicture draft = drawDraftPicture(request, {}, limits);
  ASSERT_FALSE(draft.result.failure);
  EXPECT_GT(draft.report.points, 0u);
  EXPECT_LT(draft.report.points, 200000000u);
  // The colour range is the points drawn, as an exact draw's is its points.
  EXPECT_EQ(draft.result.outcome.buffers.maxValue, float(draft.report.points));
}

// The mean colour and the number of the pixels a picture shows (not the background), of
// those that `alsoIn` shows too where it is given.
struct shownColours {
  double red = 0, green = 0, blue = 0, luminance = 0;
  int shown = 0;
};
shownColours shownColoursOf(const RgbImage &image, std::uint32_t background,
                            const RgbImage *alsoIn = nullptr) {
  shownColours s;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == background || (alsoIn && alsoIn->pixel(x, y) == background))
        continue;
      const std::uint8_t *p = image.row(y) + 3 * x;
      s.red += p[0];
      s.green += p[1];
      s.blue += p[2];
      ++s.shown;
    }
  if (s.shown > 0) {
    s.red /= s.shown;
    s.green /= s.shown;
    s.blue /= s.shown;
  }
  s.luminance = 0.299 * s.red + 0.587 * s.green + 0.114 * s.blue;
  return s;
}

TEST(DraftPicture, AShortDraftTakesTheColoursOfTheExactPicture) {
  // A draft of a tenth of the points, as a window's draft of a long draw is: the same mean
  // colour and about as many pixels shown as the exact picture, however each is coloured.
  struct colourCase {
    const char *name;
    bool oversample, equalize, density;
    const char *curve;
  };
  const colourCase cases[] = {
      {"Clifford1", true, true, false, "log"},   // hit counts, equalized, oversampled
      {"Clifford1", false, false, false, "log"}, // hit counts, plain ranks
      {"Pickover1", true, true, false, "log"},   // hit counts with depth shades
      {"Icon1", false, true, false, "log"},
      {"Clifford1", true, true, true, "equalize"}, // density colouring
      {"Clifford1", false, true, true, "log"},
      {"twolobe1", false, true, false, "log"}, // a flow's last visits
      {"Aizawa1", false, true, false, "log"},
      {"twolobe1", false, true, true, "equalize"}, // a flow in density colouring
  };
  for (const colourCase &c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.oversample ? " oversampled" : "") +
                 (c.equalize ? " equalized" : "") + (c.density ? " density " : "") +
                 (c.density ? c.curve : ""));
    const int index = procedureIndexOf(c.name);
    const bool hitRow = procedureAt(index).hitCounts();
    pictureRequest exact = defaultPictureRequest(index, hitRow ? "300000" : "400000", 160, 160, 4);
    exact.draw.oversample = c.oversample;
    exact.draw.keepsHitCounts = true;
    exact.coloring.equalize = c.equalize;
    exact.coloring.options.density = c.density;
    exact.coloring.options.densityCurve = c.curve;
    const pictureResult finished = drawPicture(exact, {});
    ASSERT_FALSE(finished.failure);
    // The draft as the window's is, cut short: its driver given a tenth of the points.
    draftReport report;
    const pictureResult draft = drawPictureWith(
        exact, {}, [&](const drawRequest &draw, drawOutcome &outcome, const drawContext &context) {
          drawRequest shorter = draw;
          shorter.points = hitRow ? "30000" : "40000";
          report = runDraftDriver(shorter, outcome, context,
                                  {std::chrono::microseconds(0), std::chrono::microseconds(1)});
          EXPECT_GT(report.orbits, 1u);
          matchFinishedDraw(draw, outcome.buffers, report.points, 4, c.density);
        });
    ASSERT_FALSE(draft.failure);
    const std::uint32_t background = exact.coloring.palette->paletteBackground.rgb;
    // A flow's draft shows only the cells its shorter orbits reached: compared there.
    const RgbImage *both = hitRow ? nullptr : &draft.picture.image;
    const shownColours e = shownColoursOf(finished.picture.image, background, both);
    const shownColours d = shownColoursOf(draft.picture.image, background);
    ASSERT_GT(e.shown, 500);
    EXPECT_NEAR(d.luminance, e.luminance, 0.08 * e.luminance + 2);
    EXPECT_NEAR(d.red, e.red, 24);
    EXPECT_NEAR(d.green, e.green, 24);
    EXPECT_NEAR(d.blue, e.blue, 24);
    // Not darker for having fewer points, nor spread beyond the figure.
    if (hitRow) {
      EXPECT_NEAR(d.shown, e.shown, 0.12 * e.shown);
    }
  }
}

TEST(DraftPicture, CancelAndBadTextsEndADraftAsTheyEndAnExactDraw) {
  std::atomic<bool> cancel{true};
  drawContext cancelled;
  cancelled.cancel = &cancel;
  for (const procedureDefinition &row : procedureDefinitions()) {
    SCOPED_TRACE(row.name);
    const draftPicture stopped =
        drawDraftPicture(requestFor(row.index, "100000"), cancelled, rendererDraftLimits());
    ASSERT_TRUE(stopped.result.failure);
    EXPECT_EQ(*stopped.result.failure, FailureKind::Abort);
    EXPECT_FALSE(stopped.result.picture.painted);

    pictureRequest bad = requestFor(row.index, "1000");
    bad.draw.params[2] = "abc";
    const draftPicture refused = drawDraftPicture(bad, {}, rendererDraftLimits());
    ASSERT_TRUE(refused.result.failure);
    EXPECT_EQ(*refused.result.failure, FailureKind::Conversion);
  }
}

} // namespace
} // namespace kaleidra
