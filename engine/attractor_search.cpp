// Candidates from a seeded generator per candidate number, judged on worker threads and
// handed over in candidate order.
#include "engine/attractor_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/procedure_registry.h"
#include "engine/worker_threads.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {

// splitmix64: candidate n of a seed gets its own stream, whatever thread judges it.
class candidateRandom {
public:
  candidateRandom(std::uint64_t seed, std::uint64_t n)
      : state_(seed * 0x9E3779B97F4A7C15ull ^ (n + 1) * 0xD1B54A32D192ED03ull) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; } // [0, 1)
  std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
  std::uint64_t state_;
};

std::string fixedText(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  // "-0.000" reads as zero: written without its sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::optional<double> numberOf(const std::string &text) {
  try {
    return static_cast<double>(textToNumber(text));
  } catch (...) {
    return std::nullopt;
  }
}

std::string randomField(const searchField &f, candidateRandom &random) {
  switch (f.kind) {
  case searchFieldKind::real:
    return fixedText(f.low + random.uniform() * (f.high - f.low), f.decimals);
  case searchFieldKind::integer: {
    const auto span = static_cast<std::uint64_t>(f.high - f.low + 1);
    return std::to_string(static_cast<long>(f.low) + static_cast<long>(random.below(span)));
  }
  case searchFieldKind::code: {
    const std::string letters = f.alphabet;
    std::string text;
    for (int i = 0; i < f.codeLength; ++i) text += letters[random.below(letters.size())];
    return text;
  }
  }
  return {};
}

// A small change of `base`; a base that does not fit the field is drawn afresh.
std::string nearField(const searchField &f, const std::string &base, double share,
                      candidateRandom &random) {
  switch (f.kind) {
  case searchFieldKind::real: {
    const std::optional<double> v = numberOf(base);
    if (!v) return randomField(f, random);
    const double change = (2 * random.uniform() - 1) * share * (f.high - f.low);
    return fixedText(*v + change, f.decimals + 1);
  }
  case searchFieldKind::integer: {
    const std::optional<double> v = numberOf(base);
    if (!v) return randomField(f, random);
    const double u = random.uniform();
    const double moved = *v + (u < 0.15 ? -1 : u > 0.85 ? 1 : 0);
    return std::to_string(static_cast<long>(std::clamp(moved, f.low, f.high)));
  }
  case searchFieldKind::code: {
    const std::string letters = f.alphabet;
    if (base.size() != static_cast<std::size_t>(f.codeLength) ||
        base.find_first_not_of(letters) != std::string::npos)
      return randomField(f, random);
    std::string text = base;
    for (char &c : text) {
      const double u = random.uniform();
      if (u >= 0.16) continue;
      const long at = static_cast<long>(letters.find(c)) + (u < 0.08 ? -1 : 1);
      c = letters[static_cast<std::size_t>(std::clamp(at, 0L, long(letters.size()) - 1))];
    }
    return text;
  }
  }
  return base;
}

double lyapunovBound(const orbitMeasures &m, const searchCriteria &c) {
  return m.perUnitTime ? c.flowLyapunov : c.mapLyapunov;
}

} // namespace

std::vector<int> searchableProcedures() {
  std::vector<int> rows;
  for (const procedureDefinition &d : procedureDefinitions())
    if (d.searched()) rows.push_back(d.index);
  return rows;
}

searchConfiguration candidateConfiguration(const searchRequest &request, std::uint64_t n) {
  candidateRandom random(request.seed, n);
  searchConfiguration c;
  if (request.near) {
    c.procedureIndex = request.near->procedureIndex;
  } else {
    const std::vector<int> rows =
        request.procedures.empty() ? searchableProcedures() : request.procedures;
    if (rows.empty()) return c;
    c.procedureIndex = rows[random.below(rows.size())];
  }
  if (!isProcedureIndex(c.procedureIndex)) return c;
  procedureRow defaults;
  setRowDefaults(defaults, c.procedureIndex);
  c.params = request.near ? request.near->params : defaults.params;
  const searchRanges &ranges = procedureAt(c.procedureIndex).search;
  if (ranges.fieldCount == 0) return c;
  c.points = ranges.points;
  for (int i = 0; i < ranges.fieldCount; ++i) {
    const searchField &f = ranges.fields[static_cast<std::size_t>(i)];
    std::string &text = c.params[static_cast<std::size_t>(f.field - 1)];
    text = request.near ? nearField(f, text, request.nearShare, random) : randomField(f, random);
  }
  return c;
}

bool judgeConfiguration(const searchConfiguration &c, const searchCriteria &criteria,
                        orbitMeasures &measures) {
  if (!isProcedureIndex(c.procedureIndex)) return false;
  const procedureDefinition &row = procedureAt(c.procedureIndex);
  if (!row.searched()) return false;
  const double fill = row.search.leastFill > 0 ? row.search.leastFill : criteria.fill;
  // A short look first: most candidates run off, settle or stay in a corner at once.
  // A flow steps as the row steps it when chosen from the menu.
  measureOptions quick;
  quick.integrator = row.integrator;
  quick.steps = 2000;
  quick.dimension = false;
  measures = measureConfiguration(c.procedureIndex, c.params, c.points, quick);
  if (measures.verdict != measureVerdict::measured || measures.lyapunov < 0 ||
      measures.fill < fill / 4)
    return false;
  measureOptions full = quick;
  full.steps = row.search.judgedSteps;
  full.dimension = true;
  measures = measureConfiguration(c.procedureIndex, c.params, c.points, full);
  return measures.verdict == measureVerdict::measured &&
         measures.lyapunov > lyapunovBound(measures, criteria) && measures.fill >= fill;
}

std::array<std::string, 9> randomParams(const searchRanges &ranges,
                                        const std::array<std::string, 9> &base, std::uint64_t seed,
                                        std::uint64_t n) {
  candidateRandom random(seed, n);
  std::array<std::string, 9> params = base;
  for (int i = 0; i < ranges.fieldCount; ++i) {
    const searchField &f = ranges.fields[static_cast<std::size_t>(i)];
    params[static_cast<std::size_t>(f.field - 1)] = randomField(f, random);
  }
  return params;
}

searchStatistics runSearch(const searchRequest &request,
                           const std::function<void(const discovery &)> &found,
                           const std::atomic<bool> *cancel,
                           const std::function<void(const discovery &)> &whenKept) {
  searchStatistics stats;
  auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  const unsigned threads = drawThreads(request.threads);
  if (request.wanted <= 0) return stats;

  if (threads == 1) {
    for (std::uint64_t n = 0; n < request.maxCandidates; ++n) {
      if (cancelled()) {
        stats.cancelled = true;
        return stats;
      }
      discovery d;
      d.candidate = n;
      d.configuration = candidateConfiguration(request, n);
      stats.judged = n + 1;
      if (!judgeConfiguration(d.configuration, request.criteria, d.measures)) continue;
      if (whenKept) whenKept(d);
      found(d);
      if (++stats.kept == static_cast<std::uint64_t>(request.wanted)) return stats;
    }
    return stats;
  }

  // Workers judge candidates in the order they take them; the calling thread hands the
  // kept ones over in candidate order.
  std::mutex mutex;
  std::condition_variable judged;
  std::map<std::uint64_t, std::optional<discovery>> waiting;
  std::atomic<std::uint64_t> nextCandidate{0};
  std::atomic<bool> stop{false};
  {
    threadGroup workers;
    stopOnExit stopping{stop};
    for (unsigned t = 0; t < threads; ++t)
      workers.start([&] {
        for (;;) {
          if (stop.load(std::memory_order_relaxed) || cancelled()) return;
          const std::uint64_t n = nextCandidate.fetch_add(1);
          if (n >= request.maxCandidates) return;
          discovery d;
          d.candidate = n;
          d.configuration = candidateConfiguration(request, n);
          std::optional<discovery> kept;
          try {
            if (judgeConfiguration(d.configuration, request.criteria, d.measures)) {
              if (whenKept) whenKept(d);
              kept = std::move(d);
            }
          } catch (...) {
            // Judged as not kept, so that the hand-over in order never waits for it.
          }
          {
            const std::lock_guard<std::mutex> lock(mutex);
            waiting.emplace(n, std::move(kept));
          }
          judged.notify_one();
        }
      });
    for (std::uint64_t n = 0; n < request.maxCandidates;) {
      std::optional<discovery> next;
      {
        std::unique_lock<std::mutex> lock(mutex);
        while (!waiting.count(n)) {
          if (cancelled()) break;
          judged.wait_for(lock, std::chrono::milliseconds(20));
        }
        if (!waiting.count(n)) {
          stats.cancelled = true;
          break;
        }
        next = std::move(waiting[n]);
        waiting.erase(n);
      }
      stats.judged = ++n;
      if (!next) continue;
      found(*next);
      if (++stats.kept == static_cast<std::uint64_t>(request.wanted)) break;
    }
    stop.store(true);
    workers.join();
    workers.rethrowFirst();
  }
  return stats;
}

} // namespace kaleidra
