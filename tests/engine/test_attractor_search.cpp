// The search: the same seed gives the same results on one thread and on several, every
// kept orbit meets the criteria when measured again, and "near this one" stays near.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/attractor_search.h"
#include "engine/procedure_registry.h"
#include "numbers/number_text.h"

namespace kaleidra {
namespace {

int rowNamed(const char *name) {
  for (const procedureDefinition &d : procedureDefinitions())
    if (std::string(d.name) == name) return d.index;
  return 0;
}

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
    EXPECT_GT(d.measures.dimension, 0.5);
  }
  EXPECT_GT(rows.size(), 1u); // all procedures: a mixture

  const int icon = rowNamed("Icon");
  request.procedures = {icon};
  for (const discovery &d : search(request)) EXPECT_EQ(d.configuration.procedureIndex, icon);
  // The KAM torus has no single attractor to search.
  const std::vector<int> searchable = searchableProcedures();
  EXPECT_EQ(std::count(searchable.begin(), searchable.end(), rowNamed("KAM Torus")), 0);
  EXPECT_EQ(searchable.size(), procedureDefinitions().size() - 1);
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
    EXPECT_EQ(search(request).size(), 2u);
  }
}

TEST(AttractorSearch, NearThisOneChangesTheVaryingFieldsALittle) {
  const int hopalong = rowNamed("Hopalong");
  procedureRow row;
  setRowDefaults(row, hopalong);
  searchRequest request;
  request.near = searchConfiguration{hopalong, row.params, "10000"};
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
