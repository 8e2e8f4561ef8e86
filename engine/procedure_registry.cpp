// The 18 procedures, each declared once, and the routines that put their defaults into
// the mutable table.
#include "engine/procedure_registry.h"

#include <cmath>

namespace kaleidra {

namespace {

// The Single nearest to pi/4.
constexpr float quarterPi = static_cast<float>(0.785398163397448309615660845819875721L);

using F = procedureFamily;
using M = formulaId;
using A = animateAction;
using L = drawLimitRule;

constexpr parameterField field(const char *label, const char *defaultText, int editWidth = 160,
                               bool integerOnly = false) {
  return {label, defaultText, integerOnly, editWidth};
}

// clang-format off
constexpr procedureDefinition definitions[procedureCount] = {
    {1, "Chip", "Chip", "Chip1", "Simple Orbits", "SimpleOrbits1", F::planar, M::chip,
     A::cyclePalette, 3, 225, 171, 0, 5,
     {field("x =", "-0.37"), field("y =", "0.21"), field("a =", "9.0"), field("b =", "8.0"),
      field("c =", "1.0")},
     "20000", quarterPi, 1.0f, false, false, false, L::countPoints},
    {2, "Hopalong", "Hopalong", "Hopalong1", "Simple Orbits", "SimpleOrbits1", F::planar,
     M::hopalong, A::cyclePalette, 1, 226, 211, 0, 6,
     {field("x =", "0.55"), field("y =", "0.09"), field("a =", "0.2"), field("b =", "-0.5"),
      field("c =", "0.4"), field("exponent =", "0.5", 112)},
     "10000", quarterPi, 2.0f, false, false, false, L::countPoints},
    {3, "Martin", "Martin", "Martin1", "Simple Orbits", "SimpleOrbits1", F::planar, M::martin,
     A::cyclePalette, 3, 225, 171, 0, 5,
     {field("x =", "0.09"), field("y =", "0.07"), field("a =", "3.14"), field("b =", "1"),
      field("c =", "0")},
     "20000", quarterPi, 1.0f, false, false, false, L::countPoints},
    {4, "Quadruptwo", "Quadruptwo", "Quadruptwo1", "Simple Orbits", "SimpleOrbits1", F::planar,
     M::quadruptwo, A::cyclePalette, 3, 225, 171, 0, 5,
     {field("x =", "-0.30"), field("y =", "0.78"), field("a =", "24"), field("b =", "1.0"),
      field("c =", "5.0")},
     "10000", quarterPi, 1.0f, false, false, false, L::countPoints},
    {5, "Threeply", "Threeply", "Threeply1", "Simple Orbits", "SimpleOrbits1", F::planar,
     M::threeply, A::cyclePalette, 3, 225, 171, 0, 5,
     {field("x =", "0.23"), field("y =", "0.46"), field("a =", "5.0"), field("b =", "1.7"),
      field("c =", "1.0")},
     "10000", quarterPi, 1.0f, false, false, false, L::countPoints},
    {6, "KAM Torus", "KAM Torus", "KAMTorus1", nullptr, nullptr, F::kamTorus, M::kamTorus,
     A::advanceTheta, 2, 272, 142, 3, 4,
     {field("theta =", "7.63"), field("max orbit =", "5.00"), field("step =", "0.020"),
      field("bailout =", "1.5")},
     "100", 0.0f, 10.0f, true, false, false, L::countPerTorusStep},
    {7, "Lorenz two lobe", "two lobe", "twolobe1", "Lorenz", "Lorenz1", F::spatialFlow,
     M::lorenzTwoLobe, A::rotateView, 4, 247, 211, 0, 6,
     {field("theta =", "0.0"), field("phi =", "1.57"), field("a =", "4.0"), field("b =", "11"),
      field("c =", "1.0"), field("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, false, L::countPoints},
    {8, "Lorenz three lobe", "three lobe", "threelobe1", "Lorenz", "Lorenz1", F::spatialFlow,
     M::lorenzThreeLobe, A::rotateView, 4, 247, 211, 0, 6,
     {field("theta =", "0.0"), field("phi =", "1.57"), field("a =", "4.0"), field("b =", "11"),
      field("c =", "1.0"), field("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, false, L::countPoints},
    {9, "Lorenz four lobe", "four lobe", "fourlobe1", "Lorenz", "Lorenz1", F::spatialFlow,
     M::lorenzFourLobe, A::rotateView, 4, 247, 211, 0, 6,
     {field("theta =", "0.0"), field("phi =", "1.57"), field("a =", "3.8"), field("b =", "11"),
      field("c =", "1.0"), field("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, false, L::countPoints},
    {10, "Lorenz one lobe", "one lobe", "onelobe1", "Lorenz", "Lorenz1", F::spatialFlow,
     M::lorenzOneLobe, A::rotateView, 4, 247, 211, 0, 6,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("a =", "3.5"), field("b =", "11"),
      field("c =", "1.0"), field("dt =", "0.020")},
     "10000", 0.0f, 4.0f, false, true, false, L::countPoints},
    {11, "Rossler", "Rossler", "Rossler1", nullptr, nullptr, F::spatialFlow, M::rossler,
     A::rotateView, 4, 247, 211, 0, 6,
     {field("theta =", "0.0"), field("phi =", "1.18"), field("a =", "0.20"), field("b =", "0.2"),
      field("c =", "5.7"), field("dt =", "0.040")},
     "10000", 0.0f, 4.0f, false, true, false, L::countPoints},
    {12, "Latoocarfian", "original", "original1", "Latoocarfian", "Latoocarfian1", F::spatialMap,
     M::latoocarfian, A::rotateView, 5, 247, 200, 0, 6,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("a =", "1.6"), field("b =", "3.0"),
      field("c =", "0.5"), field("d =", "0.8")},
     "10000", 0.0f, 4.0f, false, true, true, L::countPoints},
    {13, "Latoocarfian mutation alpha", "mutation alpha", "mutationa1", "Latoocarfian",
     "Latoocarfian1", F::spatialMap, M::mutationAlpha, A::rotateView, 7, 247, 171, 0, 5,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("a =", "1.6"), field("b =", "1.5"),
      field("c =", "0.5")},
     "10000", 0.0f, 4.0f, false, true, true, L::countPoints},
    {14, "Latoocarfian mutation beta", "mutation beta", "mutationb1", "Latoocarfian",
     "Latoocarfian1", F::spatialMap, M::mutationBeta, A::rotateView, 6, 247, 142, 0, 4,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("a =", "1.7"), field("b =", "1.6")},
     "10000", 0.0f, 4.0f, false, true, true, L::countPoints},
    {15, "Latoocarfian mutation gamma", "mutation gamma", "mutationg1", "Latoocarfian",
     "Latoocarfian1", F::spatialMap, M::mutationGamma, A::rotateView, 6, 247, 142, 0, 4,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("a =", "3.0"), field("b =", "2.0")},
     "10000", 0.0f, 4.0f, false, true, true, L::countPoints},
    {16, "Pickover", "Pickover", "Pickover1", "Latoocarfian", "Latoocarfian1", F::spatialMap,
     M::pickover, A::rotateView, 5, 247, 200, 0, 6,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("a =", "2.6"), field("b =", "2.0"),
      field("c =", "1.3"), field("d =", "0.7")},
     "10000", 0.0f, 4.0f, false, true, true, L::countPoints},
    {17, "Icon", "Icon", "Icon1", "Icons", "Icons1", F::symmetricIcon, M::icon, A::rotateView, 8,
     261, 269, 0, 8,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("alpha =", "-2.5"),
      field("beta =", "0.0"), field("gamma =", "0.9"), field("lambda =", "2.5"),
      field("omega =", "0.0"), field("degree =", "3", 68, true)},
     "10000", 0.0f, 4.0f, false, true, true, L::countPoints},
    {18, "Icon 2", "Icon 2", "Icon2", "Icons", "Icons1", F::symmetricIcon, M::icon2,
     A::rotateView, 9, 261, 298, 0, 9,
     {field("theta =", "0.0"), field("phi =", "0.0"), field("alpha =", "-1.0"),
      field("beta =", "-0.02"), field("gamma =", "-0.75"), field("delta =", "0.04"),
      field("lambda =", "1.5"), field("degree =", "3", 68, true), field("p =", "24", 68, true)},
     "10000", 0.0f, 4.0f, false, true, true, L::countPoints},
};
// clang-format on

} // namespace

std::span<const procedureDefinition> procedureDefinitions() { return definitions; }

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
