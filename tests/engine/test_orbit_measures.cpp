// The measures against known figures: the Hénon map's and the Lorenz flow's exponents,
// a fixed point's, and the verdicts on orbits that run off or texts that are no numbers.
#include <gtest/gtest.h>

#include "engine/orbit_measures.h"
#include "engine/procedure_registry.h"
#include "row_defaults.h"

namespace kaleidra {
namespace {

// x' = 1 - a x^2 + y, y' = b x.
orbitMeasures henon(double a, double b, long steps = 20000, measureOptions options = {}) {
  orbitSetup setup;
  setup.start = {0.1, 0.1, 0};
  setup.transient = 1000;
  options.steps = steps;
  return measureOrbit(
      [a, b](double *s) {
        const double x = s[0];
        s[0] = 1 - a * x * x + s[1];
        s[1] = b * x;
      },
      setup, options);
}

TEST(OrbitMeasures, TheHenonMapAtItsClassicValues) {
  const orbitMeasures m = henon(1.4, 0.3);
  ASSERT_EQ(m.verdict, measureVerdict::measured);
  // A map has no time step, so its exponent counts per iteration.
  EXPECT_FALSE(m.perUnitTime);
  EXPECT_NEAR(m.lyapunov, 0.42, 0.02);
  EXPECT_NEAR(m.dimension, 1.22, 0.12);
  EXPECT_GT(m.fill, 0.05);
}

TEST(OrbitMeasures, AFixedPointIsNegativeAndAnEscapeIsUnbounded) {
  // a = 0.2: the orbit settles on the attracting fixed point.
  const orbitMeasures still = henon(0.2, 0.3);
  ASSERT_EQ(still.verdict, measureVerdict::measured);
  // The fixed point is near x = 1.09, where the map's multipliers are about 0.37 and -0.81. The
  // slower one gives ln 0.81, about -0.21, well below the bound.
  EXPECT_LT(still.lyapunov, -0.1);
  EXPECT_LT(still.fill, 0.01);
  EXPECT_NEAR(still.dimension, 0, 0.05);
  EXPECT_EQ(henon(2.0, 0.3).verdict, measureVerdict::unbounded);
}

// The early look stops an orbit plainly outside the bounds after its first steps, and leaves
// every other measure exactly as the whole orbit gives it.
TEST(OrbitMeasures, TheEarlyLookStopsOnlyWhatIsPlainlyOutside) {
  measureOptions early;
  early.earlyLook = 2000;
  early.earlyLeast = 0.005;
  early.earlyMost = 1.8;
  early.earlyFill = 0.04;
  struct {
    double a, b;
    bool stops;
  } cases[] = {{1.4, 0.3, false}, {0.2, 0.3, true}, {1.0, 0.3, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.a);
    const orbitMeasures whole = henon(c.a, c.b), looked = henon(c.a, c.b, 20000, early);
    ASSERT_EQ(looked.verdict, measureVerdict::measured);
    EXPECT_EQ(looked.stoppedEarly, c.stops);
    if (c.stops) {
      EXPECT_EQ(looked.steps, 2000);
      EXPECT_EQ(looked.dimension, 0);
      EXPECT_LT(looked.lyapunov, early.earlyLeast);
    } else {
      EXPECT_EQ(looked.lyapunov, whole.lyapunov);
      EXPECT_EQ(looked.fill, whole.fill);
      EXPECT_EQ(looked.dimension, whole.dimension);
    }
  }
  // An orbit that only looks plain over fewer steps than the early look is measured whole.
  EXPECT_FALSE(henon(0.2, 0.3, 1500, early).stoppedEarly);
}

TEST(OrbitMeasures, TheLorenzFlowPerUnitTime) {
  // Lorenz two lobe is the classic system: sigma = a, rho = b, beta = c.
  std::array<std::string, 9> p = defaultRow(procedureIndexNamed("Lorenz two lobe")).params;
  p[2] = "10";
  p[3] = "28";
  p[4] = "2.6666666666666667";
  p[5] = "0.005";
  measureOptions options;
  options.steps = 100000;
  const orbitMeasures m =
      measureConfiguration(procedureIndexNamed("Lorenz two lobe"), p, "10000", options);
  ASSERT_EQ(m.verdict, measureVerdict::measured);
  EXPECT_TRUE(m.perUnitTime);
  EXPECT_NEAR(m.lyapunov, 0.9, 0.12);
  EXPECT_NEAR(m.dimension, 2.05, 0.2);
}

TEST(OrbitMeasures, EveryProcedureHasAModelAndItsDefaultsMeasure) {
  for (const procedureDefinition &d : procedureDefinitions()) {
    SCOPED_TRACE(d.name);
    EXPECT_NE(d.formula.measure, nullptr);
    const orbitMeasures m = measureConfiguration(d.index, defaultRow(d.index).params, d.points);
    EXPECT_EQ(m.verdict, measureVerdict::measured);
    EXPECT_TRUE(std::isfinite(m.lyapunov));
    EXPECT_GT(m.fill, 0.0);
  }
}

TEST(OrbitMeasures, ATextThatIsNoNumberIsInvalid) {
  const int chip = procedureIndexNamed("Chip");
  std::array<std::string, 9> p = defaultRow(chip).params;
  p[3] = "8,0";
  EXPECT_EQ(measureConfiguration(chip, p, "1000").verdict, measureVerdict::invalid);
  EXPECT_EQ(measureConfiguration(0, p, "1000").verdict, measureVerdict::notMeasured);
  // A degree whose powers would take minutes a step is not measured at all.
  const int icon = procedureIndexNamed("Icon");
  std::array<std::string, 9> q = defaultRow(icon).params;
  q[7] = "2000000000";
  EXPECT_EQ(measureConfiguration(icon, q, "1000").verdict, measureVerdict::invalid);
}

TEST(OrbitMeasures, InfoLines) {
  orbitMeasures m;
  m.verdict = measureVerdict::measured;
  m.lyapunov = 0.4194567;
  m.dimension = 1.2;
  EXPECT_EQ(measureInfoLines(m), "lyapunov=0.419457\ndimension=1.2\n");
  m.verdict = measureVerdict::unbounded;
  EXPECT_EQ(measureInfoLines(m), "lyapunov=none\ndimension=none\n");
  // A flow whose time step moves nothing has no exponent per unit time (not inf, nor 1e21).
  for (const char *dt : {"0", "1e-30", "-0"})
    for (const char *flow : {"Lorenz two lobe", "Chen"}) { // d, the sixth field, is dt
      std::array<std::string, 9> p = defaultRow(procedureIndexNamed(flow)).params;
      p[5] = dt;
      const orbitMeasures still = measureConfiguration(procedureIndexNamed(flow), p, "10000");
      EXPECT_EQ(measureInfoLines(still).substr(0, 14), "lyapunov=none\n") << flow << " dt " << dt;
    }
}

} // namespace
} // namespace kaleidra

namespace kaleidra {
namespace {

// The classic attractors' models at their published values: bounded, and chaotic where the
// literature says so.
TEST(OrbitMeasures, TheClassicAttractorsModels) {
  struct classic {
    const char *name;
    std::array<std::string, 9> params;
    bool chaotic;
  };
  const classic cases[] = {
      {"Clifford", {"0.1", "0.1", "-1.4", "1.6", "1.0", "0.7"}, true},
      {"de Jong", {"0.1", "0.1", "1.4", "-2.3", "2.4", "-2.1"}, true},
      {"H\xc3\xa9non", {"0.1", "0.1", "1.4", "0.3"}, true},
      {"Ikeda", {"0.1", "0.1", "0.9"}, true},
      {"Tinkerbell", {"-0.72", "-0.64", "0.9", "-0.6013", "2.0", "0.5"}, true},
      {"Gumowski\xe2\x80\x93Mira", {"0.1", "0.1", "-0.496", "0.008", "0.05"}, false},
      {"Bedhead", {"1", "1", "-0.81", "-0.92"}, false},
      {"Svensson", {"0.1", "0.1", "1.5", "-1.8", "1.6", "0.9"}, true},
      {"Sprott quadratic", {"0.05", "0.05", "FIRCDERRPVLD"}, true},
      {"Thomas", {"0.0", "0.0", "0.208186", "0.05"}, false},
      {"Aizawa", {"0.0", "0.0", "0.95", "0.7", "0.6", "3.5", "0.25", "0.1", "0.01"}, true},
      {"Halvorsen", {"0.0", "0.0", "1.89", "0.005"}, false},
      {"Chen", {"0.0", "0.0", "35", "3", "28", "0.002"}, true},
  };
  for (const classic &c : cases) {
    SCOPED_TRACE(c.name);
    const int row = procedureIndexNamed(c.name);
    ASSERT_NE(row, 0);
    const orbitMeasures m = measureConfiguration(row, c.params, "100000");
    ASSERT_EQ(m.verdict, measureVerdict::measured);
    if (c.chaotic) {
      EXPECT_GT(m.lyapunov, 0.02);
    }
    EXPECT_GT(m.fill, 0.0);
  }
  EXPECT_NEAR(
      measureConfiguration(procedureIndexNamed("H\xc3\xa9non"), cases[2].params, "1").lyapunov,
      0.42, 0.02);
  std::array<std::string, 9> badCode = cases[8].params;
  badCode[2] = "FIRCDERRPVLZ";
  EXPECT_EQ(measureConfiguration(procedureIndexNamed("Sprott quadratic"), badCode, "1").verdict,
            measureVerdict::invalid);
}

} // namespace
} // namespace kaleidra
