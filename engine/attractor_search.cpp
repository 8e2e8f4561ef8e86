// Candidates from a seeded generator per candidate number, judged on worker threads and
// handed over in candidate order.
#include "engine/attractor_search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <iterator>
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
  // The stream depends on the seed and n alone. The products wrap modulo 2^64, and n + 1 keeps
  // candidate 0 from cancelling the second term.
  candidateRandom(std::uint64_t seed, std::uint64_t n)
      : state_(seed * 0x9E3779B97F4A7C15ull ^ (n + 1) * 0xD1B54A32D192ED03ull) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits fill a double's mantissa exactly, so the largest value is 1 - 2^-53 and 1
  // itself never comes out.
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; } // [0, 1)
  // n must not be 0, so callers check for an empty list before they pick from it.
  std::uint64_t below(std::uint64_t n) { return next() % n; }

private:
  std::uint64_t state_;
};

// Rounding can leave a bare minus sign: -0.004 at 2 decimals prints "-0.00" and is returned as
// "0.00".
std::string fixedText(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  // "-0.000" reads as zero: written without its sign.
  if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

// Whatever textToNumber throws becomes an empty result, which nearField takes as the sign to draw
// the field afresh.
std::optional<double> numberOf(const std::string &text) {
  try {
    return static_cast<double>(textToNumber(text));
  } catch (...) {
    return std::nullopt;
  }
}

// Real and integer fields use one draw, a code one per letter. Changing how many are used shifts
// every later field of the same candidate, and so what a seed gives.
std::string randomField(const searchField &f, candidateRandom &random) {
  switch (f.kind) {
  case searchFieldKind::real:
    return fixedText(f.low + random.uniform() * (f.high - f.low), f.decimals);
  case searchFieldKind::integer: {
    // Both ends are included: low 2 and high 5 give a span of 4, offsets 0 to 3 and results 2 to
    // 5.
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
    // The factor lies in [-1, 1): with a range of 0 to 10 and a share of 0.03 the value moves by
    // at most 0.3 either way.
    const double change = (2 * random.uniform() - 1) * share * (f.high - f.low);
    // One decimal more than a fresh draw, so that small changes survive the rounding: at 2
    // decimals, 1.25 + 0.004 becomes "1.254" and not "1.25" again.
    return fixedText(*v + change, f.decimals + 1);
  }
  case searchFieldKind::integer: {
    const std::optional<double> v = numberOf(base);
    if (!v) return randomField(f, random);
    const double u = random.uniform();
    // About 15% of draws step down, 15% step up and the rest stay; the clamp below holds a value
    // at an end of its range.
    const double moved = *v + (u < 0.15 ? -1 : u > 0.85 ? 1 : 0);
    return std::to_string(static_cast<long>(std::clamp(moved, f.low, f.high)));
  }
  case searchFieldKind::code: {
    const std::string letters = f.alphabet;
    // Past this check each letter is known to be in the alphabet, so the find below cannot miss.
    if (base.size() != static_cast<std::size_t>(f.codeLength) ||
        base.find_first_not_of(letters) != std::string::npos)
      return randomField(f, random);
    std::string text = base;
    for (char &c : text) {
      const double u = random.uniform();
      // A letter moves one place down for u below 0.08, one up from 0.08 to 0.16, and otherwise
      // stays. At either end of the alphabet the clamp keeps it in place.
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

// The steps after which a long measure takes its early look.
constexpr long earlyLookSteps = 10000;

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

// Candidates pick from this list by position, so a change in its order or length changes what a
// seed finds.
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
  // A tenth of the way in, an orbit far outside the bounds ends its measure: within these
  // margins the measures of the whole orbit all but never come back (measured for every
  // row: about one kept orbit in a hundred lost, half of the long measures spared).
  if (full.steps >= 4 * earlyLookSteps) {
    full.earlyLook = earlyLookSteps;
    full.earlyLeast = lyapunovBound(measures, criteria) / 2; // the quick look's kind of unit
    full.earlyMost = lyapunovCeiling(measures, criteria) * 1.5;
    full.earlyFill = fill / 2;
  }
  measures = measureConfiguration(c.procedureIndex, c.params, c.points, full);
  return measures.verdict == measureVerdict::measured && !measures.stoppedEarly &&
         measures.lyapunov > lyapunovBound(measures, criteria) &&
         measures.lyapunov < lyapunovCeiling(measures, criteria) && measures.fill >= fill &&
         measures.dimension >= criteria.leastDimension;
}

namespace {

double coverageFloor(const searchConfiguration &c, const searchCriteria &k) {
  const double own = procedureAt(c.procedureIndex).search.leastCoverage;
  return own > 0 ? own : k.leastCoverage;
}

// Whether a look passes: drawn, covering, and (fitted) wide and centred in its frame.
bool looksGood(const drawnLook &look, const searchConfiguration &c, const searchCriteria &k) {
  if (!look.drawn || look.coverage < coverageFloor(c, k)) return false;
  // A zoomed picture runs off its frame by design; a fitted one must stand centred in it.
  return c.zoom || (look.span >= k.leastSpan && look.offCentre <= k.mostOffCentre);
}

// The most points of the fitted draft that a zoom is chosen on.
constexpr long fittedDraftPoints = 200000;

// A row whose pictures are zoomed: the fitted draft first, then a zoom onto one of its lit
// pixels (a few tries, drafted), chosen by the candidate's own stream. False when none draws.
bool chooseZoom(discovery &d, const searchRequest &request, const std::atomic<bool> *cancel) {
  const searchRanges &ranges = procedureAt(d.configuration.procedureIndex).search;
  d.configuration.zoom.reset();
  std::vector<std::array<double, 2>> lit;
  double scale = 0;
  // The fitted draft only tells where the attractor lies and how large it is drawn: a part
  // of a long orbit shows that as well.
  searchConfiguration whole = d.configuration;
  if (numberOf(whole.points).value_or(0) > fittedDraftPoints)
    whole.points = std::to_string(fittedDraftPoints);
  const drawnLook fitted =
      lookAtDraftPicture(whole, request.pictureWidth, request.pictureHeight, cancel, &lit, &scale);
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
    d.preview =
        lookAtDraftPicture(d.configuration, request.pictureWidth, request.pictureHeight, cancel);
    if (d.preview.drawn && d.preview.coverage >= coverageFloor(d.configuration, k)) return true;
  }
  return true; // the last try, judged as any other
}

// The draft judged, as the exact draw will be: a candidate whose draft fails is not worth
// drawing exactly. Ranks it by its score from the draft's look.
bool previewLook(discovery &d, const searchRequest &request, const std::atomic<bool> *cancel) {
  if (procedureAt(d.configuration.procedureIndex).search.zoomHigh > 0 && !request.near) {
    if (!chooseZoom(d, request, cancel)) return false;
  } else {
    d.preview =
        lookAtDraftPicture(d.configuration, request.pictureWidth, request.pictureHeight, cancel);
  }
  d.look = d.preview;
  if (!looksGood(d.preview, d.configuration, request.criteria)) return false;
  d.score = interestScore(d.measures, d.preview);
  return true;
}

// The most memory the exact draws an offered batch keeps may take together.
constexpr std::uint64_t keptDrawBytes = std::uint64_t{512} << 20;

// The exact draw judged: what is offered is what this draw showed.
bool verifyLook(discovery &d, const searchRequest &request, const std::atomic<bool> *cancel) {
  // The offered pictures keep their draws while they fit a bound: a batch of many large
  // pictures is drawn again where it is shown.
  const bool keep = std::uint64_t(request.pictureWidth) * std::uint64_t(request.pictureHeight) *
                        sizeof(depthCell) * std::uint64_t(std::max(1, request.wanted)) <=
                    keptDrawBytes;
  d.look = lookAtDrawnPicture(d.configuration, request.pictureWidth, request.pictureHeight, cancel,
                              nullptr, nullptr, keep ? &d.exactDraw : nullptr);
  if (!looksGood(d.look, d.configuration, request.criteria)) {
    d.exactDraw.reset();
    return false;
  }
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
  return judgeConfiguration(d.configuration, request.criteria, d.measures) &&
         previewLook(d, request, cancel) && verifyLook(d, request, cancel);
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

// Unlike candidateConfiguration, no draw goes to choosing a procedure, so the same seed and n can
// give other fields than a search does.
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
    return judgeConfiguration(d.configuration, request.criteria, d.measures) &&
           previewLook(d, request, cancel);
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

namespace {

// One procedure's part of a batch: the places it fills, its candidates' stream, the pool it
// keeps and how far that pool has been drawn and offered.
struct batchGroup {
  std::vector<std::size_t> places; // the batch's places it fills, in order
  searchRequest search;            // its candidates: its row, seed and next candidate
  int rounds = 0;                  // searches run
  bool fallback = false;           // no more searches: pictures alike to others fill places
  bool done = false;
  std::vector<discovery> pool;            // kept, each search's part best first
  std::vector<discovery> found;           // kept by the search running now
  bool searchNext = true;                 // a search runs in the next step
  std::vector<char> drawn, passed, taken; // drawn exactly, passed that draw, offered
  std::size_t scan = 0;                   // the pool's entries before this one are decided
  std::size_t filled = 0;                 // places filled
  std::size_t misses = 0; // entries drawn on their drafts' word that were not offered
};

// The score of a pool's entry whose draft failed.
constexpr double failedPreview = -1;

bool alikeToAny(const std::vector<drawnLook> &looks, const drawnLook &look) {
  return std::any_of(looks.begin(), looks.end(),
                     [&](const drawnLook &o) { return nearDuplicates(o, look); });
}

// What a batch has offered so far, by the drafts that chose them and by their exact draws.
struct batchOffers {
  std::vector<std::optional<discovery>> places;
  std::vector<drawnLook> previews, looks;

  void offer(batchGroup &g, std::size_t i) {
    g.taken[i] = 1;
    places[g.places[g.filled++]] = g.pool[i];
    previews.push_back(g.pool[i].preview);
    looks.push_back(g.pool[i].look);
  }
};

// Searches the groups' next pools side by side: the workers take the groups' candidates in
// turn, so that an easy group is done soon and a hard one then has every core, and each
// group keeps its first `search.wanted` in candidate order, whatever thread judged them.
// `kept` hears, on the calling thread, how many have been kept. False when cancelled.
bool searchPools(const std::vector<batchGroup *> &groups, unsigned threads,
                 const std::atomic<bool> *cancel, const std::function<void(int)> &kept,
                 std::uint64_t &judged) {
  struct progress {
    std::uint64_t next = 0, cursor = 0, kept = 0;
    std::map<std::uint64_t, std::optional<discovery>> waiting;
    bool done = false;
  };
  auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<progress> state(groups.size());
  std::size_t open = 0, turn = 0;
  int keptTotal = 0;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    state[g].next = state[g].cursor = groups[g]->search.firstCandidate;
    if (groups[g]->search.wanted > 0 && state[g].next < groups[g]->search.maxCandidates)
      ++open;
    else
      state[g].done = true;
  }
  auto work = [&] {
    for (;;) {
      std::size_t g = 0;
      std::uint64_t n = 0;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (open == 0 || cancelled()) return;
        std::size_t k = 0;
        for (; k < groups.size(); ++k) {
          g = (turn + k) % groups.size();
          if (!state[g].done && state[g].next < groups[g]->search.maxCandidates) break;
        }
        if (k == groups.size()) return; // what is left is being judged by the others
        turn = g + 1;
        n = state[g].next++;
      }
      const searchRequest &request = groups[g]->search;
      discovery d;
      d.candidate = n;
      std::optional<discovery> result;
      try {
        d.configuration = candidateConfiguration(request, n);
        if (judgeConfiguration(d.configuration, request.criteria, d.measures)) {
          // Kept by its measures, it takes its place in the pool even when its draft fails,
          // so that a pool is as many orbits as before: it is then never drawn exactly.
          if (!previewLook(d, request, cancel)) d.score = failedPreview;
          result = std::move(d);
        }
      } catch (...) {
        // Judged as not kept, so that the hand-over in order never waits for it.
      }
      {
        const std::lock_guard<std::mutex> lock(mutex);
        progress &p = state[g];
        if (p.done) continue;
        p.waiting.emplace(n, std::move(result));
        for (auto at = p.waiting.find(p.cursor); at != p.waiting.end() && !p.done;
             at = p.waiting.find(p.cursor)) {
          ++p.cursor;
          if (at->second) {
            groups[g]->found.push_back(std::move(*at->second));
            ++keptTotal;
            p.done = ++p.kept == static_cast<std::uint64_t>(request.wanted);
          }
          p.waiting.erase(at);
        }
        if (p.cursor >= request.maxCandidates) p.done = true;
        if (p.done) {
          --open;
          p.waiting.clear();
        }
      }
      changed.notify_all();
    }
  };
  {
    threadGroup workers;
    for (unsigned t = 0; t < threads; ++t) workers.start(work);
    int heard = 0;
    std::unique_lock<std::mutex> lock(mutex);
    while (open > 0 && !cancelled()) {
      changed.wait_for(lock, std::chrono::milliseconds(20));
      if (kept && keptTotal != heard) {
        heard = keptTotal;
        lock.unlock();
        kept(heard);
        lock.lock();
      }
    }
    lock.unlock();
    workers.join();
    workers.rethrowFirst();
    if (kept && keptTotal != heard) kept(keptTotal);
  }
  for (std::size_t g = 0; g < groups.size(); ++g) {
    judged += state[g].cursor - groups[g]->search.firstCandidate;
    groups[g]->search.firstCandidate = state[g].cursor;
  }
  return !cancelled();
}

// Offers a group's entries in pool order as far as their exact draws are known: one whose
// draft looks like a picture already offered is passed over undrawn; one drawn that passed
// and is unlike every picture offered takes the next place. After the group's last search
// (fallback) the rest that passed fill its places, alike or not. Stops at the first entry
// that must be drawn before it can be decided.
void resolveGroup(batchGroup &g, batchOffers &offers) {
  while (g.filled < g.places.size() && g.scan < g.pool.size()) {
    const std::size_t i = g.scan;
    const discovery &d = g.pool[i];
    if (!g.taken[i]) {
      if (!g.fallback && alikeToAny(offers.previews, d.preview)) {
        ++g.scan;
        continue;
      }
      if (!g.drawn[i]) return;
      if (g.passed[i] && (g.fallback || !alikeToAny(offers.looks, d.look)))
        offers.offer(g, i);
      else if (d.score != failedPreview)
        ++g.misses;
    }
    // The place holds an offered entry's draw; one passed over keeps its draw only while a
    // fallback may still offer it.
    if (g.taken[i] || g.fallback) g.pool[i].exactDraw.reset();
    ++g.scan;
  }
}

// The entries a group draws exactly next: from its first undecided one on, those that would
// be offered if each drawn one passed, for the places left and a few more (a draft that
// passed is seldom failed by its exact draw). Where drafts have misled the group before (the
// classic planar maps, whose orbits in double and in extended precision part ways), as many
// more, up to as many again, among those alike only to the ones planned.
std::vector<std::size_t> planWave(const batchGroup &g, const batchOffers &offers) {
  const std::size_t needed = g.places.size() - g.filled;
  std::size_t doubtful = std::min(g.misses, needed);
  const std::size_t count = needed + needed / 6 + doubtful;
  std::vector<std::size_t> wave;
  std::vector<drawnLook> planned;
  for (std::size_t i = g.scan; i < g.pool.size() && wave.size() < count; ++i) {
    if (g.taken[i] || (g.drawn[i] && !g.passed[i])) continue;
    const drawnLook &preview = g.pool[i].preview;
    if (!g.fallback && alikeToAny(offers.previews, preview)) continue;
    if (!g.fallback && alikeToAny(planned, preview)) {
      if (doubtful == 0) continue;
      --doubtful;
    }
    if (!g.drawn[i]) wave.push_back(i);
    planned.push_back(preview);
  }
  return wave;
}

} // namespace

std::vector<discovery> discoverBatch(const searchRequest &request, searchStatistics &stats,
                                     const std::atomic<bool> *cancel,
                                     const std::function<void(int kept, int pool)> &progress) {
  stats = {};
  if (request.wanted <= 0) return {};
  const std::vector<int> rows = batchRows(request);
  if (rows.empty()) return {};
  const unsigned threads = drawThreads(request.threads);
  const int factor = std::max(1, request.poolFactor);
  const int poolTotal = request.wanted * factor;
  std::vector<batchGroup> groups;
  const std::vector<int> placeRows = batchProcedures(request);
  for (std::size_t place = 0; place < placeRows.size(); ++place) {
    const int row = placeRows[place];
    auto group = std::find_if(groups.begin(), groups.end(), [row](const batchGroup &g) {
      return g.search.procedures.front() == row;
    });
    if (group == groups.end()) {
      group = groups.insert(groups.end(), batchGroup{});
      group->search = request;
      group->search.procedures = {row};
      group->search.drawKept = false;
      // One procedure alone keeps the seed's candidates; each of several gets its own stream.
      if (rows.size() > 1)
        group->search.seed = request.seed * 0x100000001B3ull + static_cast<std::uint64_t>(row);
    }
    group->places.push_back(place);
  }
  batchOffers offers;
  offers.places.resize(placeRows.size());
  int keptBefore = 0;
  // Steps, every group at once, so that all procedures share the cores: the groups offer
  // what their exact draws allow, in the batch's order of groups, and plan their next exact
  // draws; then those draws are made while the groups that need another pool (the first,
  // or more where their pool's drafts already show too few unlike pictures) search one. A
  // pool's entries are offered in its order of interest whatever step drew them, so the
  // threads decide nothing.
  for (;;) {
    std::vector<std::pair<batchGroup *, std::size_t>> draws;
    for (batchGroup &g : groups) {
      if (g.done || g.rounds == 0) continue;
      resolveGroup(g, offers);
      std::vector<std::size_t> wave;
      if (g.filled < g.places.size()) wave = planWave(g, offers);
      if (g.filled < g.places.size() && wave.empty() && !g.fallback) {
        // The whole pool is decided and places are left: another search looks on for
        // pictures unlike these; after the last, those that passed fill the places.
        if (g.rounds < 3) {
          g.searchNext = true;
          continue;
        }
        g.fallback = true;
        g.scan = 0;
        resolveGroup(g, offers);
        if (g.filled < g.places.size()) wave = planWave(g, offers);
      }
      if (g.filled == g.places.size() || wave.empty()) {
        g.done = true;
        continue;
      }
      // Even if every one of them passed, places would be left: search on meanwhile.
      if (!g.fallback && g.rounds < 3 && g.filled + wave.size() < g.places.size())
        g.searchNext = true;
      for (std::size_t i : wave) draws.emplace_back(&g, i);
    }
    std::vector<batchGroup *> searching;
    for (batchGroup &g : groups)
      if (!g.done && g.searchNext) {
        g.search.wanted = static_cast<int>(g.places.size()) * factor;
        searching.push_back(&g);
      }
    if (draws.empty() && searching.empty()) break;

    std::atomic<std::size_t> at{0};
    auto drawSome = [&] {
      for (std::size_t k; (k = at.fetch_add(1)) < draws.size();) {
        batchGroup &g = *draws[k].first;
        const std::size_t i = draws[k].second;
        g.passed[i] = verifyLook(g.pool[i], request, cancel);
        g.drawn[i] = 1;
      }
    };
    bool finished = true;
    {
      threadGroup drawing;
      for (unsigned t = 0; t < threads && t < draws.size(); ++t) drawing.start(drawSome);
      if (!searching.empty())
        finished = searchPools(
            searching, threads, cancel,
            [&](int kept) {
              if (progress) progress(keptBefore + kept, poolTotal);
            },
            stats.judged);
      drawing.join();
      drawing.rethrowFirst();
    }
    if (!finished || (cancel && cancel->load())) {
      stats.cancelled = true;
      break;
    }
    for (batchGroup *searched : searching) {
      batchGroup &g = *searched;
      const std::size_t before = g.pool.size();
      keptBefore += static_cast<int>(g.found.size());
      ++g.rounds;
      g.searchNext = false;
      if (g.found.empty()) g.fallback = true; // no candidate left
      std::stable_sort(g.found.begin(), g.found.end(),
                       [](const discovery &a, const discovery &b) { return a.score > b.score; });
      std::move(g.found.begin(), g.found.end(), std::back_inserter(g.pool));
      g.found.clear();
      g.drawn.resize(g.pool.size(), 0);
      g.passed.resize(g.pool.size(), 0);
      g.taken.resize(g.pool.size(), 0);
      for (std::size_t i = before; i < g.pool.size(); ++i)
        g.drawn[i] = g.pool[i].score == failedPreview; // decided: not passed
    }
  }
  std::vector<discovery> batch;
  for (std::optional<discovery> &d : offers.places)
    if (d) batch.push_back(std::move(*d));
  stats.kept = batch.size();
  return batch;
}

} // namespace kaleidra
