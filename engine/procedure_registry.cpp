// The procedures, each declared once, and the routines that put their defaults into the
// mutable table.
#include "engine/procedure_registry.h"

#include <cmath>
#include <iterator>

#include "engine/draft_driver.h"
#include "engine/drivers.h"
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

constexpr parameterField field(const char *label, const char *defaultText, int editWidth = 160,
                               bool integerOnly = false, fieldRole role = R::coefficient) {
  return {label, defaultText, integerOnly, editWidth, role};
}
constexpr parameterField start(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::startX);
}
constexpr parameterField startY(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::startY);
}
constexpr parameterField theta(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::theta);
}
constexpr parameterField phi(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::phi);
}
constexpr parameterField step(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::step);
}
constexpr parameterField code(const char *label, const char *defaultText) {
  return field(label, defaultText, 160, false, R::code);
}

// clang-format off
// Append-only: a row's index is what configuration files store ("procedureIndex"), so
// rows are never reordered or removed, and a new procedure goes at the end.
constexpr procedureDefinition definitions[] = {
    {1, "Chip", "Chip", "Chip1", "Simple Orbits", "SimpleOrbits1",
     &planarDriverOf<chipMap>, chipStep, F::valueGrid, A::cyclePalette, 3, 225, 171, 0, 5,
     {start("x =", "-0.37"), startY("y =", "0.21"), field("a =", "9.0"), field("b =", "8.0"),
      field("c =", "1.0")},
     "20000", quarterPi, 1.0f, false, false, L::countPoints, true,
     M::planarModel<M::chipF>,
     searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -20, 20),
                vary(4, -20, 20), vary(5, -20, 20)),
     &D::chip},
    {2, "Hopalong", "Hopalong", "Hopalong1", "Simple Orbits", "SimpleOrbits1",
     &planarDriverOf<hopalongMap>, hopalongStep, F::valueGrid, A::cyclePalette, 1, 226, 211, 0, 6,
     {start("x =", "0.55"), startY("y =", "0.09"), field("a =", "0.2"), field("b =", "-0.5"),
      field("c =", "0.4"), field("exponent =", "0.5", 112)},
     "10000", quarterPi, 2.0f, false, false, L::countPoints, true,
     M::planarModel<M::hopalongF, true>,
     searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -10, 10),
                vary(4, -10, 10), vary(5, -10, 10), vary(6, 0.3, 1.2, 2)),
     &D::hopalong},
    {3, "Martin", "Martin", "Martin1", "Simple Orbits", "SimpleOrbits1",
     &planarDriverOf<martinMap>, martinStep, F::valueGrid, A::cyclePalette, 3, 225, 171, 0, 5,
     {start("x =", "0.09"), startY("y =", "0.07"), field("a =", "3.14"), field("b =", "1"),
      field("c =", "0")},
     "20000", quarterPi, 1.0f, false, false, L::countPoints, true,
     M::planarModel<M::martinF>,
     searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -10, 10), vary(4, -3, 3),
                vary(5, -3, 3)),
     &D::martin},
    {4, "Quadruptwo", "Quadruptwo", "Quadruptwo1", "Simple Orbits", "SimpleOrbits1",
     &planarDriverOf<quadruptwoMap>, quadruptwoStep, F::valueGrid, A::cyclePalette, 3, 225, 171, 0,
     5,
     {start("x =", "-0.30"), startY("y =", "0.78"), field("a =", "24"), field("b =", "1.0"),
      field("c =", "5.0")},
     "10000", quarterPi, 1.0f, false, false, L::countPoints, true,
     M::planarModel<M::quadruptwoF>,
     searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -40, 40),
                vary(4, -10, 10), vary(5, -10, 10)),
     &D::quadruptwo},
    {5, "Threeply", "Threeply", "Threeply1", "Simple Orbits", "SimpleOrbits1",
     &planarDriverOf<threeplyMap>, threeplyStep, F::valueGrid, A::cyclePalette, 3, 225, 171, 0, 5,
     {start("x =", "0.23"), startY("y =", "0.46"), field("a =", "5.0"), field("b =", "1.7"),
      field("c =", "1.0")},
     "10000", quarterPi, 1.0f, false, false, L::countPoints, true,
     M::planarModel<M::threeplyF>,
     searchOver(judgedWholeOrbit, vary(1, -1, 1), vary(2, -1, 1), vary(3, -10, 10),
                vary(4, -10, 10), vary(5, -10, 10)),
     &D::threeply},
    {6, "KAM Torus", "KAM Torus", "KAMTorus1", nullptr, nullptr,
     &kamDriver, nullptr, F::valueGrid, A::advanceTheta, 2, 272, 142, 3, 4,
     {field("theta =", "7.63"), field("max orbit =", "5.00"), step("step =", "0.020"),
      field("bailout =", "1.5")},
     "100", 0.0f, 10.0f, true, false, L::countPerTorusStep, false,
     M::kamModel, searchOver(judgedWholeOrbit, vary(1, 0, 6.283)).drawnWith("200").filling(0.005),
     &D::kamTorus},
    {7, "Lorenz two lobe", "two lobe", "twolobe1", "Lorenz", "Lorenz1",
     &spatialFlowDriverOf<lorenzTwoLobeFlow>, lorenzTwoLobeStep, F::depthShading, A::rotateView, 4,
     247, 211, 0, 6,
     {theta("theta =", "0.0"), phi("phi =", "1.57"), field("a =", "4.0"), field("b =", "11"),
      field("c =", "1.0"), step("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::flowModel<M::lorenzTwoLobe>,
     searchOver(judgedAfterTransient, vary(3, 2, 16), vary(4, 10, 60), vary(5, 0.5, 4)),
     &D::lorenzTwoLobe},
    {8, "Lorenz three lobe", "three lobe", "threelobe1", "Lorenz", "Lorenz1",
     &spatialFlowDriverOf<lorenzThreeLobeFlow>, lorenzThreeLobeStep, F::depthShading, A::rotateView,
     4, 247, 211, 0, 6,
     {theta("theta =", "0.0"), phi("phi =", "1.57"), field("a =", "4.0"), field("b =", "11"),
      field("c =", "1.0"), step("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::flowModel<M::lorenzThreeLobe>,
     searchOver(judgedAfterTransient, vary(3, 2, 8), vary(4, 5, 20), vary(5, 0.3, 2)),
     &D::lorenzThreeLobe},
    {9, "Lorenz four lobe", "four lobe", "fourlobe1", "Lorenz", "Lorenz1",
     &spatialFlowDriverOf<lorenzFourLobeFlow>, lorenzFourLobeStep, F::depthShading, A::rotateView,
     4, 247, 211, 0, 6,
     {theta("theta =", "0.0"), phi("phi =", "1.57"), field("a =", "3.8"), field("b =", "11"),
      field("c =", "1.0"), step("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::flowModel<M::lorenzFourLobe>,
     searchOver(judgedAfterTransient, vary(3, 2, 8), vary(4, 5, 20), vary(5, 0.3, 2)),
     &D::lorenzFourLobe},
    {10, "Lorenz one lobe", "one lobe", "onelobe1", "Lorenz", "Lorenz1",
     &spatialFlowDriverOf<lorenzOneLobeFlow>, lorenzOneLobeStep, F::depthShading, A::rotateView, 4,
     247, 211, 0, 6,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "3.5"), field("b =", "11"),
      field("c =", "1.0"), step("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::flowModel<M::lorenzOneLobe>,
     searchOver(judgedAfterTransient, vary(3, 2, 8), vary(4, 5, 20), vary(5, 0.3, 2)),
     &D::lorenzOneLobe},
    {11, "Rossler", "Rossler", "Rossler1", nullptr, nullptr,
     &spatialFlowDriverOf<rosslerFlow>, rosslerStep, F::depthShading, A::rotateView, 4, 247, 211, 0,
     6,
     {theta("theta =", "0.0"), phi("phi =", "1.18"), field("a =", "0.20"), field("b =", "0.2"),
      field("c =", "5.7"), step("dt =", "0.040")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::flowModel<M::rossler>,
     searchOver(judgedAfterTransient, vary(3, 0.1, 0.4), vary(4, 0.1, 2), vary(5, 3, 12)),
     &D::rossler},
    {12, "Latoocarfian", "original", "original1", "Latoocarfian", "Latoocarfian1",
     &spatialMapDriverOf<latoocarfianMap>, latoocarfianStep, F::hitCounts, A::rotateView, 5, 247,
     200, 0, 6,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "1.6"), field("b =", "3.0"),
      field("c =", "0.5"), field("d =", "0.8")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::spatialMapModel<M::latoocarfian, 4>,
     searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, 0.5, 1.5),
                vary(6, 0.5, 1.5)),
     &D::latoocarfian},
    {13, "Latoocarfian mutation alpha", "mutation alpha", "mutationa1", "Latoocarfian",
     "Latoocarfian1",
     &spatialMapDriverOf<mutationAlphaMap>, mutationAlphaStep, F::hitCounts, A::rotateView, 7, 247,
     171, 0, 5,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "1.6"), field("b =", "1.5"),
      field("c =", "0.5")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::spatialMapModel<M::mutationAlpha, 3>,
     searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3)),
     &D::mutationAlpha},
    {14, "Latoocarfian mutation beta", "mutation beta", "mutationb1", "Latoocarfian",
     "Latoocarfian1",
     &spatialMapDriverOf<mutationBetaMap>, mutationBetaStep, F::hitCounts, A::rotateView, 6, 247,
     142, 0, 4,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "1.7"), field("b =", "1.6")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::spatialMapModel<M::mutationBeta, 2>,
     searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3)),
     &D::mutationBeta},
    {15, "Latoocarfian mutation gamma", "mutation gamma", "mutationg1", "Latoocarfian",
     "Latoocarfian1",
     &spatialMapDriverOf<mutationGammaMap>, mutationGammaStep, F::hitCounts, A::rotateView, 6, 247,
     142, 0, 4,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "3.0"), field("b =", "2.0")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::spatialMapModel<M::mutationGamma, 2>,
     searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3)),
     &D::mutationGamma},
    {16, "Pickover", "Pickover", "Pickover1", "Latoocarfian", "Latoocarfian1",
     &spatialMapDriverOf<pickoverMap>, pickoverStep, F::hitCounts, A::rotateView, 5, 247, 200, 0, 6,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "2.6"), field("b =", "2.0"),
      field("c =", "1.3"), field("d =", "0.7")},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::spatialMapModel<M::pickover, 4>,
     searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3),
                vary(6, -3, 3)),
     &D::pickover},
    {17, "Icon", "Icon", "Icon1", "Icons", "Icons1",
     &iconDriverOf<iconMap>, nullptr, F::hitCounts, A::rotateView, 8, 261, 269, 0, 8,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("alpha =", "-2.5"),
      field("beta =", "0.0"), field("gamma =", "0.9"), field("lambda =", "2.5"),
      field("omega =", "0.0"), field("degree =", "3", 68, true)},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::iconModel<false>,
     searchOver(judgedAfterTransient, vary(3, -2.5, 2.5), vary(4, -1, 1), vary(5, -1, 1),
                vary(6, -2.5, 2.5), vary(7, -0.3, 0.3), varyWhole(8, 3, 7))
         .tilted(0.5),
     &D::icon},
    {18, "Icon 2", "Icon 2", "Icon2", "Icons", "Icons1",
     &iconDriverOf<icon2Map>, nullptr, F::hitCounts, A::rotateView, 9, 261, 298, 0, 9,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("alpha =", "-1.0"),
      field("beta =", "-0.02"), field("gamma =", "-0.75"), field("delta =", "0.04"),
      field("lambda =", "1.5"), field("degree =", "3", 68, true), field("p =", "24", 68, true)},
     "10000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::iconModel<true>,
     searchOver(judgedAfterTransient, vary(3, -2.5, 2.5), vary(4, -0.5, 0.5), vary(5, -1, 1),
                vary(6, -0.2, 0.2), vary(7, -2.5, 2.5), varyWhole(8, 3, 6))
         .tilted(0.5),
     &D::icon2},
    {19, "Clifford", "Clifford", "Clifford1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<cliffordMap>, nullptr, F::hitCounts, A::cyclePalette, 5, 247, 200, 0, 6,
     {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "-1.4"), field("b =", "1.6"),
      field("c =", "1.0"), field("d =", "0.7")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::clifford, 4>,
     searchOver(judgedAfterTransient, vary(3, -2, 2), vary(4, -2, 2), vary(5, -2, 2),
                vary(6, -2, 2)),
     &D::clifford},
    {20, "de Jong", "de Jong", "DeJong1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<deJongMap>, nullptr, F::hitCounts, A::cyclePalette, 5, 247, 200, 0, 6,
     {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "1.4"), field("b =", "-2.3"),
      field("c =", "2.4"), field("d =", "-2.1")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::deJong, 4>,
     searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3),
                vary(6, -3, 3)),
     &D::deJong},
    {21, "Hénon", "Hénon", "Henon1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<henonMap>, nullptr, F::hitCounts, A::cyclePalette, 6, 247, 142, 0, 4,
     {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "1.4"), field("b =", "0.3")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::henon, 2>,
     searchOver(judgedAfterTransient, vary(3, 1.0, 1.45), vary(4, 0.1, 0.35))
         .filling(0.02)
         .zoomed(3, 8, "1000000")
         .covering(0.02),
     &D::henon},
    {22, "Ikeda", "Ikeda", "Ikeda1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<ikedaMap>, nullptr, F::hitCounts, A::cyclePalette, 10, 247, 113, 0, 3,
     {start("x =", "0.1"), startY("y =", "0.1"), field("u =", "0.9")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::ikeda, 1>, searchOver(judgedAfterTransient, vary(3, 0.76, 0.95)),
     &D::ikeda},
    {23, "Tinkerbell", "Tinkerbell", "Tinkerbell1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<tinkerbellMap>, nullptr, F::hitCounts, A::cyclePalette, 5, 247, 200, 0, 6,
     {start("x =", "-0.72"), startY("y =", "-0.64"), field("a =", "0.9"), field("b =", "-0.6013"),
      field("c =", "2.0"), field("d =", "0.5")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::tinkerbell, 4>,
     searchOver(judgedAfterTransient, vary(3, 0.3, 0.9), vary(4, -0.7, -0.4, 4), vary(5, 1.9, 2.5),
                vary(6, 0.2, 0.42)).filling(0.125),
     &D::tinkerbell},
    {24, "Gumowski–Mira", "Gumowski–Mira", "GumowskiMira1", "Classic Maps",
     "ClassicMaps1",
     &planeMapDriverOf<gumowskiMiraMap>, nullptr, F::hitCounts, A::cyclePalette, 7, 247, 171, 0, 5,
     {start("x =", "0.1"), startY("y =", "0.1"), field("mu =", "-0.496"), field("alpha =", "0.008"),
      field("sigma =", "0.05")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::gumowskiMira, 3>,
     searchOver(judgedAfterTransient, vary(1, -2, 2), vary(2, -2, 2), vary(3, -1, 1),
                vary(4, 0, 0.05), vary(5, 0, 0.1)),
     &D::gumowskiMira},
    {25, "Bedhead", "Bedhead", "Bedhead1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<bedheadMap>, nullptr, F::hitCounts, A::cyclePalette, 6, 247, 142, 0, 4,
     {start("x =", "1"), startY("y =", "1"), field("a =", "-0.81"), field("b =", "-0.92")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::bedhead, 2>,
     searchOver(judgedAfterTransient, vary(3, -1, 1), vary(4, -1, 1)),
     &D::bedhead},
    {26, "Svensson", "Svensson", "Svensson1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<svenssonMap>, nullptr, F::hitCounts, A::cyclePalette, 5, 247, 200, 0, 6,
     {start("x =", "0.1"), startY("y =", "0.1"), field("a =", "1.5"), field("b =", "-1.8"),
      field("c =", "1.6"), field("d =", "0.9")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::classicMapModel<M::svensson, 4>,
     searchOver(judgedAfterTransient, vary(3, -3, 3), vary(4, -3, 3), vary(5, -3, 3),
                vary(6, -3, 3)),
     &D::svensson},
    {27, "Sprott quadratic", "Sprott quadratic", "SprottQuadratic1", "Classic Maps", "ClassicMaps1",
     &planeMapDriverOf<sprottQuadraticMap>, nullptr, F::hitCounts, A::cyclePalette, 10, 247, 113,
     0, 3,
     {start("x =", "0.05"), startY("y =", "0.05"), code("code =", "FIRCDERRPVLD")},
     "200000", 0.0f, 2.0f, false, false, L::countPoints, false,
     M::sprottQuadraticModel, searchOver(judgedAfterTransient, varyCode(3, sprottLetters, 12)),
     &D::sprottQuadratic},
    {28, "Thomas", "Thomas", "Thomas1", "Classic Flows", "ClassicFlows1",
     &spatialFlowDriverOf<thomasFlow>, nullptr, F::depthShading, A::rotateView, 6, 247, 142, 0, 4,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("b =", "0.208186"), step("dt =", "0.05")},
     "100000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::classicFlowModel<M::thomas, 1, thomasFlow>,
     searchOver(judgedAfterTransient, vary(3, 0.1, 0.25, 4)),
     &D::thomas},
    {29, "Aizawa", "Aizawa", "Aizawa1", "Classic Flows", "ClassicFlows1",
     &spatialFlowDriverOf<aizawaFlow>, nullptr, F::depthShading, A::rotateView, 9, 261, 298, 0, 9,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "0.95"), field("b =", "0.7"),
      field("c =", "0.6"), field("d =", "3.5"), field("e =", "0.25"), field("f =", "0.1"),
      step("dt =", "0.01")},
     "100000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::classicFlowModel<M::aizawa, 6, aizawaFlow>,
     searchOver(judgedAfterTransient, vary(3, 0.6, 1.0), vary(4, 0.5, 0.9), vary(5, 0.4, 0.8),
                vary(6, 2.5, 4), vary(7, 0.1, 0.4), vary(8, 0.05, 0.15)),
     &D::aizawa},
    {30, "Halvorsen", "Halvorsen", "Halvorsen1", "Classic Flows", "ClassicFlows1",
     &spatialFlowDriverOf<halvorsenFlow>, nullptr, F::depthShading, A::rotateView, 6, 247, 142, 0,
     4,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "1.89"), step("dt =", "0.005")},
     "100000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::classicFlowModel<M::halvorsen, 1, halvorsenFlow>,
     searchOver(judgedAfterTransient, vary(3, 1.3, 2.2)),
     &D::halvorsen},
    {31, "Chen", "Chen", "Chen1", "Classic Flows", "ClassicFlows1",
     &spatialFlowDriverOf<chenFlow>, nullptr, F::depthShading, A::rotateView, 4, 247, 211, 0, 6,
     {theta("theta =", "0.0"), phi("phi =", "0.0"), field("a =", "35"), field("b =", "3"),
      field("c =", "28"), step("dt =", "0.002")},
     "100000", 0.0f, 4.0f, false, true, L::countPoints, false,
     M::classicFlowModel<M::chen, 3, chenFlow>,
     searchOver(judgedAfterTransient, vary(3, 30, 40), vary(4, 2, 4), vary(5, 20, 30)),
     &D::chen},
};
// clang-format on

constexpr bool numberedInOrder() {
  int index = 1;
  for (const procedureDefinition &d : definitions)
    if (d.index != index++) return false;
  return true;
}
static_assert(numberedInOrder(), "each row's index is its place in the table");

} // namespace

const int procedureCount = static_cast<int>(std::size(definitions));

std::span<const procedureDefinition> procedureDefinitions() { return definitions; }

int procedureDefinition::fieldWith(fieldRole role) const {
  for (int k = 1; k <= fieldCount; ++k)
    if (field(k).role == role) return k;
  return 0;
}

int procedureIndexOf(std::string_view menuItemName) {
  for (const procedureDefinition &d : definitions)
    if (menuItemName == d.menuItemName) return d.index;
  return 0;
}

int procedureIndexNamed(std::string_view text) {
  const std::string key = nameKey(text);
  if (key.empty()) return 0;
  for (const procedureDefinition &d : definitions)
    if (key == nameKey(d.name) || key == nameKey(d.menuCaption) || key == nameKey(d.menuItemName))
      return d.index;
  return 0;
}

const procedureDefinition &procedureAt(int index) { return definitions[index - 1]; }

void setRowDefaults(procedureRow &row, int index, int previewWidth) {
  const procedureDefinition &d = procedureAt(index);
  const auto half = static_cast<std::int16_t>(std::nearbyint(previewWidth / 2.0L));
  row.previewCenterX = half;
  row.previewCenterY = d.previewOriginAtBottom ? static_cast<std::int16_t>(previewWidth - 1) : half;
  for (int k = 1; k <= 9; ++k) {
    const char *text = d.fields[static_cast<std::size_t>(k - 1)].defaultText;
    if (text != nullptr) row.param(k) = text;
  }
  row.points = d.points;
  row.rotation = d.rotation;
  row.scrollPosition = d.scrollPosition;
}

void setDefaultParameters(procedureTable &table, int which, int previewWidth) {
  if (which == 0) {
    for (int index = 1; index <= procedureCount; ++index)
      setRowDefaults(table[static_cast<std::size_t>(index)], index, previewWidth);
  } else if (isProcedureIndex(which)) {
    setRowDefaults(table[static_cast<std::size_t>(which)], which, previewWidth);
  }
}

} // namespace kaleidra
