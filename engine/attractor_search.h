// The attractor search: random configurations of one procedure or of all of them (or
// small changes of a given one), each judged by its orbit's measures on every core, the
// kept ones handed over in candidate order, so that a seed gives the same results at any
// thread count.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/orbit_measures.h"
#include "engine/search_ranges.h"

namespace kaleidra {

// What a kept orbit must show.
struct searchCriteria {
  double mapLyapunov = 0.01;  // per step
  double flowLyapunov = 0.02; // per unit time
  double fill = 0.08;         // share of the 64 x 64 grid over its extents (or the row's own)
};

// A configuration of one procedure row: its frame's texts and its number of points.
struct searchConfiguration {
  int procedureIndex = 0;
  std::array<std::string, 9> params;
  std::string points;
};

struct discovery {
  std::uint64_t candidate = 0; // its number in the search
  searchConfiguration configuration;
  orbitMeasures measures;
};

struct searchRequest {
  // The rows searched; empty: every row with search ranges and a model.
  std::vector<int> procedures;
  // "Near this one": small changes of this configuration's varying fields.
  std::optional<searchConfiguration> near;
  double nearShare = 0.03; // a change spans up to this share of the field's range
  std::uint64_t seed = 1;
  int wanted = 12;
  int threads = 0;                      // 0: every core
  std::uint64_t maxCandidates = 200000; // gives up after judging so many
  searchCriteria criteria;
};

struct searchStatistics {
  std::uint64_t judged = 0; // candidates up to the last kept one (all, when it gave up)
  std::uint64_t kept = 0;
  bool cancelled = false;
};

// The rows the search can look at: those whose row has a model and search ranges.
std::vector<int> searchableProcedures();

// Candidate `n` of a request, before it is judged: the same for a seed whatever the threads.
searchConfiguration candidateConfiguration(const searchRequest &request, std::uint64_t n);

// Judges a configuration: measured, bounded, exponent above the bound, grid filled; the
// measures in `measures` (with the dimension only when kept).
bool judgeConfiguration(const searchConfiguration &c, const searchCriteria &criteria,
                        orbitMeasures &measures);
// Candidate n of a seed for one procedure's ranges: `base` with the varying fields drawn.
std::array<std::string, 9> randomParams(const searchRanges &ranges,
                                        const std::array<std::string, 9> &base, std::uint64_t seed,
                                        std::uint64_t n);

// Runs the search on the calling thread and its workers until `wanted` are kept, the
// candidates run out or `cancel` is set; `found` receives each kept one in candidate order,
// on the calling thread, as soon as every earlier candidate has been judged. `whenKept`,
// when given, runs on the thread that judged a kept one (a worker), before it is handed
// over: work for each result that should share the cores, such as drawing its thumbnail.
searchStatistics runSearch(const searchRequest &request,
                           const std::function<void(const discovery &)> &found,
                           const std::atomic<bool> *cancel = nullptr,
                           const std::function<void(const discovery &)> &whenKept = {});

} // namespace kaleidra
