// The classic maps and flows: a few steps of each formula from its row's defaults against
// values computed beforehand at 40 digits (with dt held as single, as the draw holds it),
// the faults their draws report, and the text code of the Sprott map.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "engine/draw_request.h"
#include "engine/failure.h"
#include "engine/field_values.h"
#include "engine/plane_map_draw.h"
#include "engine/procedure_registry.h"
#include "engine/spatial_flow_draw.h"
#include "row_defaults.h"

namespace kaleidra {
namespace {

using point = std::array<long double, 3>;

// The request of a row with its default fields.
drawRequest defaultRequest(const char *item) {
  // The small picture and the 1000 points are only a base: a test that needs a longer or changed
  // draw overwrites the fields of the request it gets back.
  return defaultDrawRequest(procedureIndexOf(item), "1000", 64, 64);
}

// The map is built anew from the fields on each call, so the point is all that passes from one
// step to the next. The third coordinate goes through untouched, which lets plane maps and flows
// share one point type and one routine signature.
template <class Map> point planeStep(const fieldValues &v, point p) {
  const Map map{planeCoefficientsOf<Map>(v)};
  map.step(p[0], p[1], uncheckedOps{});
  return p;
}

// As planeStep, but all three coordinates move. This is the flow's own step, without the
// Runge-Kutta wrapper.
template <class Flow> point flowStep(const fieldValues &v, point p) {
  const Flow flow{flowCoefficientsOf(v)};
  flow.step(p[0], p[1], p[2], uncheckedOps{});
  return p;
}

struct stepCase {
  const char *item;
  point start; // the plane maps' start is the row's default
  // The points after the first, second and third step, in order. A plane map's third coordinate
  // stays 0.
  std::vector<point> after;
};

// Follows the orbit from c.start and compares it with the expected points one by one. The
// tolerance is 1e-15 absolute for coordinates up to 1 in size and relative beyond that, so about
// 3e-14 for a coordinate near 30.
void expectSteps(const stepCase &c, point (*step)(const fieldValues &, point)) {
  SCOPED_TRACE(c.item);
  // A fatal assertion leaves only this helper, not the test that called it, so the remaining cases
  // still run.
  ASSERT_NE(procedureIndexOf(c.item), 0);
  // The values keep pointing at the request's code text: it must outlive them.
  const drawRequest request = defaultRequest(c.item);
  const fieldValues v = readFields(request);
  point p = c.start;
  for (const point &expected : c.after) {
    // The next step starts from the computed point, not from the expected one, so an error in an
    // early step carries into the later comparisons.
    p = step(v, p);
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(double(p[k]), double(expected[k]),
                  1e-15 * std::max(1.0L, std::fabs(expected[k])));
  }
}

TEST(ClassicSteps, EachMapStepsAsItsFormulaSays) {
  using routine = point (*)(const fieldValues &, point);
  // Each instance of planeStep has the same signature whatever its map, so plain function pointers
  // can pair every row with its formula in one table.
  const std::pair<stepCase, routine> cases[] = {
      {{"Clifford1",
        {0.1L, 0.1L, 0},
        {{0.85067288156840069018L, 0.85037730497718482764L, 0},
         {-0.55778000632333109608L, 1.124143116118533419L, 0},
         {-0.28970956409003901917L, -0.93671693044432968216L, 0}}},
       planeStep<cliffordMap<extended>>},
      {{"DeJong1",
        {0.1L, 0.1L, 0},
        {{-0.83412328036113835525L, -0.74032828829701365656L, 0},
         {-0.51988227771086641895L, -0.92461305657946000135L, 0},
         {-1.3283959476775197767L, -0.58581633629742692269L, 0}}},
       planeStep<deJongMap<extended>>},
      {{"Henon1",
        {0.1L, 0.1L, 0},
        {{1.086L, 0.03L, 0}, {-0.6211544L, 0.3258L, 0}, {0.785634095904896L, -0.18634632L, 0}}},
       planeStep<henonMap<extended>>},
      {{"Ikeda1",
        {0.1L, 0.1L, 0},
        {{0.9980356247142082337L, 0.12726406102956392188L, 0},
         {0.2997443990097543205L, -0.5740921575137629179L, 0},
         {1.118239298024244422L, 0.57075087520609195522L, 0}}},
       planeStep<ikedaMap<extended>>},
      {{"Tinkerbell1",
        {-0.72L, -0.64L, 0},
        {{-0.154368L, -0.8384L, 0},
         {-0.313886360576L, -0.4690917376L, 0},
         {-0.12195527362846056671L, -0.56783559336892804628L, 0}}},
       planeStep<tinkerbellMap<extended>>},
      {{"GumowskiMira1",
        {0.1L, 0.1L, 0},
        {{0.080823362376237623762L, -0.12067024672169837419L, 0},
         {-0.14230515257049733009L, 0.049147612381405166758L, 0},
         {0.17951172055191590114L, 0.14667297111463690161L, 0}}},
       planeStep<gumowskiMiraMap<extended>>},
      {{"Bedhead1",
        {1.0L, 1.0L, 0},
        {{-1.1221442948441378661L, 0.085357625208808144943L, 0},
         {0.68847064304213128227L, -1.2148116985736927938L, 0},
         {-0.16668289332509519815L, 1.7072791072496621034L, 0}}},
       planeStep<bedheadMap<extended>>},
      {{"Svensson1",
        {0.1L, 0.1L, 0},
        {{0.31352389265206347769L, 2.5658774174857890734L, 0},
         {-0.58777610200442283851L, 1.3326299806247561135L, 0},
         {-0.018222110210690741166L, 0.28085025130281597941L, 0}}},
       planeStep<svenssonMap<extended>>},
      {{"SprottQuadratic1",
        {0.05L, 0.05L, 0},
        {{-0.76825L, 0.52075L, 0},
         {-0.38314923125L, -0.36325965625L, 0},
         {-0.39115367049468830078L, 0.39529492218195252734L, 0}}},
       planeStep<sprottQuadraticMap<extended>>},
  };
  for (const auto &[c, step] : cases) {
    expectSteps(c, step);
    // The start is the row's own.
    const drawRequest request = defaultRequest(c.item);
    // The comparison is exact: the row's start text must convert to the same extended value as the
    // literal in the table, or the steps above would belong to another orbit.
    const fieldValues v = readFields(request);
    EXPECT_EQ(v.startX, c.start[0]) << c.item;
    EXPECT_EQ(v.startY, c.start[1]) << c.item;
  }
}

TEST(ClassicSteps, EachFlowStepsAsItsFormulaSays) {
  using routine = point (*)(const fieldValues &, point);
  // The expected values are single Euler steps. For Chen, 15.61 + 0.004 * 35 * (15.01 - 15.61)
  // gives 15.526; the table has 15.525999996 because 0.004 held as single is slightly larger.
  const std::pair<stepCase, routine> cases[] = {
      {{"Thomas1",
        {1.71L, -0.12L, 3.53L},
        {{1.6862144862811222633L, -0.13768662795500117964L, 3.5427715113981182498L},
         {1.6617995732008799944L, -0.15577860037889378261L, 3.5555610758475090752L},
         {1.636743936601622292L, -0.17426933958937511547L, 3.5683432772052003812L}}},
       flowStep<thomasFlow<extended>>},
      {{"Aizawa1",
        {-0.02L, -0.01L, -0.17L},
        {{-0.019476000011712312698L, -0.010612999986298382282L, -0.16560340957160478955L},
         {-0.018935960104113154233L, -0.01120279348378616822L, -0.16116621804037078367L},
         {-0.01838079225311138237L, -0.011769077401813501976L, -0.15668798774207468474L}}},
       flowStep<aizawaFlow<extended>>},
      {{"Halvorsen1",
        {-1.12L, -4.64L, -0.06L},
        {{-1.1258079998701810837L, -4.5839380012530833483L, 0.049347997555881738663L},
         {-1.1322979816487439475L, -4.5303334125204956074L, 0.15686026092951096289L},
         {-1.1395220367269108247L, -4.4792353510678925509L, 0.26260437102659498321L}}},
       flowStep<halvorsenFlow<extended>>},
      {{"Chen1",
        {15.61L, 15.01L, 29.01L},
        {{15.525999996010214090L, 14.442655573052586988L, 29.599104427980957553L},
         {15.374331769592292439L, 13.787282185294673614L, 30.140861882055648582L},
         {15.152144817237312355L, 13.047394023771566641L, 30.627052564634636965L}}},
       flowStep<chenFlow<extended>>},
  };
  for (const auto &[c, step] : cases) expectSteps(c, step);
  // Each starts from its own point near its attractor.
  EXPECT_EQ(thomasFlow<extended>::start[0], cases[0].first.start[0]);
  // The positions in cases follow the order of the table, so a case inserted before these shifts
  // them. One coordinate of each start is compared.
  EXPECT_EQ(aizawaFlow<extended>::start[2], cases[1].first.start[2]);
  EXPECT_EQ(halvorsenFlow<extended>::start[1], cases[2].first.start[1]);
  EXPECT_EQ(chenFlow<extended>::start[2], cases[3].first.start[2]);
}

// A draw of the row with some fields changed, and the status text it ends with.
std::string drawnStatus(const char *item,
                        std::initializer_list<std::pair<int, const char *>> fields,
                        const char *points = "20000") {
  drawRequest request = defaultRequest(item);
  // Field numbers count from 1 and params from 0, so {3, "3.0"} replaces params[2].
  for (const auto &[k, text] : fields) request.params[static_cast<std::size_t>(k - 1)] = text;
  request.points = points;
  drawOutcome outcome{{}, request.geometry, {}};
  try {
    runDriver(request, outcome, drawContext{});
  } catch (...) {
    // The exception has to be picked up inside the handler; after it, current_exception() would be
    // null.
    return failureMessage(classifyFailure(std::current_exception()), false);
  }
  // Reached only when the driver returns without throwing; the picture itself is not examined.
  return "drawn";
}

TEST(ClassicSteps, DrawsReportTheirFaults) {
  struct faultCase {
    const char *item;
    // Just the fields that differ from the row's defaults; an empty list draws the row as it
    // stands.
    std::initializer_list<std::pair<int, const char *>> fields;
    const char *status;
  } cases[] = {
      {"Henon1", {}, "drawn"},
      {"Henon1", {{3, "3.0"}}, "Overflow."}, // the orbit runs off to infinity
      {"Tinkerbell1", {{3, "2.0"}}, "Overflow."},
      {"Henon1", {{1, "1e4000"}}, "Overflow."},
      {"Clifford1", {{4, "b"}}, "Invalid parameter."},
      {"Chen1", {}, "drawn"},
      {"Chen1", {{6, "0.5"}}, "Overflow."},    // a step far too large
      {"Thomas1", {{4, "1e39"}}, "Overflow."}, // dt beyond the single range
      {"Aizawa1", {{9, "dt"}}, "Invalid parameter."},
      {"SprottQuadratic1", {}, "drawn"},
      {"SprottQuadratic1", {{3, "FIRCDERRPVL"}}, "Invalid parameter."},   // 11 letters
      {"SprottQuadratic1", {{3, "FIRCDERRPVLDA"}}, "Invalid parameter."}, // 13 letters
      {"SprottQuadratic1", {{3, "FIRCDERRPVLZ"}}, "Invalid parameter."},  // Z is no code
      {"SprottQuadratic1", {{3, "firCDERRPVLD"}}, "Invalid parameter."},
      {"SprottQuadratic1", {{3, ""}}, "Invalid parameter."},
      {"SprottQuadratic1", {{3, "YYYYYYYYYYYY"}}, "Overflow."},
  };
  // The status text must match to the letter, and each case draws with the 20000 points that
  // drawnStatus takes by default.
  for (const faultCase &c : cases) EXPECT_EQ(drawnStatus(c.item, c.fields), c.status) << c.item;
}

TEST(ClassicSteps, TheSprottCodeGivesTwelveCoefficients) {
  drawRequest request = defaultRequest("SprottQuadratic1");
  // AMY four times over, so coefficient i belongs to letter i % 3: q[4] is an M and must be 0.
  request.params[2] = "AMYAMYAMYAMY";
  const auto c = planeCoefficientsOf<sprottQuadraticMap<extended>>(readFields(request));
  // The three letters lie 12 places apart in the alphabet and 1.2 apart in value, 0.1 a letter.
  // The long double literals matter, as the comparison is exact and a double -1.2 would differ.
  const long double letters[] = {-1.2L, 0, 1.2L}; // A, M, Y
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(c.q[i], letters[i % 3]) << i;
}

// One plane map and one flow, so both kinds of driver are tried.
TEST(ClassicSteps, ACancelStopsADraw) {
  for (const char *item : {"Clifford1", "Chen1"}) {
    drawRequest request = defaultRequest(item);
    request.points = "2000000000";
    drawOutcome outcome{{}, request.geometry, {}};
    // Set before the draw begins, so no second thread or timing is needed. A draw that ignored it
    // would go on through two billion points instead of throwing.
    const std::atomic<bool> cancel{true};
    EXPECT_THROW(runDriver(request, outcome, drawContext{&cancel, nullptr}), AbortSignal) << item;
  }
}

} // namespace
} // namespace kaleidra
