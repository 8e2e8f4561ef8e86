// The parameter map: where its cells stand and what they are measured with, the regions
// of a map whose answer is known (the Hénon map's a and b), coarse passes that already
// give a whole picture, the same map on any number of threads, stopping, requests that
// are no map, and the colours of the regions.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <stdexcept>

#include "engine/procedure_registry.h"
#include "render/parameter_map_picture.h"

using namespace kaleidra;

namespace {

parameterMapRequest mapOf(const char *item, int fieldA, int fieldB, double lowA, double highA,
                          double lowB, double highB, int width, int height) {
  parameterMapRequest r;
  r.procedureIndex = procedureIndexOf(item);
  const procedureDefinition &row = procedureAt(r.procedureIndex);
  for (int k = 1; k <= row.fieldCount; ++k)
    r.params[static_cast<std::size_t>(k - 1)] = row.field(k).defaultText;
  r.points = row.points;
  r.fieldA = fieldA;
  r.fieldB = fieldB;
  r.lowA = lowA;
  r.highA = highA;
  r.lowB = lowB;
  r.highB = highB;
  r.width = width;
  r.height = height;
  return r;
}

} // namespace

TEST(ParameterMap, CellsRunAcrossInAAndUpInBWithTheirOwnTexts) {
  const parameterMapRequest r = mapOf("Clifford1", 3, 4, -2, 2, -1, 1, 256, 128);
  // Spacing 4/256 = 0.0156 in a: three decimals; 2/128 the same in b.
  mapPoint p = mapPointAt(r, 0, 0);
  EXPECT_EQ(p.a, "-1.992");
  EXPECT_EQ(p.b, "0.992");
  p = mapPointAt(r, 255, 127);
  EXPECT_EQ(p.a, "1.992");
  EXPECT_EQ(p.b, "-0.992");
  // Coarser cells, fewer decimals; a zero is written without a sign.
  const parameterMapRequest wide = mapOf("Clifford1", 3, 4, -10, 10, -0.05, 0.0499, 2, 1);
  EXPECT_EQ(mapPointAt(wide, 0, 0).a, "-5.0");
  EXPECT_EQ(mapPointAt(wide, 0, 0).b, "0.000"); // -0.00005
  // The configuration's other values stay; the two fields take the cell's texts.
  const std::array<std::string, 9> params = mapParamsAt(r, 0, 0);
  EXPECT_EQ(params[0], r.params[0]);
  EXPECT_EQ(params[4], r.params[4]);
  EXPECT_EQ(params[2], "-1.992");
  EXPECT_EQ(params[3], "0.992");
}

TEST(ParameterMap, TheHenonMapIsPeriodicChaoticAndUnboundedWhereItIsKnownToBe) {
  // a across 0.2 ... 1.8, b up 0.28 ... 0.32: a fixed point at a = 0.3, the strange
  // attractor at a = 1.4, and beyond a = 1.45 or so the orbit runs off.
  const parameterMapRequest r = mapOf("Henon1", 3, 4, 0.2, 1.8, 0.28, 0.32, 16, 2);
  const parameterMap map = computeParameterMap(r);
  ASSERT_TRUE(map.complete());
  auto regionAtA = [&](double a) {
    const int column = static_cast<int>((a - 0.2) / 1.6 * 16);
    return map.region[map.at(column, 1)];
  };
  EXPECT_EQ(regionAtA(0.3), mapRegion::periodic);
  EXPECT_LT(map.exponent[map.at(1, 1)], 0);
  EXPECT_EQ(regionAtA(1.4), mapRegion::chaotic);
  const int chaoticColumn = static_cast<int>((1.4 - 0.2) / 1.6 * 16);
  EXPECT_NEAR(map.exponent[map.at(chaoticColumn, 1)], 0.42, 0.1);
  EXPECT_EQ(regionAtA(1.75), mapRegion::unbounded);
  for (std::uint8_t measured : map.measured) EXPECT_EQ(measured, 1);
}

TEST(ParameterMap, EveryPassGivesAWholePictureAndTheThreadsChangeNothing) {
  parameterMapRequest r = mapOf("Clifford1", 3, 4, -2, 2, -2, 2, 40, 24);
  r.steps = 200;
  r.threads = 1;
  std::vector<int> measuredAfterPass;
  const parameterMap serial = computeParameterMap(r, nullptr, [&](const parameterMap &m) {
    int measured = 0;
    for (std::size_t i = 0; i < m.region.size(); ++i) {
      measured += m.measured[i];
      // Filled from a measured cell: no cell is left unmeasured-looking.
      EXPECT_NE(m.region[i], mapRegion::notMeasured);
    }
    measuredAfterPass.push_back(measured);
  });
  // Spacings 16, 8, 4, 2, 1 over 40 x 24 cells: 3 x 2 first, then the rest in turn.
  ASSERT_EQ(measuredAfterPass.size(), 5u);
  EXPECT_EQ(measuredAfterPass.front(), 6);
  EXPECT_EQ(measuredAfterPass.back(), 40 * 24);
  EXPECT_TRUE(std::is_sorted(measuredAfterPass.begin(), measuredAfterPass.end()));
  // A cell of the first pass keeps its value: the coarse picture's colours stay.
  r.threads = 7;
  const parameterMap threaded = computeParameterMap(r);
  EXPECT_EQ(threaded.exponent, serial.exponent);
  EXPECT_EQ(threaded.region, serial.region);
}

TEST(ParameterMap, ACancelStopsItWithWhatItHas) {
  parameterMapRequest r = mapOf("Clifford1", 3, 4, -2, 2, -2, 2, 64, 64);
  std::atomic<bool> cancel{false};
  const parameterMap map = computeParameterMap(r, &cancel, [&](const parameterMap &m) {
    if (m.passesDone == 1) cancel.store(true);
  });
  EXPECT_EQ(map.passesDone, 1);
  EXPECT_FALSE(map.complete());
}

TEST(ParameterMap, RequestsThatAreNoMapAreRefused) {
  const parameterMapRequest good = mapOf("Clifford1", 3, 4, -2, 2, -2, 2, 4, 4);
  auto with = [&](auto change) {
    parameterMapRequest r = good;
    change(r);
    return r;
  };
  const parameterMapRequest bad[] = {
      with([](parameterMapRequest &r) { r.fieldB = 3; }),
      with([](parameterMapRequest &r) { r.fieldA = 0; }),
      with([](parameterMapRequest &r) { r.fieldB = 10; }),
      with([](parameterMapRequest &r) { r.highA = r.lowA; }),
      with([](parameterMapRequest &r) { r.lowB = std::numeric_limits<double>::infinity(); }),
      with([](parameterMapRequest &r) { r.width = 0; }),
  };
  for (const parameterMapRequest &r : bad)
    EXPECT_THROW(computeParameterMap(r), std::invalid_argument);
  // A coefficient text that is no number makes every cell invalid, not a failure.
  parameterMapRequest text = good;
  text.params[4] = "c";
  const parameterMap map = computeParameterMap(text);
  for (mapRegion region : map.region) EXPECT_EQ(region, mapRegion::invalid);
}

TEST(ParameterMap, TheRegionsHaveColoursOfTheirOwn) {
  // Blues for periodic, warm colours for chaotic, black for unbounded, grey for invalid.
  auto channels = [](std::uint32_t c) {
    return std::array<int, 3>{int(c & 0xff), int(c >> 8 & 0xff), int(c >> 16 & 0xff)};
  };
  for (float e : {-0.01f, -0.5f, -5.0f, -18.0f}) {
    const auto [r, g, b] = channels(mapColor(mapRegion::periodic, e));
    EXPECT_GT(b, r) << e;
  }
  for (float e : {0.01f, 0.2f, 0.5f, 2.0f}) {
    const auto [r, g, b] = channels(mapColor(mapRegion::chaotic, e));
    EXPECT_GT(r, b) << e;
  }
  EXPECT_EQ(mapColor(mapRegion::unbounded, 0), 0u);
  // Deeper for larger exponents, either way.
  EXPECT_LT(channels(mapColor(mapRegion::periodic, -2))[2],
            channels(mapColor(mapRegion::periodic, -0.1f))[2]);
  EXPECT_LT(channels(mapColor(mapRegion::chaotic, 1))[1],
            channels(mapColor(mapRegion::chaotic, 0.05f))[1]);
  const std::set<std::uint32_t> distinct = {
      mapColor(mapRegion::periodic, -0.3f), mapColor(mapRegion::chaotic, 0.3f),
      mapColor(mapRegion::unbounded, 0), mapColor(mapRegion::invalid, 0)};
  EXPECT_EQ(distinct.size(), 4u);

  parameterMap map;
  map.width = 2;
  map.height = 1;
  map.exponent = {-1, 1};
  map.region = {mapRegion::periodic, mapRegion::chaotic};
  map.measured = {1, 1};
  const RgbImage image = paintParameterMap(map);
  EXPECT_EQ(image.pixel(0, 0), mapColor(mapRegion::periodic, -1));
  EXPECT_EQ(image.pixel(1, 0), mapColor(mapRegion::chaotic, 1));
}
