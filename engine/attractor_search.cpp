// Candidates from a seeded generator per candidate number, judged on worker threads and
// handed over in candidate order.
#include "engine/attractor_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/picture_judge.h"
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
double lyapunovCeiling(const orbitMeasures &m, const searchCriteria &c) {
  return m.perUnitTime ? c.flowLyapunovMax : c.mapLyapunovMax;
}

// The number of points a configuration draws, as the measure's count: capped, so that a
// configuration of millions of points ("near" a huge one) is judged in bounded time.
long pointsMeasured(const searchConfiguration &c, long otherwise) {
  const std::optional<double> n = numberOf(c.points);
  if (!n || !(*n >= 1)) return otherwise;
  return static_cast<long>(std::min(*n, 2e6));
}

// The text of a number in the manner of a field's default: as many decimals as it has.
int decimalsOf(const char *text) {
  const char *dot = text ? std::strchr(text, '.') : nullptr;
  return dot ? static_cast<int>(std::strlen(dot + 1)) : 0;
}

// The start positions a found picture may be given (the track bar's 0 ... 600).
constexpr std::uint64_t startPositionChoices = 601;

constexpr double twoPi = 6.283185307179586;

// A fresh candidate's view and dt: a 3-D procedure is seen from anywhere (a quarter of
// them from the row's own view, the one its formula was drawn for), and a flow steps with
// 0.6 ... 1.25 times its default dt, within what its Euler steps stand.
void varyViewAndStep(const procedureDefinition &row, std::array<std::string, 9> &params,
                     candidateRandom &random) {
  const int theta = row.fieldWith(fieldRole::theta), phi = row.fieldWith(fieldRole::phi);
  if (theta && phi && random.uniform() >= 0.25) {
    std::string &t = params[static_cast<std::size_t>(theta - 1)];
    std::string &p = params[static_cast<std::size_t>(phi - 1)];
    if (const double tilt = row.search.viewTilt; tilt > 0) {
      const double t0 = numberOf(t).value_or(0), p0 = numberOf(p).value_or(0);
      t = fixedText(t0 + (2 * random.uniform() - 1) * tilt, 2);
      p = fixedText(p0 + (2 * random.uniform() - 1) * tilt, 2);
    } else {
      t = fixedText(random.uniform() * twoPi, 2);
      p = fixedText(random.uniform() * twoPi / 2, 2);
    }
  }
  const int dt = row.fieldWith(fieldRole::step);
  if (dt && row.family == procedureFamily::depthShading) {
    const parameterField &f = row.field(dt);
    if (const std::optional<double> base = f.defaultText ? numberOf(f.defaultText) : std::nullopt)
      params[static_cast<std::size_t>(dt - 1)] =
          fixedText(*base * (0.6 + 0.65 * random.uniform()), decimalsOf(f.defaultText) + 1);
  }
}

// The colour cycles a found picture is given: one band of the palette up to three.
constexpr const char *colorCycleChoices[] = {"1.0", "1.0", "1.5", "2.0", "3.0"};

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
  if (request.near) {
    // A change that changed nothing (a code whose letters all stayed) is no candidate.
    if (c.params == request.near->params) {
      const searchField &f =
          ranges.fields[random.below(static_cast<std::uint64_t>(ranges.fieldCount))];
      std::string &text = c.params[static_cast<std::size_t>(f.field - 1)];
      if (f.kind == searchFieldKind::code && !text.empty()) {
        const std::string letters = f.alphabet;
        char &letter = text[random.below(text.size())];
        const std::size_t at = letters.find(letter);
        letter = letters[at == std::string::npos ? 0 : at + 1 < letters.size() ? at + 1 : at - 1];
      } else {
        text = randomField(f, random);
      }
    }
    return c;
  }
  const procedureDefinition &row = procedureAt(c.procedureIndex);
  varyViewAndStep(row, c.params, random);
  if (request.paletteCount > 0) {
    c.palette = static_cast<int>(random.below(static_cast<std::uint64_t>(request.paletteCount)));
    c.colorCycles = colorCycleChoices[random.below(std::size(colorCycleChoices))];
    c.startPosition = static_cast<int>(random.below(startPositionChoices));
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
  full.steps = pointsMeasured(c, row.search.judgedSteps);
  full.dimension = true;
  measures = measureConfiguration(c.procedureIndex, c.params, c.points, full);
  return measures.verdict == measureVerdict::measured &&
         measures.lyapunov > lyapunovBound(measures, criteria) &&
         measures.lyapunov < lyapunovCeiling(measures, criteria) && measures.fill >= fill &&
         measures.dimension >= criteria.leastDimension;
}

namespace {

double coverageFloor(const searchConfiguration &c, const searchCriteria &k) {
  const double own = procedureAt(c.procedureIndex).search.leastCoverage;
  return own > 0 ? own : k.leastCoverage;
}

// A row whose pictures are zoomed: the fitted picture first, then a zoom onto one of its lit
// pixels (a few tries), chosen by the candidate's own stream. False when none draws.
bool chooseZoom(discovery &d, const searchRequest &request, const std::atomic<bool> *cancel) {
  const searchRanges &ranges = procedureAt(d.configuration.procedureIndex).search;
  d.configuration.zoom.reset();
  std::vector<std::array<double, 2>> lit;
  double scale = 0;
  const drawnLook fitted = lookAtDrawnPicture(d.configuration, request.pictureWidth,
                                              request.pictureHeight, cancel, &lit, &scale);
  if (!fitted.drawn || lit.empty() || !(scale > 0)) return false;
  candidateRandom random(request.seed ^ 0x5A17E5C0FFEEull, d.candidate);
  const searchCriteria &k = request.criteria;
  for (int attempt = 0; attempt < 3; ++attempt) {
    const double factor = ranges.zoomLow + random.uniform() * (ranges.zoomHigh - ranges.zoomLow);
    const double span = request.pictureHeight / (scale * factor);
    // Centred where the most of the lit samples fall within the zoomed frame: where the
    // leaves lie close together, not at a lone tip.
    std::size_t best = random.below(lit.size()), most = 0;
    for (std::size_t i = 0; i < lit.size(); ++i) {
      std::size_t within = 0;
      for (const std::array<double, 2> &q : lit)
        within += std::fabs(q[0] - lit[i][0]) < span / 2 && std::fabs(q[1] - lit[i][1]) < span / 2;
      if (within > most || (within == most && random.uniform() < 0.5)) {
        most = within;
        best = i;
      }
    }
    d.configuration.zoom =
        zoomedView{static_cast<float>(lit[best][0]), static_cast<float>(lit[best][1]), span};
    d.look =
        lookAtDrawnPicture(d.configuration, request.pictureWidth, request.pictureHeight, cancel);
    if (d.look.drawn && d.look.coverage >= coverageFloor(d.configuration, k)) return true;
  }
  return true; // the last try, judged as any other
}

// The drawn picture judged: drawn, covering, centred; then its score.
bool judgeLook(discovery &d, const searchRequest &request, const std::atomic<bool> *cancel) {
  if (procedureAt(d.configuration.procedureIndex).search.zoomHigh > 0 && !request.near) {
    if (!chooseZoom(d, request, cancel)) return false;
  } else {
    d.look =
        lookAtDrawnPicture(d.configuration, request.pictureWidth, request.pictureHeight, cancel);
  }
  const searchCriteria &k = request.criteria;
  if (!d.look.drawn || d.look.coverage < coverageFloor(d.configuration, k)) return false;
  // A zoomed picture runs off its frame by design; a fitted one must stand centred in it.
  if (!d.configuration.zoom && (d.look.span < k.leastSpan || d.look.offCentre > k.mostOffCentre))
    return false;
  d.score = interestScore(d.measures, d.look);
  return true;
}

// The share of the preference a value gets: 1 within [low, high], falling off by half
// `width` outside it.
double within(double v, double low, double high, double width) {
  const double out = v < low ? low - v : v > high ? v - high : 0;
  return std::exp(-0.6931 * (out / width) * (out / width));
}

// The dimension and exponent part of the interest. A map's orbit (its picture's points, or
// a spatial map's and an icon's points with their depth) is preferred at a dimension of
// 1.2 ... 1.8 and an exponent of about 0.05 ... 0.5 per step, where Sprott's collection of
// pleasing maps lies; a flow's attractor is at least two-dimensional, so its preference
// is 1.6 ... 2.3, with a small exponent per unit time.
double shapeInterest(const orbitMeasures &m) {
  const bool flow = m.perUnitTime;
  const double dimension =
      flow ? within(m.dimension, 1.6, 2.3, 0.3) : within(m.dimension, 1.2, 1.8, 0.3);
  const double exponent =
      flow ? within(m.lyapunov, 0.1, 2.5, 1.0) : within(m.lyapunov, 0.05, 0.5, 0.25);
  return dimension * exponent;
}

} // namespace

bool judgeCandidate(discovery &d, const searchRequest &request, const std::atomic<bool> *cancel) {
  if (!judgeConfiguration(d.configuration, request.criteria, d.measures)) return false;
  return judgeLook(d, request, cancel);
}

double measuredInterest(const orbitMeasures &m) {
  return shapeInterest(m) * std::sqrt(std::min(1.0, m.fill / 0.5));
}

double interestScore(const orbitMeasures &m, const drawnLook &look) {
  return shapeInterest(m) * std::sqrt(std::min(1.0, look.coverage / 0.2));
}

bool nearDuplicates(const drawnLook &a, const drawnLook &b) {
  if (hashDistance(a.hash, b.hash) <= 8) return true;
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.density.size(); ++i) {
    ab += double(a.density[i]) * b.density[i];
    aa += double(a.density[i]) * a.density[i];
    bb += double(b.density[i]) * b.density[i];
  }
  return aa > 0 && bb > 0 && ab / std::sqrt(aa * bb) > 0.93;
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
  auto judgeKept = [&](discovery &d) {
    if (request.drawKept) return judgeCandidate(d, request, cancel);
    if (!judgeConfiguration(d.configuration, request.criteria, d.measures)) return false;
    d.score = measuredInterest(d.measures);
    return true;
  };

  if (threads == 1) {
    for (std::uint64_t n = request.firstCandidate; n < request.maxCandidates; ++n) {
      if (cancelled()) {
        stats.cancelled = true;
        return stats;
      }
      discovery d;
      d.candidate = n;
      d.configuration = candidateConfiguration(request, n);
      stats.judged = n + 1 - request.firstCandidate;
      if (!judgeKept(d)) continue;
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
  std::atomic<std::uint64_t> nextCandidate{request.firstCandidate};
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
            if (judgeKept(d)) {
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
    for (std::uint64_t n = request.firstCandidate; n < request.maxCandidates;) {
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
      stats.judged = ++n - request.firstCandidate;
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

namespace {

std::vector<int> batchRows(const searchRequest &request) {
  if (request.near) return {request.near->procedureIndex};
  return request.procedures.empty() ? searchableProcedures() : request.procedures;
}

} // namespace

std::vector<int> batchProcedures(const searchRequest &request) {
  const std::vector<int> rows = batchRows(request);
  if (rows.empty() || request.wanted <= 0) return {};
  // Each place draws its procedure first, so that every procedure is as likely among the
  // pictures offered, however easily its candidates are kept.
  // A stream of its own: the candidates' streams of neighbouring seeds overlap too much to
  // draw even shares from.
  candidateRandom mixer(request.seed, 0x243F6A8885A308D3ull);
  candidateRandom places(mixer.next(), 0x13198A2E03707344ull);
  std::vector<int> chosen;
  for (int place = 0; place < request.wanted; ++place)
    chosen.push_back(rows.size() == 1 ? rows[0] : rows[places.below(rows.size())]);
  return chosen;
}

std::vector<discovery> discoverBatch(const searchRequest &request, searchStatistics &stats,
                                     const std::atomic<bool> *cancel,
                                     const std::function<void(int kept, int pool)> &progress) {
  stats = {};
  if (request.wanted <= 0) return {};
  const std::vector<int> rows = batchRows(request);
  if (rows.empty()) return {};
  const std::size_t wanted = static_cast<std::size_t>(request.wanted);
  std::vector<std::pair<int, std::vector<std::size_t>>> groups;
  const std::vector<int> placeRows = batchProcedures(request);
  for (std::size_t place = 0; place < placeRows.size(); ++place) {
    const int row = placeRows[place];
    auto group =
        std::find_if(groups.begin(), groups.end(), [row](const auto &g) { return g.first == row; });
    if (group == groups.end()) group = groups.insert(groups.end(), {row, {}});
    group->second.push_back(place);
  }
  const int factor = std::max(1, request.poolFactor);
  const int poolTotal = request.wanted * factor;
  int keptSoFar = 0;
  std::vector<std::optional<discovery>> offered(wanted);
  std::vector<drawnLook> offeredLooks;
  for (const auto &group : groups) {
    // Named, not bound: clang (the fuzz build) does not capture structured bindings.
    const auto &row = group.first;
    const auto &placesOfRow = group.second;
    searchRequest one = request;
    one.procedures = {row};
    one.drawKept = false;
    one.wanted = static_cast<int>(placesOfRow.size()) * factor;
    // One procedure alone keeps the seed's candidates; each of several gets its own stream.
    if (rows.size() > 1)
      one.seed = request.seed * 0x100000001B3ull + static_cast<std::uint64_t>(row);
    std::vector<discovery> pool;
    std::vector<char> passed, taken;
    std::size_t next = 0, drawn = 0;
    auto offer = [&](std::size_t i) {
      taken[i] = 1;
      offered[placesOfRow[next++]] = pool[i];
      offeredLooks.push_back(pool[i].look);
    };
    // Rounds: where too few of a pool's pictures pass, the search goes on from the candidate
    // after its last one for another pool.
    for (int round = 0; round < 3 && next < placesOfRow.size(); ++round) {
      const std::size_t poolStart = pool.size();
      const searchStatistics s = runSearch(
          one,
          [&](const discovery &d) {
            pool.push_back(d);
            if (progress) progress(++keptSoFar, poolTotal);
          },
          cancel);
      stats.judged += s.judged;
      one.firstCandidate += s.judged;
      if (s.cancelled) stats.cancelled = true;
      if (stats.cancelled || pool.size() == poolStart) break; // stopped, or none left
      std::stable_sort(pool.begin() + static_cast<std::ptrdiff_t>(poolStart), pool.end(),
                       [](const discovery &a, const discovery &b) { return a.score > b.score; });
      passed.resize(pool.size(), 0);
      taken.resize(pool.size(), 0);
      // The pool is drawn exactly in its order of interest, a wave at a time on every core,
      // until its places are filled: the first drawn and judged that is unlike every picture
      // already offered takes the next place, whatever wave drew it, so that the threads
      // decide nothing.
      const std::size_t wave =
          std::max<std::size_t>(drawThreads(request.threads), placesOfRow.size());
      while (next < placesOfRow.size() && drawn < pool.size()) {
        const std::size_t end = std::min(pool.size(), drawn + wave);
        std::atomic<std::size_t> at{drawn};
        auto drawSome = [&] {
          for (std::size_t i; (i = at.fetch_add(1)) < end;)
            passed[i] = judgeLook(pool[i], request, cancel);
        };
        {
          threadGroup workers;
          for (unsigned t = 1; t < drawThreads(request.threads) && t < end - drawn; ++t)
            workers.start(drawSome);
          drawSome();
          workers.join();
          workers.rethrowFirst();
        }
        if (cancel && cancel->load()) {
          stats.cancelled = true;
          break;
        }
        for (std::size_t i = drawn; i < end && next < placesOfRow.size(); ++i) {
          if (!passed[i]) continue;
          const bool alike =
              std::any_of(offeredLooks.begin(), offeredLooks.end(),
                          [&](const drawnLook &o) { return nearDuplicates(o, pool[i].look); });
          if (!alike) offer(i);
        }
        drawn = end;
      }
      if (stats.cancelled) break;
      // The whole pool is drawn and places are left: another round searches on for pictures
      // unlike these; after the last, the best of those that look alike fill the places.
      if (round == 2)
        for (std::size_t i = 0; i < drawn && next < placesOfRow.size(); ++i)
          if (passed[i] && !taken[i]) offer(i);
    }
    if (stats.cancelled) break;
  }
  std::vector<discovery> batch;
  for (std::optional<discovery> &d : offered)
    if (d) batch.push_back(std::move(*d));
  stats.kept = batch.size();
  return batch;
}

} // namespace kaleidra
