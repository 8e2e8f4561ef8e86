// The search: the same seed gives the same results on one thread and on several, every
// kept orbit meets the criteria when measured again and draws, "near this one" stays near
// (and never returns its input), and a batch balances the procedures, varies the view and
// offers the best of a larger pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "engine/attractor_search.h"
#include "engine/picture_judge.h"
#include "engine/procedure_registry.h"
#include "numbers/number_text.h"
#include "row_defaults.h"

namespace kaleidra {
namespace {

std::vector<discovery> search(searchRequest request) {
  std::vector<discovery> found;
  runSearch(request, [&](const discovery &d) { found.push_back(d); });
  return found;
}

TEST(AttractorSearch, TheSameSeedGivesTheSameResultsAtAnyThreadCount) {
  searchRequest request;
  request.seed = 20;
  request.wanted = 6;
  request.threads = 1;
  const std::vector<discovery> serial = search(request);
  ASSERT_EQ(serial.size(), 6u);
  for (int threads : {3, 8}) {
    request.threads = threads;
    const std::vector<discovery> parallel = search(request);
    ASSERT_EQ(parallel.size(), serial.size());
    for (std::size_t i = 0; i < serial.size(); ++i) {
      EXPECT_EQ(parallel[i].candidate, serial[i].candidate);
      EXPECT_EQ(parallel[i].configuration.params, serial[i].configuration.params);
      EXPECT_EQ(parallel[i].measures.lyapunov, serial[i].measures.lyapunov);
    }
  }
  request.seed = 21;
  EXPECT_NE(search(request)[0].configuration.params, serial[0].configuration.params);
}

TEST(AttractorSearch, KeptOrbitsMeetTheCriteriaAndStayWithinTheirRows) {
  searchRequest request;
  request.seed = 5;
  request.wanted = 4;
  request.threads = 2;
  std::set<int> rows;
  for (const discovery &d : search(request)) {
    rows.insert(d.configuration.procedureIndex);
    const orbitMeasures m = measureConfiguration(d.configuration.procedureIndex,
                                                 d.configuration.params, d.configuration.points);
    ASSERT_EQ(m.verdict, measureVerdict::measured);
    EXPECT_GT(m.lyapunov,
              m.perUnitTime ? request.criteria.flowLyapunov : request.criteria.mapLyapunov);
    EXPECT_LT(m.lyapunov,
              m.perUnitTime ? request.criteria.flowLyapunovMax : request.criteria.mapLyapunovMax);
    EXPECT_GE(d.measures.dimension, request.criteria.leastDimension);
    // Its exact draw at the picture's size worked and covers the frame.
    EXPECT_TRUE(d.look.drawn);
    EXPECT_GE(d.look.coverage, 0.02);
    EXPECT_FALSE(drawFailure(d.configuration, d.configuration.points, 64, 64));
  }
  EXPECT_GT(rows.size(), 1u); // all procedures: a mixture

  const int icon = procedureIndexNamed("Icon");
  request.procedures = {icon};
  for (const discovery &d : search(request)) EXPECT_EQ(d.configuration.procedureIndex, icon);
  // Every procedure is searched, the KAM torus over its angle.
  EXPECT_EQ(searchableProcedures().size(), procedureDefinitions().size());
}

TEST(AttractorSearch, ABatchIsTheSameAtAnyThreadCountAndOffersTheBestUnlikeOnes) {
  for (int row : {procedureIndexNamed("Clifford"), 0}) {
    searchRequest request;
    request.seed = 9;
    request.wanted = 6;
    request.pictureWidth = request.pictureHeight = 96;
    request.paletteCount = 12;
    if (row) request.procedures = {row};
    searchStatistics one, many;
    request.threads = 1;
    const std::vector<discovery> serial = discoverBatch(request, one);
    request.threads = 6;
    const std::vector<discovery> parallel = discoverBatch(request, many);
    ASSERT_EQ(serial.size(), 6u);
    ASSERT_EQ(parallel.size(), serial.size());
    EXPECT_EQ(one.judged, many.judged);
    const std::vector<int> places = batchProcedures(request);
    for (std::size_t i = 0; i < serial.size(); ++i) {
      EXPECT_EQ(parallel[i].configuration.params, serial[i].configuration.params);
      EXPECT_EQ(parallel[i].configuration.palette, serial[i].configuration.palette);
      EXPECT_EQ(serial[i].configuration.procedureIndex, places[i]);
      EXPECT_GE(serial[i].configuration.palette, 0);
      EXPECT_GT(serial[i].score, 0);
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(nearDuplicates(serial[i].look, serial[j].look)) << i << " " << j;
    }
  }
}

// Both grids empty, or both of one size with the same bytes.
template <class Cell>
bool sameCells(const std::shared_ptr<const Grid<Cell>> &a,
               const std::shared_ptr<const Grid<Cell>> &b) {
  if (!a || !b) return !a && !b;
  const std::size_t n = a->rows() * a->columns();
  return a->rows() == b->rows() && a->columns() == b->columns() &&
         std::memcmp(a->data(), b->data(), n * sizeof(Cell)) == 0;
}

// An offered picture carries the exact draw it was judged by: the draw a renderer or the
// window makes of it, so that painting it needs no second draw.
TEST(AttractorSearch, AnOfferedPictureCarriesItsExactDraw) {
  for (const char *name : {"Clifford", "Threeply"}) { // fitted, and zoomed
    SCOPED_TRACE(name);
    searchRequest request;
    request.seed = 4;
    request.wanted = 2;
    request.threads = 3;
    request.pictureWidth = 80;
    request.pictureHeight = 64;
    request.procedures = {procedureIndexNamed(name)};
    searchStatistics stats;
    for (const discovery &d : discoverBatch(request, stats)) {
      ASSERT_TRUE(d.exactDraw);
      const drawRequest again = discoveryRequest(d.configuration, 80, 64);
      EXPECT_EQ(d.exactDraw->request, again.orbit());
      EXPECT_EQ(d.configuration.zoom.has_value(), std::string(name) == "Threeply");
      drawOutcome fresh;
      fresh.geometry = again.geometry;
      runDriver(again, fresh, {});
      const drawBuffers &kept = d.exactDraw->outcome.buffers;
      EXPECT_TRUE(sameCells(kept.valueGrid, fresh.buffers.valueGrid));
      EXPECT_TRUE(sameCells(kept.depthGrid, fresh.buffers.depthGrid));
      EXPECT_TRUE(kept.valueGrid || kept.depthGrid);
      EXPECT_EQ(d.exactDraw->outcome.geometry, fresh.geometry);
      EXPECT_EQ(lookAtDrawnPicture(d.configuration, 80, 64).hash, d.look.hash);
      // Reused only for that very orbit request.
      drawRequest other = again;
      other.points = "500";
      drawOutcome reused;
      reused.geometry = other.geometry;
      driveOrReuse(d.exactDraw.get(), other, reused, {});
      EXPECT_FALSE(sameCells(reused.buffers.valueGrid, kept.valueGrid) &&
                   sameCells(reused.buffers.depthGrid, kept.depthGrid));
    }
    EXPECT_EQ(stats.kept, 2u);
  }
}

// Every procedure is as likely in each place of an "all procedures" batch.
TEST(AttractorSearch, AllProceduresAreEquallyLikelyAmongThePicturesOffered) {
  const std::vector<int> rows = searchableProcedures();
  std::map<int, int> count;
  const int batches = 2000;
  searchRequest request;
  request.wanted = 12;
  for (int seed = 0; seed < batches; ++seed) {
    request.seed = static_cast<std::uint64_t>(seed);
    for (int row : batchProcedures(request)) ++count[row];
  }
  const double expected = 12.0 * batches / static_cast<double>(rows.size());
  for (int row : rows) {
    SCOPED_TRACE(procedureAt(row).name);
    EXPECT_NEAR(count[row], expected, 5 * std::sqrt(expected));
  }
}

// Fresh candidates of a 3-D procedure are seen from many directions, a flow steps with
// 0.6 ... 1.25 times its dt, and an icon is only tilted.
TEST(AttractorSearch, FreshCandidatesVaryTheViewAndTheStep) {
  searchRequest request;
  const int lorenz = procedureIndexNamed("Lorenz two lobe"), icon = procedureIndexNamed("Icon");
  std::set<std::string> thetas;
  for (std::uint64_t n = 0; n < 40; ++n) {
    request.procedures = {lorenz};
    const searchConfiguration c = candidateConfiguration(request, n);
    thetas.insert(c.params[0]);
    const long double dt = textToNumber(c.params[5]);
    EXPECT_GE(dt, 0.6L * 0.02L - 1e-9L);
    EXPECT_LE(dt, 1.25L * 0.02L + 1e-9L);
    request.procedures = {icon};
    const searchConfiguration i = candidateConfiguration(request, n);
    EXPECT_LE(std::fabs(textToNumber(i.params[0])), 0.5L + 1e-9L);
    EXPECT_LE(std::fabs(textToNumber(i.params[1])), 0.5L + 1e-9L);
  }
  EXPECT_GT(thetas.size(), 20u);
}

// Each row's ranges hold attractors its search keeps: a row whose bounds or spread share
// miss them (a thin Hénon against the common share) would offer nothing.
TEST(AttractorSearch, EverySearchedRowFindsSomething) {
  for (int row : searchableProcedures()) {
    SCOPED_TRACE(procedureAt(row).name);
    searchRequest request;
    request.procedures = {row};
    request.seed = 3;
    request.wanted = 2;
    request.threads = 4;
    request.maxCandidates = 1000;
    request.pictureWidth = request.pictureHeight = 96;
    EXPECT_EQ(search(request).size(), 2u);
  }
}

TEST(AttractorSearch, NearThisOneChangesTheVaryingFieldsALittle) {
  const int hopalong = procedureIndexNamed("Hopalong");
  const procedureRow row = defaultRow(hopalong);
  searchRequest request;
  request.near = searchConfiguration{};
  request.near->procedureIndex = hopalong;
  request.near->params = row.params;
  request.near->points = "10000";
  const searchRanges &ranges = procedureAt(hopalong).search;
  for (std::uint64_t n = 0; n < 20; ++n) {
    const searchConfiguration c = candidateConfiguration(request, n);
    EXPECT_EQ(c.procedureIndex, hopalong);
    for (int i = 0; i < ranges.fieldCount; ++i) {
      const searchField &f = ranges.fields[static_cast<std::size_t>(i)];
      const std::size_t k = static_cast<std::size_t>(f.field - 1);
      const long double change = textToNumber(c.params[k]) - textToNumber(row.params[k]);
      EXPECT_LE(std::fabs(change), request.nearShare * (f.high - f.low) + 1e-9) << f.field;
    }
  }
  // A change always changes something: near a Sprott code, never the code itself.
  const int sprott = procedureIndexNamed("Sprott quadratic");
  const procedureRow sprottRow = defaultRow(sprott);
  request.near = searchConfiguration{};
  request.near->procedureIndex = sprott;
  request.near->params = sprottRow.params;
  request.near->points = "20000";
  for (std::uint64_t n = 0; n < 300; ++n)
    EXPECT_NE(candidateConfiguration(request, n).params, sprottRow.params) << n;
  // Without "near", the fields are drawn from their whole range.
  request.near.reset();
  request.procedures = {hopalong};
  const searchConfiguration c = candidateConfiguration(request, 0);
  EXPECT_NE(c.params, row.params);
  EXPECT_EQ(c.points, ranges.points);
}

TEST(AttractorSearch, ACancelledSearchStops) {
  std::atomic<bool> cancel{true};
  searchRequest request;
  request.threads = 4;
  const searchStatistics stats = runSearch(
      request, [](const discovery &) {}, &cancel);
  EXPECT_TRUE(stats.cancelled);
  EXPECT_EQ(stats.kept, 0u);
}

} // namespace
} // namespace kaleidra
