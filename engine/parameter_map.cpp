// The parameter map's passes and its cells' measurements.
#include "engine/parameter_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/worker_threads.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {

// Decimals enough to tell neighbouring cells apart, and one more.
int decimalsFor(double spacing) {
  // Written as a negation so that a NaN spacing also takes this way out, before log10 sees it.
  if (!(spacing > 0)) return 6;
  // A spacing of 0.004 gives 2.4, rounded up to 3, plus one: 4 decimals. A spacing of 20 gives -1
  // + 1 = 0, which the clamp raises to 1.
  return std::clamp(static_cast<int>(std::ceil(-std::log10(spacing))) + 1, 1, 12);
}

std::string fixedText(double value, int decimals) {
  char text[64];
  const auto end =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  std::string s(text, end.ptr);
  // "-0.000" reads as 0 anyway; written without its sign.
  if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

void checkRequest(const parameterMapRequest &r) {
  const bool fields =
      r.fieldA >= 1 && r.fieldA <= 9 && r.fieldB >= 1 && r.fieldB <= 9 && r.fieldA != r.fieldB;
  // Only equal ends are refused, so a range may run downwards; its spacing is then negative, which
  // is why mapPointAt passes the absolute value to decimalsFor.
  const bool ranges = std::isfinite(r.lowA) && std::isfinite(r.highA) && std::isfinite(r.lowB) &&
                      std::isfinite(r.highB) && r.lowA != r.highA && r.lowB != r.highB;
  if (!fields) throw std::invalid_argument("two different fields of 1 ... 9");
  if (!ranges) throw std::invalid_argument("a range of two different finite values each way");
  if (r.width < 1 || r.height < 1) throw std::invalid_argument("a size of at least 1 x 1");
}

// The first (coarsest) pass whose spacing divides both coordinates.
int passOf(int column, int row, int passCount) {
  // With five passes, cell (24, 8) fails at spacing 16 and passes at 8, so it belongs to pass 1;
  // the last spacing, 1, divides everything.
  int spacing = coarsestSpacing;
  for (int pass = 0; pass < passCount; ++pass, spacing /= 2)
    if (column % spacing == 0 && row % spacing == 0) return pass;
  return passCount - 1;
}

// Changes ASCII letters only, whatever the locale; the bytes of other characters stay as they are.
std::string lowered(std::string_view text) {
  std::string s(text);
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "alpha =" -> "alpha".
std::string labelName(const char *label) {
  std::string s = label ? label : "";
  while (!s.empty() && (s.back() == '=' || s.back() == ' ')) s.pop_back();
  return lowered(s);
}

} // namespace

std::vector<int> mappableFields(const procedureDefinition &row) {
  std::vector<int> fields;
  if (!row.formula.measure) return fields;
  for (int k = 1; k <= row.fieldCount; ++k) {
    const parameterField &f = row.field(k);
    if (f.role == fieldRole::coefficient && !f.integerOnly) fields.push_back(k);
  }
  return fields;
}

int mapFieldNamed(const procedureDefinition &row, std::string_view name) {
  static const char *const keys[] = {"x", "y", "a", "b", "c", "d", "e", "f", "g"};
  const std::string wanted = lowered(name);
  const std::vector<int> fields = mappableFields(row);
  // All labels are tried before any key, so a label wins over another field's key: if field 4 were
  // labelled "a", the name "a" would give 4, not field 3.
  for (int k : fields)
    if (labelName(row.field(k).label) == wanted) return k;
  for (int k : fields)
    if (wanted == keys[k - 1]) return k;
  return 0;
}

mapRange defaultMapRange(const procedureDefinition &row, int field, const std::string &text) {
  for (int i = 0; i < row.search.fieldCount; ++i) {
    const searchField &f = row.search.fields[static_cast<std::size_t>(i)];
    if (f.field == field && f.kind == searchFieldKind::real && f.low < f.high)
      return {f.low, f.high};
  }
  double value = 0;
  try {
    // When the text does not parse, the exception leaves value at 0 and the range is built around
    // that.
    value = static_cast<double>(textToNumber(text));
  } catch (const std::exception &) {
  }
  if (!std::isfinite(value)) value = 0;
  // "1.4" gives 0.7 to 2.1 and "0.2" gives -0.3 to 0.7. The minimum of 0.5 keeps the ends apart
  // when the value is 0, as checkRequest demands.
  const double half = std::max(0.5, std::fabs(value) / 2);
  return {value - half, value + half};
}

mapPoint mapPointAt(const parameterMapRequest &r, int column, int row) {
  // From 0 to 2 over 400 columns the spacing is 0.005, so column 100 lies at 100.5 * 0.005 and is
  // written "0.5025". Row 0 is the top one, hence b counts down from highB.
  const double spacingA = (r.highA - r.lowA) / r.width, spacingB = (r.highB - r.lowB) / r.height;
  const double a = r.lowA + (column + 0.5) * spacingA;
  const double b = r.highB - (row + 0.5) * spacingB;
  return {fixedText(a, decimalsFor(std::fabs(spacingA))),
          fixedText(b, decimalsFor(std::fabs(spacingB)))};
}

std::array<std::string, 9> mapParamsAt(const parameterMapRequest &r, int column, int row) {
  std::array<std::string, 9> params = r.params;
  mapPoint p = mapPointAt(r, column, row);
  params[static_cast<std::size_t>(r.fieldA - 1)] = std::move(p.a);
  params[static_cast<std::size_t>(r.fieldB - 1)] = std::move(p.b);
  return params;
}

mapRegion regionOf(const orbitMeasures &m) {
  switch (m.verdict) {
  // An exponent of exactly 0, or one that is NaN, fails the comparison and counts as periodic.
  case measureVerdict::measured: return m.lyapunov > 0 ? mapRegion::chaotic : mapRegion::periodic;
  case measureVerdict::unbounded: return mapRegion::unbounded;
  case measureVerdict::invalid: return mapRegion::invalid;
  case measureVerdict::notMeasured: break;
  }
  return mapRegion::notMeasured;
}

parameterMap computeParameterMap(const parameterMapRequest &request,
                                 const std::atomic<bool> *cancel,
                                 const std::function<void(const parameterMap &)> &passDone) {
  checkRequest(request);
  parameterMap map;
  map.width = request.width;
  map.height = request.height;
  const std::size_t cells = static_cast<std::size_t>(map.width) * map.height;
  map.exponent.assign(cells, 0.0f);
  map.region.assign(cells, mapRegion::notMeasured);
  map.measured.assign(cells, 0);
  // Counts spacings 16, 8, 4, 2 and 1: five passes. A 256 x 256 map measures 256 cells in the
  // first, 768 in the second and 49152 in the last.
  for (int spacing = coarsestSpacing; spacing >= 1; spacing /= 2) ++map.passCount;

  measureOptions options;
  options.steps = request.steps;
  // Only the verdict and the exponent of each measure are used below, so the dimension is not
  // asked for.
  options.dimension = false;
  options.gridSize = 8; // the fill is not looked at

  auto stopped = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  // Each pass's cells, in rows, so that the first chunks of a pass spread over the picture.
  std::vector<std::vector<std::uint32_t>> passCells(static_cast<std::size_t>(map.passCount));
  for (int row = 0; row < map.height; ++row)
    for (int column = 0; column < map.width; ++column)
      passCells[static_cast<std::size_t>(passOf(column, row, map.passCount))].push_back(
          static_cast<std::uint32_t>(map.at(column, row)));

  const unsigned threads = drawThreads(request.threads);
  constexpr std::size_t chunk = 8;
  int spacing = coarsestSpacing;
  for (int pass = 0; pass < map.passCount; ++pass, spacing /= 2) {
    const std::vector<std::uint32_t> &todo = passCells[static_cast<std::size_t>(pass)];
    std::atomic<std::size_t> next{0};
    auto work = [&] {
      for (;;) {
        // Looked at once per chunk: after a cancel each thread still finishes the cells it has
        // claimed, at most eight.
        if (stopped()) return;
        // The atomic add hands each range to one thread, and relaxed order suffices because the
        // results are read only after the join. The counter may run past the end, which the next
        // line catches.
        const std::size_t first = next.fetch_add(chunk, std::memory_order_relaxed);
        if (first >= todo.size()) return;
        const std::size_t last = std::min(todo.size(), first + chunk);
        for (std::size_t i = first; i < last; ++i) {
          const std::uint32_t cell = todo[i];
          const int column = static_cast<int>(cell % static_cast<std::uint32_t>(map.width));
          const int row = static_cast<int>(cell / static_cast<std::uint32_t>(map.width));
          const orbitMeasures m = measureConfiguration(
              request.procedureIndex, mapParamsAt(request, column, row), request.points, options);
          // Every cell is in exactly one pass's list and the vectors keep their size, so threads
          // write separate elements without a lock.
          map.exponent[cell] = static_cast<float>(m.lyapunov);
          map.region[cell] = regionOf(m);
          map.measured[cell] = 1;
        }
      }
    };
    {
      threadGroup group;
      // The calling thread works too, hence the minus one: 20 cells and 8 threads give min(8, 3) -
      // 1 = 2 helpers. drawThreads has to return at least 1, or the unsigned subtraction would
      // wrap.
      const unsigned helpers =
          static_cast<unsigned>(std::min<std::size_t>(threads, todo.size() / chunk + 1)) - 1;
      for (unsigned t = 0; t < helpers; ++t) group.start(work);
      work();
      group.join();
      group.rethrowFirst();
    }
    // A cancelled pass is neither filled nor counted, so complete() stays false, while the cells
    // it did measure keep their values.
    if (stopped()) return map;
    // The cells still to come show their nearest measured cell above and to the left.
    for (int row = 0; row < map.height; ++row)
      for (int column = 0; column < map.width; ++column) {
        const std::size_t cell = map.at(column, row);
        if (map.measured[cell]) continue;
        // At spacing 4, cell (13, 6) copies from (12, 4), which this pass or an earlier one has
        // measured. The copy leaves measured at 0, so later passes overwrite it with something
        // nearer.
        const std::size_t from = map.at(column - column % spacing, row - row % spacing);
        map.exponent[cell] = map.exponent[from];
        map.region[cell] = map.region[from];
      }
    map.passesDone = pass + 1;
    // No worker runs during the call, so the map can be read without a lock; the next pass waits
    // until it returns.
    if (passDone) passDone(map);
  }
  return map;
}

} // namespace kaleidra
