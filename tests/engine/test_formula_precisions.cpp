// Every row's draft and search formulas against its exact one: each formula of each family's
// list, read from its row's defaults as the exact draw, the draft and the search's model read
// them, stepped a few hundred times along the exact orbit. Each step starts all three from
// the same point, so chaos does not part them and a difference beyond double rounding is a
// fault in the double path (a sign, a coefficient, a precision's own branch).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>

#include "engine/draw_request.h"
#include "engine/field_values.h"
#include "engine/icon_draw.h"
#include "engine/orbit_models.h"
#include "engine/planar_draw.h"
#include "engine/plane_map_draw.h"
#include "engine/procedure_registry.h"
#include "engine/spatial_flow_draw.h"
#include "engine/spatial_map_draw.h"
#include "engine/torus_map.h"

namespace kaleidra {
namespace {

namespace M = measureModels;

constexpr int steps = 300;

// A row with its default texts, read as a draw reads them.
struct defaults {
  const procedureDefinition *row = nullptr;
  drawRequest request;
  fieldValues fields;
  int coefficients = 0; // fields with the coefficient role
};

// The row drawn by one of `drivers` (the formula's exact driver in extended or in double),
// which every formula of the lists must have. Whichever precision its exact draw takes,
// extended is the reference here.
defaults defaultsOf(std::initializer_list<drawDriver> drivers, std::set<int> &covered) {
  defaults d;
  for (const procedureDefinition &row : procedureDefinitions())
    for (drawDriver driver : drivers)
      if (row.formula.driver == driver) d.row = &row;
  if (d.row == nullptr) return d;
  covered.insert(d.row->index);
  d.request.procedureIndex = d.row->index;
  procedureTable table;
  setDefaultParameters(table, d.row->index);
  d.request.params = table[static_cast<std::size_t>(d.row->index)].params;
  d.request.points = d.row->points;
  d.fields = readFields(d.request);
  for (int k = 1; k <= d.row->fieldCount; ++k)
    d.coefficients += d.row->field(k).role == fieldRole::coefficient;
  return d;
}

// From each point of the exact orbit, one step in extended and one in each double path.
template <std::size_t N, class Exact, class Draft, class Search>
void expectSameSteps(const defaults &d, std::array<long double, N> s, Exact exact, Draft draft,
                     Search search) {
  ASSERT_NE(d.row, nullptr) << "a listed formula without a row";
  SCOPED_TRACE(d.row->name);
  for (int i = 0; i < steps; ++i) {
    std::array<double, N> inDraft, inSearch;
    for (std::size_t k = 0; k < N; ++k) inDraft[k] = inSearch[k] = static_cast<double>(s[k]);
    exact(s);
    draft(inDraft);
    search(inSearch);
    for (std::size_t k = 0; k < N; ++k) {
      ASSERT_TRUE(std::isfinite(s[k])) << "the default orbit stays finite";
      const double tolerance = 1e-9 * (1 + std::fabs(double(s[k])));
      ASSERT_NEAR(inDraft[k], double(s[k]), tolerance)
          << "draft, step " << i << ", coordinate " << k;
      ASSERT_NEAR(inSearch[k], double(s[k]), tolerance)
          << "search, step " << i << ", coordinate " << k;
    }
  }
}

template <template <class> class... F> void planarMaps(formulaList<F...>, std::set<int> &covered) {
  auto one = [&]<template <class> class Map>() {
    const defaults d = defaultsOf({&planarDriverOf<Map<extended>>}, covered);
    if (!d.row) return ADD_FAILURE() << "no row draws a planar map";
    const auto exact = boundPlanarMap<Map<extended>>::of(planarCoefficientsOf<extended>(d.fields));
    const auto draft = boundPlanarMap<Map<double>>::of(planarCoefficientsOf<double>(d.fields));
    const auto search = M::planarModelFormula<Map<double>>(d.request.params, d.coefficients);
    expectSameSteps<2>(
        d, {d.fields.startX, d.fields.startY},
        [&](auto &s) { exact.step(s[0], s[1], uncheckedOps{}); },
        [&](auto &s) { draft.step(s[0], s[1], draftOps{}); },
        [&](auto &s) { search.step(s[0], s[1], draftOps{}); });
  };
  (one.template operator()<F>(), ...);
}

template <template <class> class... F> void flows(formulaList<F...>, std::set<int> &covered) {
  auto one = [&]<template <class> class Flow>() {
    const defaults d = defaultsOf(
        {&spatialFlowDriverOf<Flow<extended>>, &classicFlowDriverOf<Flow<double>>}, covered);
    if (!d.row) return ADD_FAILURE() << "no row draws a flow";
    const Flow<extended> exact{flowCoefficientsOf<extended>(d.fields)};
    const Flow<double> draft{flowCoefficientsOf<double>(d.fields)};
    const auto search = M::flowModelFormula<Flow<double>>(d.request.params, d.coefficients);
    std::array<long double, 3> start{1, 1, 1};
    if constexpr (requires { Flow<extended>::start; })
      std::copy(std::begin(Flow<extended>::start), std::end(Flow<extended>::start), start.begin());
    expectSameSteps<3>(
        d, start, [&](auto &s) { exact.step(s[0], s[1], s[2], uncheckedOps{}); },
        [&](auto &s) { draft.step(s[0], s[1], s[2], draftOps{}); },
        [&](auto &s) { search.step(s[0], s[1], s[2], draftOps{}); });
  };
  (one.template operator()<F>(), ...);
}

template <template <class> class... F> void spatialMaps(formulaList<F...>, std::set<int> &covered) {
  auto one = [&]<template <class> class Map>() {
    const defaults d = defaultsOf({&spatialMapDriverOf<Map<extended>>}, covered);
    if (!d.row) return ADD_FAILURE() << "no row draws a spatial map";
    const Map<extended> exact{mapCoefficientsOf<extended>(d.fields)};
    const Map<double> draft{mapCoefficientsOf<double>(d.fields)};
    const auto search = M::spatialMapModelFormula<Map<double>>(d.request.params, d.coefficients);
    expectSameSteps<3>(
        d, {0.1L, 0.1L, 0.1L}, [&](auto &s) { exact.step(s[0], s[1], s[2], uncheckedOps{}); },
        [&](auto &s) { draft.step(s[0], s[1], s[2], draftOps{}); },
        [&](auto &s) { search.step(s[0], s[1], s[2], draftOps{}); });
  };
  (one.template operator()<F>(), ...);
}

template <template <class> class... F> void icons(formulaList<F...>, std::set<int> &covered) {
  auto one = [&]<template <class> class Map>() {
    const defaults d = defaultsOf({&iconDriverOf<Map<extended>>}, covered);
    if (!d.row) return ADD_FAILURE() << "no row draws an icon";
    const Map<extended> exact{Map<extended>::coefficientsOf(d.fields)};
    const Map<double> draft{Map<double>::coefficientsOf(d.fields)};
    const auto search = M::iconModelFormula<Map<double>>(d.request.params);
    auto stepWith = [](const auto &map, auto &s, auto check) {
      const auto w = map.step({s[0], s[1]}, check);
      s = {w.re, w.im};
    };
    expectSameSteps<2>(
        d, {0.01L, 0.003L}, [&](auto &s) { stepWith(exact, s, uncheckedOps{}); },
        [&](auto &s) { stepWith(draft, s, draftOps{}); },
        [&](auto &s) { stepWith(search, s, draftOps{}); });
  };
  (one.template operator()<F>(), ...);
}

template <template <class> class... F> void planeMaps(formulaList<F...>, std::set<int> &covered) {
  auto one = [&]<template <class> class Map>() {
    const defaults d =
        defaultsOf({&planeMapDriverOf<Map<extended>>, &planeMapDriverOf<Map<double>>}, covered);
    if (!d.row) return ADD_FAILURE() << "no row draws a classic map";
    const Map<extended> exact{planeCoefficientsOf<Map<extended>>(d.fields)};
    const Map<double> draft{planeCoefficientsOf<Map<double>>(d.fields)};
    const auto search = M::classicMapModelFormula<Map<double>>(d.request.params, d.coefficients);
    expectSameSteps<2>(
        d, {d.fields.startX, d.fields.startY},
        [&](auto &s) { exact.step(s[0], s[1], uncheckedOps{}); },
        [&](auto &s) { draft.step(s[0], s[1], draftOps{}); },
        [&](auto &s) { search.step(s[0], s[1], draftOps{}); });
  };
  (one.template operator()<F>(), ...);
}

TEST(FormulaPrecisions, EveryRowsDraftAndSearchStepAsItsExactStep) {
  std::set<int> covered;
  planarMaps(planarMapFormulas{}, covered);
  flows(spatialFlowFormulas{}, covered);
  spatialMaps(spatialMapFormulas{}, covered);
  icons(iconFormulas{}, covered);
  planeMaps(planeMapFormulas{}, covered);

  // The torus: its one map, turned by the row's theta.
  const defaults d = defaultsOf({&kamDriver}, covered);
  const long double theta = textToNumber(d.request.params[0]);
  const float bailout = static_cast<float>(textToNumber(d.request.params[3]));
  const torusMap<extended> exact{safeCos(theta), safeSin(theta), bailout};
  const torusMap<double> inDouble{std::cos(double(theta)), std::sin(double(theta)), bailout};
  auto next = [](const auto &map, auto &s) { EXPECT_TRUE(map.next(s[0], s[1])); };
  expectSameSteps<2>(
      d, {0.3L, 0.3L}, [&](auto &s) { next(exact, s); }, [&](auto &s) { next(inDouble, s); },
      [&](auto &s) { next(inDouble, s); });

  // Every row's formula is in its family's list, so every row was compared.
  for (const procedureDefinition &row : procedureDefinitions())
    EXPECT_TRUE(covered.count(row.index)) << row.name << " is in no family's list";
}

} // namespace
} // namespace kaleidra
