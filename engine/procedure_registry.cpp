// The procedures, each declared once, and the routines that put their defaults into the
// mutable table.
#include "engine/procedure_registry.h"

#include <cmath>
#include <iterator>

#include "engine/draft_driver.h"
#include "engine/drivers.h"
#include "engine/formula_list.h"
#include "engine/icon_draw.h"
#include "engine/orbit_models.h"
#include "engine/planar_draw.h"
#include "engine/plane_map_draw.h"
#include "engine/spatial_flow_draw.h"
#include "engine/spatial_map_draw.h"
#include "numbers/name_folding.h"

namespace kaleidra {

namespace {

// The Single nearest to pi/4.
constexpr float quarterPi = static_cast<float>(0.785398163397448309615660845819875721L);

using F = procedureFamily;
using A = animateAction;
using L = drawLimitRule;
using R = fieldRole;
namespace M = measureModels;
namespace D = draftSteps;

// A planar map's picture is its orbit from the start, so the search judges it over all the
// points a found one is drawn with.
constexpr long judgedWholeOrbit = 100000;
// The Sprott quadratic's code letters, A ... Y for -1.2 ... 1.2.
constexpr const char *sprottLetters = "ABCDEFGHIJKLMNOPQRSTUVWXY";

// Builds the description of one input field. With the defaults a row states just a label and a
// text and gets an edit width of 160, any number and the role coefficient; field("degree =", "3",
// 68, true) narrows it to 68 and restricts it to integers. The role is what code searches by, so a
// field made here counts as a coefficient whatever its label says.
constexpr parameterField field(const char *label, const char *defaultText, int editWidth = 160,
                               bool integerOnly = false, fieldRole role = R::coefficient) {
  // The braces fill the members in their declared order, where integerOnly comes before editWidth,
  // the reverse of this function's parameters. Keep that crossing when adding a member or a
  // parameter.
  return {label, defaultText, integerOnly, editWidth, role};
}
// Marks the x of the start point. The role is set, not read from the label, so fieldWith finds it
// even if the label changes. In the rows that have a start point it is the first field, which
// leaves the coefficients to begin at the third.
constexpr parameterField start(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::startX);
}
// The partner of start for the y coordinate. The rows use the two together, as fields one and two;
// a row with one of them alone would shift its coefficients away from the third place that the
// formula helpers below count from.
constexpr parameterField startY(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::startY);
}
// Marks a viewing angle. The KAM Torus row also has a field labelled "theta =", but builds it with
// field(), so it keeps the role coefficient and a search for the role theta finds nothing in that
// row.
constexpr parameterField theta(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::theta);
}
// The second viewing angle, placed right after theta in the rows that have both. Together they
// take the two places that start and startY take in the planar rows, so in either layout the
// coefficients start at the third field.
constexpr parameterField phi(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::phi);
}
// Marks the step size by role because its place differs from row to row: it follows the
// coefficients in the flows, so it is field 4 for Thomas, 6 for Chen and 9 for Aizawa, and it is
// field 3 for KAM Torus.
constexpr parameterField step(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::step);
}
// Marks a field whose text is letters and not a number. The Sprott quadratic uses it, and
// sprottQuadraticMap::coefficientsOf turns the letters into coefficients: the F that opens the
// default code is 5 places after A, so it gives (5 - 12) / 10 = -0.7.
constexpr parameterField code(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::code);
}

// ---- The families: a formula's exact driver, draft and measure model ------------------------

// Each formula's draft is made for every formula its family's header lists.
template <template <class> class Formula, class List>
constexpr const draftStep *draftOf(const draftsOf<List> &drafts) {
  // The place is used as an array index on the next line, so a formula absent from the list has to
  // stop the build here, with a readable message, instead of reaching past the end of the drafts.
  static_assert(formulaPlaceIn<Formula, List> < List::size, "the formula is in its family's list");
  // The drafts stand in the order of the family's list, so a formula's place there is also its
  // draft's index: henonMap is third in planeMapFormulas and takes element 2. The address ends up
  // in the constexpr table of rows, so the drafts passed in must have static storage.
  return &drafts[formulaPlaceIn<Formula, List>];
}

// The five planar maps, drawn as value grids: `count` coefficients from the third field on
// (Hopalong's fourth is its exponent).
template <template <class> class Map, int count> constexpr procedureFormula planarMap() {
  // The three values are positional: exact driver, draft, measure model. The same map is
  // instantiated in extended for the exact draw and in double for the measure. The count goes to
  // the measure model alone, so it must agree with the coefficient fields the row declares: 4 for
  // Hopalong with its exponent, 3 for the other four.
  return {&planarDriverOf<Map<extended>>, draftOf<Map, planarMapFormulas>(D::planarMaps),
          M::planarModel<Map<double>, count>};
}

// The torus has a driver, a draft and a model of its own, not made from a map type. Its draft is a
// single object, so it is addressed directly and needs no lookup in a family's list.
constexpr procedureFormula kamTorus() { return {&kamDriver, &D::kamTorus, M::kamModel}; }

// The flows of the original procedures, a, b, c and dt from the third field on.
template <template <class> class Flow> constexpr procedureFormula originalFlow() {
  // No count is passed to the measure model here, unlike in classicFlow, so this helper suits rows
  // laid out as theta, phi, three coefficients and dt. A flow with another number of coefficients
  // needs classicFlow.
  return {&spatialFlowDriverOf<Flow<extended>>, draftOf<Flow, spatialFlowFormulas>(D::spatialFlows),
          M::flowModel<Flow<double>>};
}

// The classic flows: `count` coefficients from the third field on, then dt. Drawn exactly
// in double, as the classic maps of the plane.
template <template <class> class Flow, int count> constexpr procedureFormula classicFlow() {
  // Shares the draft list and the measure model with originalFlow but has its own exact driver and
  // number type, so a new classic flow must still be added to spatialFlowFormulas. The count has
  // to match the fields between phi and dt: 1 for Thomas and Halvorsen, 3 for Chen, 6 for Aizawa,
  // which then fills all nine places.
  return {&classicFlowDriverOf<Flow<double>>, draftOf<Flow, spatialFlowFormulas>(D::spatialFlows),
          M::flowModel<Flow<double>, count>};
}

// The spatial maps: `count` coefficients (a and b, then c and d where the frame has them).
template <template <class> class Map, int count> constexpr procedureFormula spatialMap() {
  // The count must equal the number of fields after theta and phi, since the measure model is told
  // it here and does not see the row: 4 for Latoocarfian and Pickover, 3 for mutation alpha, 2 for
  // beta and gamma.
  return {&spatialMapDriverOf<Map<extended>>, draftOf<Map, spatialMapFormulas>(D::spatialMaps),
          M::spatialMapModel<Map<double>, count>};
}

// An icon passes no count, as its parameters are not a plain run of a, b, c, d. Their places also
// differ between the two icons: lambda is field 6 in Icon but field 7 in Icon 2, where delta comes
// before it, so a field number that is right for one cannot be copied to the other.
template <template <class> class Map> constexpr procedureFormula icon() {
  return {&iconDriverOf<Map<extended>>, draftOf<Map, iconFormulas>(D::icons),
          M::iconModel<Map<double>>};
}

// The classic maps of the plane: `count` coefficients from the third field on, unless the
// map reads its own. Drawn exactly in double: their formulas are our own, stated in real
// numbers, and nothing a user sees gains from extended.
template <template <class> class Map, int count> constexpr procedureFormula planeMap() {
  // The count reaches the measure model and not the exact driver. There planeCoefficientsOf asks
  // for coefficients 0 to 3 whatever the count is, and the map's step uses those it needs:
  // henonMap, with a count of 2, works with a and b. The Sprott quadratic passes 0 because it
  // builds its twelve coefficients from the code field.
  return {&planeMapDriverOf<Map<double>>, draftOf<Map, planeMapFormulas>(D::planeMaps),
          M::classicMapModel<Map<double>, count>};
}

// clang-format off
// Append-only: a row's index is what configuration files store ("procedureIndex"), so
// rows are never reordered or removed, and a new procedure goes at the end.
constexpr procedureDefinition rows[] = {
    {.index = 1,
     .name = "Chip",
     .menuCaption = "Chip",
     .menuItemName = "Chip1",
     .submenuCaption = "Simple Orbits",
     .submenuName = "SimpleOrbits1",
     .formula = planarMap<chipMap, 3>(),
     .step = chipStep,
     .family = F::valueGrid,
     .animate = A::cyclePalette,
     .fields = {start("x =", "-0.37"), startY("y =", "0.21"), field("a =", "9.0"),
                field("b =", "8.0"), field("c =", "1.0")},
     .points = "20000",
     .rotation = quarterPi,
     .scrollPosition = 1.0f,
     .joyButtons = false,
     .keepsOrbitPoints = true,
     .search = searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -20, 20),
                          vary(4, -20, 20), vary(5, -20, 20))
                  .zoomed(1.5, 3, "100000"),
     .frame = {225, 171}},
    {.index = 2,
     .name = "Hopalong",
     .menuCaption = "Hopalong",
     .menuItemName = "Hopalong1",
     .submenuCaption = "Simple Orbits",
     .submenuName = "SimpleOrbits1",
     .formula = planarMap<hopalongMap, 4>(),
     .step = hopalongStep,
     .family = F::valueGrid,
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.55"), startY("y =", "0.09"), field("a =", "0.2"),
                field("b =", "-0.5"), field("c =", "0.4"), field("exponent =", "0.5", 112)},
     .rotation = quarterPi,
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .keepsOrbitPoints = true,
     .search = searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -10, 10),
                          vary(4, -10, 10), vary(5, -10, 10), vary(6, 0.3, 1.2, 2)),
     .frame = {226, 211}},
    {.index = 3,
     .name = "Martin",
     .menuCaption = "Martin",
     .menuItemName = "Martin1",
     .submenuCaption = "Simple Orbits",
     .submenuName = "SimpleOrbits1",
     .formula = planarMap<martinMap, 3>(),
     .step = martinStep,
     .family = F::valueGrid,
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.09"), startY("y =", "0.07"), field("a =", "3.14"),
                field("b =", "1"), field("c =", "0")},
     .points = "20000",
     .rotation = quarterPi,
     .scrollPosition = 1.0f,
     .joyButtons = false,
     .keepsOrbitPoints = true,
     .search = searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -10, 10),
                          vary(4, -3, 3), vary(5, -3, 3)),
     .frame = {225, 171}},
    {.index = 4,
     .name = "Quadruptwo",
     .menuCaption = "Quadruptwo",
     .menuItemName = "Quadruptwo1",
     .submenuCaption = "Simple Orbits",
     .submenuName = "SimpleOrbits1",
     .formula = planarMap<quadruptwoMap, 3>(),
     .step = quadruptwoStep,
     .family = F::valueGrid,
     .animate = A::cyclePalette,
     .fields = {start("x =", "-0.30"), startY("y =", "0.78"), field("a =", "24"),
                field("b =", "1.0"), field("c =", "5.0")},
     .rotation = quarterPi,
     .scrollPosition = 1.0f,
     .joyButtons = false,
     .keepsOrbitPoints = true,
     .search = searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -40, 40),
                          vary(4, -10, 10), vary(5, -10, 10)),
     .frame = {225, 171}},
    {.index = 5,
     .name = "Threeply",
     .menuCaption = "Threeply",
     .menuItemName = "Threeply1",
     .submenuCaption = "Simple Orbits",
     .submenuName = "SimpleOrbits1",
     .formula = planarMap<threeplyMap, 3>(),
     .step = threeplyStep,
     .family = F::valueGrid,
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.23"), startY("y =", "0.46"), field("a =", "5.0"),
                field("b =", "1.7"), field("c =", "1.0")},
     .rotation = quarterPi,
     .scrollPosition = 1.0f,
     .joyButtons = false,
     .keepsOrbitPoints = true,
     .search = searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -10, 10),
                          vary(4, -10, 10), vary(5, -10, 10))
                  .zoomed(1.5, 3, "100000"),
     .frame = {225, 171}},
    {.index = 6,
     .name = "KAM Torus",
     .menuCaption = "KAM Torus",
     .menuItemName = "KAMTorus1",
     .formula = kamTorus(),
     .family = F::valueGrid,
     .animate = A::advanceTheta,
     .fields = {field("theta =", "7.63"), field("max orbit =", "5.00"), step("step =", "0.020"),
                field("bailout =", "1.5")},
     .warningField = 3,
     .points = "100",
     .scrollPosition = 10.0f,
     .previewOriginAtBottom = true,
     .joyButtons = false,
     .limitRule = L::countPerTorusStep,
     .search = searchOver(judgedWholeOrbit, vary(1, 0, 6.283)).drawnWith("200").filling(0.005),
     .frame = {272, 142}},
    {.index = 7,
     .name = "Lorenz two lobe",
     .menuCaption = "two lobe",
     .menuItemName = "twolobe1",
     .submenuCaption = "Lorenz",
     .submenuName = "Lorenz1",
     .formula = originalFlow<lorenzTwoLobeFlow>(),
     .step = lorenzTwoLobeStep,
     .family = F::depthShading,
     .fields = {theta("theta =", "0.0"), phi("phi =", "1.57"), field("a =", "4.0"),
                field("b =", "11"), field("c =", "1.0"), step("dt =", "0.020")},
     .search = searchOver(judgedAfterTransient, vary(3, 2, 16), vary(4, 10, 60), vary(5, 0.5, 4)),
     .frame = {247, 211}},
    {.index = 8,
     .name = "Lorenz three lobe",
     .menuCaption = "three lobe",
     .menuItemName = "threelobe1",
     .submenuCaption = "Lorenz",
     .submenuName = "Lorenz1",
     .formula = originalFlow<lorenzThreeLobeFlow>(),
     .step = lorenzThreeLobeStep,
     .family = F::depthShading,
     .fields = {theta("theta =", "0.0"), phi("phi =", "1.57"), field("a =", "4.0"),
                field("b =", "11"), field("c =", "1.0"), step("dt =", "0.020")},
     .search = searchOver(judgedAfterTransient, vary(3, 2, 8), vary(4, 5, 20), vary(5, 0.3, 2)),
     .frame = {247, 211}},
    {.index = 9,
     .name = "Lorenz four lobe",
     .menuCaption = "four lobe",
     .menuItemName = "fourlobe1",
     .submenuCaption = "Lorenz",
     .submenuName = "Lorenz1",
     .formula = originalFlow<lorenzFourLobeFlow>(),
     .step = lorenzFourLobeStep,
     .family = F::depthShading,
     .fields = {theta("theta =", "0.0"), phi("phi =", "1.57"), field("a =", "3.8"),
                field("b =", "11"), field("c =", "1.0"), step("dt =", "0.020")},
     .search = searchOver(judgedAfterTransient, vary(3, 2, 8), vary(4, 5, 20), vary(5, 0.3, 2)),
     .frame = {247, 211}},
    {.index = 10,
     .name = "Lorenz one lobe",
     .menuCaption = "one lobe",
     .menuItemName = "onelobe1",
     .submenuCaption = "Lorenz",
     .submenuName = "Lorenz1",
     .formula = originalFlow<lorenzOneLobeFlow>(),
     .step = lorenzOneLobeStep,
     .family = F::depthShading,
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "3.5"),
                field("b =", "11"), field("c =", "1.0"), step("dt =", "0.020")},
     .search = searchOver(judgedAfterTransient, vary(3, 2, 8), vary(4, 5, 20), vary(5, 0.3, 2)),
     .frame = {247, 211}},
    {.index = 11,
     .name = "Rossler",
     .menuCaption = "Rossler",
     .menuItemName = "Rossler1",
     .formula = originalFlow<rosslerFlow>(),
     .step = rosslerStep,
     .family = F::depthShading,
     .fields = {theta("theta =", "0.0"), phi("phi =", "1.18"), field("a =", "0.20"),
                field("b =", "0.2"), field("c =", "5.7"), step("dt =", "0.040")},
     .search = searchOver(judgedAfterTransient, vary(3, 0.1, 0.4), vary(4, 0.1, 2), vary(5, 3, 12)),
     .frame = {247, 211}},
    {.index = 12,
     .name = "Latoocarfian",
     .menuCaption = "original",
     .menuItemName = "original1",
     .submenuCaption = "Latoocarfian",
     .submenuName = "Latoocarfian1",
     .formula = spatialMap<latoocarfianMap, 4>(),
     .step = latoocarfianStep,
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "1.6"),
                field("b =", "3.0"), field("c =", "0.5"), field("d =", "0.8")},
     .search = searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, 0.5, 1.5),
                          vary(6, 0.5, 1.5))},
    {.index = 13,
     .name = "Latoocarfian mutation alpha",
     .menuCaption = "mutation alpha",
     .menuItemName = "mutationa1",
     .submenuCaption = "Latoocarfian",
     .submenuName = "Latoocarfian1",
     .formula = spatialMap<mutationAlphaMap, 3>(),
     .step = mutationAlphaStep,
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "1.6"),
                field("b =", "1.5"), field("c =", "0.5")},
     .search = searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3))},
    {.index = 14,
     .name = "Latoocarfian mutation beta",
     .menuCaption = "mutation beta",
     .menuItemName = "mutationb1",
     .submenuCaption = "Latoocarfian",
     .submenuName = "Latoocarfian1",
     .formula = spatialMap<mutationBetaMap, 2>(),
     .step = mutationBetaStep,
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "1.7"),
                field("b =", "1.6")},
     .search = searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3))},
    {.index = 15,
     .name = "Latoocarfian mutation gamma",
     .menuCaption = "mutation gamma",
     .menuItemName = "mutationg1",
     .submenuCaption = "Latoocarfian",
     .submenuName = "Latoocarfian1",
     .formula = spatialMap<mutationGammaMap, 2>(),
     .step = mutationGammaStep,
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "3.0"),
                field("b =", "2.0")},
     .search = searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3))},
    {.index = 16,
     .name = "Pickover",
     .menuCaption = "Pickover",
     .menuItemName = "Pickover1",
     .submenuCaption = "Latoocarfian",
     .submenuName = "Latoocarfian1",
     .formula = spatialMap<pickoverMap, 4>(),
     .step = pickoverStep,
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "2.6"),
                field("b =", "2.0"), field("c =", "1.3"), field("d =", "0.7")},
     .search = searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3),
                          vary(6, -3, 3))},
    {.index = 17,
     .name = "Icon",
     .menuCaption = "Icon",
     .menuItemName = "Icon1",
     .submenuCaption = "Icons",
     .submenuName = "Icons1",
     .formula = icon<iconMap>(),
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("alpha =", "-2.5"),
                field("beta =", "0.0"), field("gamma =", "0.9"), field("lambda =", "2.5"),
                field("omega =", "0.0"), field("degree =", "3", 68, true)},
     .search = searchOver(judgedAfterTransient, vary(3, -2.5, 2.5), vary(4, -1, 1), vary(5, -1, 1),
                          vary(6, -2.5, 2.5), vary(7, -0.3, 0.3), varyWhole(8, 3, 7))
                  .tilted(0.5),
     .frame = {261, 269}},
    {.index = 18,
     .name = "Icon 2",
     .menuCaption = "Icon 2",
     .menuItemName = "Icon2",
     .submenuCaption = "Icons",
     .submenuName = "Icons1",
     .formula = icon<icon2Map>(),
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("alpha =", "-1.0"),
                field("beta =", "-0.02"), field("gamma =", "-0.75"), field("delta =", "0.04"),
                field("lambda =", "1.5"), field("degree =", "3", 68, true),
                field("p =", "24", 68, true)},
     .search = searchOver(judgedAfterTransient, vary(3, -2.5, 2.5), vary(4, -0.5, 0.5),
                          vary(5, -1, 1), vary(6, -0.2, 0.2), vary(7, -2.5, 2.5),
                          varyWhole(8, 3, 6))
                  .tilted(0.5),
     .frame = {261, 298}},
    {.index = 19,
     .name = "Clifford",
     .menuCaption = "Clifford",
     .menuItemName = "Clifford1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<cliffordMap, 4>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "-1.4"),
                field("b =", "1.6"), field("c =", "1.0"), field("d =", "0.7")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(3, -2, 2), vary(4, -2, 2), vary(5, -2, 2),
                          vary(6, -2, 2))},
    {.index = 20,
     .name = "de Jong",
     .menuCaption = "de Jong",
     .menuItemName = "DeJong1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<deJongMap, 4>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "1.4"),
                field("b =", "-2.3"), field("c =", "2.4"), field("d =", "-2.1")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3),
                          vary(6, -3, 3))},
    {.index = 21,
     .name = "Hénon",
     .menuCaption = "Hénon",
     .menuItemName = "Henon1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<henonMap, 2>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "1.4"),
                field("b =", "0.3")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(3, 1.0, 1.45), vary(4, 0.1, 0.35))
                  .filling(0.02)
                  .zoomed(3, 8, "1000000")
                  .covering(0.02)},
    {.index = 22,
     .name = "Ikeda",
     .menuCaption = "Ikeda",
     .menuItemName = "Ikeda1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<ikedaMap, 1>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.1"), startY("y =", "0.1"), field("u =", "0.9")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(3, 0.76, 0.95)).zoomed(1.5, 3, "200000")},
    {.index = 23,
     .name = "Tinkerbell",
     .menuCaption = "Tinkerbell",
     .menuItemName = "Tinkerbell1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<tinkerbellMap, 4>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "-0.72"), startY("y =", "-0.64"), field("a =", "0.9"),
                field("b =", "-0.6013"), field("c =", "2.0"), field("d =", "0.5")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(3, 0.3, 0.9), vary(4, -0.7, -0.4, 4),
                          vary(5, 1.9, 2.5), vary(6, 0.2, 0.42)).filling(0.125)},
    {.index = 24,
     .name = "Gumowski–Mira",
     .menuCaption = "Gumowski–Mira",
     .menuItemName = "GumowskiMira1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<gumowskiMiraMap, 3>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.1"), startY("y =", "0.1"), field("mu =", "-0.496"),
                field("alpha =", "0.008"), field("sigma =", "0.05")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(1, -2, 2), vary(2, -2, 2), vary(3, -1, 1),
                          vary(4, 0, 0.05), vary(5, 0, 0.1))},
    {.index = 25,
     .name = "Bedhead",
     .menuCaption = "Bedhead",
     .menuItemName = "Bedhead1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<bedheadMap, 2>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "1"), startY("y =", "1"), field("a =", "-0.81"),
                field("b =", "-0.92")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(3, -1, 1), vary(4, -1, 1))},
    {.index = 26,
     .name = "Svensson",
     .menuCaption = "Svensson",
     .menuItemName = "Svensson1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<svenssonMap, 4>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "1.5"),
                field("b =", "-1.8"), field("c =", "1.6"), field("d =", "0.9")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3),
                          vary(6, -3, 3))},
    {.index = 27,
     .name = "Sprott quadratic",
     .menuCaption = "Sprott quadratic",
     .menuItemName = "SprottQuadratic1",
     .submenuCaption = "Classic Maps",
     .submenuName = "ClassicMaps1",
     .formula = planeMap<sprottQuadraticMap, 0>(),
     .animate = A::cyclePalette,
     .fields = {start("x =", "0.05"), startY("y =", "0.05"), code("code =", "FIRCDERRPVLD")},
     .points = "200000",
     .scrollPosition = 2.0f,
     .joyButtons = false,
     .search = searchOver(judgedAfterTransient, varyCode(3, sprottLetters, 12))},
    {.index = 28,
     .name = "Thomas",
     .menuCaption = "Thomas",
     .menuItemName = "Thomas1",
     .submenuCaption = "Classic Flows",
     .submenuName = "ClassicFlows1",
     .formula = classicFlow<thomasFlow, 1>(),
     .family = F::depthShading,
     .fields = {theta("theta =", "0.0"), phi("phi =", "0.0"), field("b =", "0.208186"),
                step("dt =", "0.05")},
     .points = "100000",
     .integrator = flowIntegrator::rk4,
     .search = searchOver(judgedAfterTransient, vary(3, 0.1, 0.25, 4))},
    {.index = 29,
     .name = "Aizawa",
     .menuCaption = "Aizawa",
     .menuItemName = "Aizawa1",
     .submenuCaption = "Classic Flows",
     .submenuName = "ClassicFlows1",
     .formula = classicFlow<aizawaFlow, 6>(),
     .family = F::depthShading,
     .fields = {theta("theta =", "0.4"), phi("phi =", "1.2"), field("a =", "0.95"),
                field("b =", "0.7"), field("c =", "0.6"), field("d =", "3.5"),
                field("e =", "0.25"), field("f =", "0.1"), step("dt =", "0.01")},
     .points = "100000",
     .integrator = flowIntegrator::rk4,
     .search = searchOver(judgedAfterTransient, vary(3, 0.6, 1.0), vary(4, 0.5, 0.9),
                          vary(5, 0.4, 0.8), vary(6, 2.5, 4), vary(7, 0.1, 0.4),
                          vary(8, 0.05, 0.15))},
    {.index = 30,
     .name = "Halvorsen",
     .menuCaption = "Halvorsen",
     .menuItemName = "Halvorsen1",
     .submenuCaption = "Classic Flows",
     .submenuName = "ClassicFlows1",
     .formula = classicFlow<halvorsenFlow, 1>(),
     .family = F::depthShading,
     .fields = {theta("theta =", "0.6"), phi("phi =", "0.6"), field("a =", "1.4"),
                step("dt =", "0.005")},
     .points = "100000",
     .integrator = flowIntegrator::rk4,
     .search = searchOver(judgedAfterTransient, vary(3, 1.3, 2.2))},
    {.index = 31,
     .name = "Chen",
     .menuCaption = "Chen",
     .menuItemName = "Chen1",
     .submenuCaption = "Classic Flows",
     .submenuName = "ClassicFlows1",
     .formula = classicFlow<chenFlow, 3>(),
     .family = F::depthShading,
     .fields = {theta("theta =", "0.0"), phi("phi =", "1.57"), field("a =", "35"),
                field("b =", "3"), field("c =", "28"), step("dt =", "0.004")},
     .points = "100000",
     .integrator = flowIntegrator::rk4,
     .search = searchOver(judgedAfterTransient, vary(3, 30, 40), vary(4, 2, 4), vary(5, 20, 30))},

};
// clang-format on

// The row with what the table derives from its fields: their count and the frame's size.
constexpr procedureDefinition completed(procedureDefinition d) {
  // Counts fields up to the first one without a label, so a row must fill its fields from the
  // front with no gap; a field after a gap would not be counted. The bound is tested before the
  // array is read, which matters for Aizawa and Icon 2: all nine places are taken, and the loop
  // has to stop without looking at a tenth.
  while (d.fieldCount < 9 && d.fields[static_cast<std::size_t>(d.fieldCount)].label != nullptr)
    ++d.fieldCount;
  // A width above 0 means the row states its own frame, as Chip does with 225 by 171; otherwise
  // the size comes from the number of fields, as for Clifford with six. The count must therefore
  // be finished before this line. The width alone decides, so a row that gives a frame must give
  // both numbers.
  const frameSize f = d.frame.width > 0 ? d.frame : frameSizeFor(d.fieldCount);
  d.frameWidth = f.width;
  d.frameHeight = f.height;
  return d;
}

// Completes the rows at compile time into the table that the rest of the code reads. Use this one
// and not rows, where the field count and the derived frame size are not filled in. Its length
// follows rows, so adding a row needs no change here.
constexpr auto definitions = [] {
  std::array<procedureDefinition, std::size(rows)> table{};
  // Keeps the order of rows, so element 0 holds procedure 1. The numbering check and procedureAt
  // rest on this offset of one.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = completed(rows[i]);
  return table;
}();

// Walks the finished table with a counter that starts at 1 and moves on after each comparison. A
// gap, a duplicate or a swap gives false at the first row out of place: with indexes 1, 2, 2 the
// third row fails, because 3 was expected.
constexpr bool numberedInOrder() {
  int index = 1;
  for (const procedureDefinition &d : definitions)
    if (d.index != index++) return false;
  return true;
}
// procedureAt finds a row by position and not by searching for its index, so a misnumbered row
// would silently give callers another procedure's data. This turns such a slip into a build error.
// With 31 rows in the table, the next one must carry index 32.
static_assert(numberedInOrder(), "each row's index is its place in the table");

} // namespace

// The highest valid index as well as the number of rows, because numbering starts at 1 without
// gaps. It is initialised from a constant expression, so other static initialisers can read it
// whatever order they run in.
const int procedureCount = static_cast<int>(std::size(definitions));

// Gives a view of the static table, not a copy, so it stays valid for the whole run and its
// elements are read-only. Positions in the span start at 0 while procedure indexes start at 1:
// element 20 is Hénon, index 21.
std::span<const procedureDefinition> procedureDefinitions() { return definitions; }

// Returns the one-based place of the first field with the role. For a role that occurs several
// times that is the lowest place, so asking Chip for a coefficient gives 3, after its two start
// fields. Inside this member function, field(k) is the class's own accessor and not the helper of
// the same name above.
int procedureDefinition::fieldWith(fieldRole role) const {
  for (int k = 1; k <= fieldCount; ++k)
    if (field(k).role == role) return k;
  // Field numbers start at 1, so 0 is free to mean that the row has no such field. Callers must
  // test for it before using the result as a place; KAM Torus, for example, gives 0 for startX.
  return 0;
}

// Looks up a menu item's identifier by exact comparison, case included: "Henon1" gives 21 and
// "henon1" gives 0. For text that may be written in other ways, use procedureIndexNamed, which
// folds both sides first.
int procedureIndexOf(std::string_view menuItemName) {
  for (const procedureDefinition &d : definitions)
    if (menuItemName == d.menuItemName) return d.index;
  return 0;
}

// Finds a procedure from free text by its name, its caption or its menu item name, all compared in
// folded form. A caption is enough on its own: "original" finds Latoocarfian, 12, and "two lobe"
// finds the first Lorenz. The result is 0 when nothing matches.
int procedureIndexNamed(std::string_view text) {
  const std::string key = nameKey(text);
  // Text that folds to nothing names no procedure. Leaving here keeps it from matching a table
  // entry that might also fold to an empty key.
  if (key.empty()) return 0;
  // The three texts of one row are tried before the next row, so when two rows share a folded
  // text, the one with the lower index wins. Keep this in mind when choosing the caption of a new
  // row, since an earlier row's name, caption or item name would hide it.
  for (const procedureDefinition &d : definitions)
    if (key == nameKey(d.name) || key == nameKey(d.menuCaption) || key == nameKey(d.menuItemName))
      return d.index;
  return 0;
}

// Turns the one-based index into a position. The caller must pass 1 to procedureCount; in
// particular, the 0 that the two lookups above return for no match has to be handled first. The
// reference points into the static table and stays valid.
const procedureDefinition &procedureAt(int index) { return definitions[index - 1]; }

// Writes the declared defaults of one procedure into its mutable row. The index picks the
// definition and must belong to the row passed in, as nothing here compares them. Members of the
// row that are not assigned below keep their values.
void setRowDefaults(procedureRow &row, int index, int previewWidth) {
  const procedureDefinition &d = procedureAt(index);
  // In the default rounding mode a half goes to the even neighbour: a width of 201 gives 100.5 and
  // so 100, while 203 gives 101.5 and so 102. The result is stored in 16 bits, so the width must
  // be small enough for it to fit.
  const auto half = static_cast<std::int16_t>(std::nearbyint(previewWidth / 2.0L));
  row.previewCenterX = half;
  // The preview is treated as a square, so the width also serves as its height. With the origin at
  // the bottom, y is the last pixel row: a width of 200 gives 199, while x stays at 100. KAM Torus
  // is the one row that asks for this.
  row.previewCenterY = d.previewOriginAtBottom ? static_cast<std::int16_t>(previewWidth - 1) : half;
  // Goes through all nine places instead of stopping at the field count, and lets the default text
  // decide. A place without one is skipped, not cleared: Chip sets parameters 1 to 5 and leaves
  // whatever 6 to 9 held.
  for (int k = 1; k <= 9; ++k) {
    const char *text = d.fields[static_cast<std::size_t>(k - 1)].defaultText;
    if (text != nullptr) row.param(k) = text;
  }
  // These four are copied without a test, unlike the parameters. Where a row of the table leaves
  // one out, as Hopalong does with points, the value copied is the default that
  // procedureDefinition gives that member.
  row.points = d.points;
  row.integrator = d.integrator;
  row.rotation = d.rotation;
  row.scrollPosition = d.scrollPosition;
}

// Restores defaults for all procedures when which is 0, or for one when it is a valid index. Any
// other number changes nothing and is not reported, so a caller that needs to know must check the
// index itself.
void setDefaultParameters(procedureTable &table, int which, int previewWidth) {
  if (which == 0) {
    // The mutable table is addressed by the procedure's index itself, without the offset of one
    // used for definitions. Its element 0 is not written here, and it needs room for
    // procedureCount + 1 elements.
    for (int index = 1; index <= procedureCount; ++index)
      setRowDefaults(table[static_cast<std::size_t>(index)], index, previewWidth);
  } else if (isProcedureIndex(which)) {
    // The range test in the condition above comes first because both this subscript and
    // procedureAt, called inside, rely on a valid index.
    setRowDefaults(table[static_cast<std::size_t>(which)], which, previewWidth);
  }
}

} // namespace kaleidra
