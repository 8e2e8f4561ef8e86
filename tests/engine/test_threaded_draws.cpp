// Draws on several threads against the serial draw of the same request: the same buffers
// byte for byte, the same geometry, maxValue and hitMax, and the same failure with the same
// cells written when the draw stops; a cancel stops every thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "draw_work.h"
#include "engine/draw_request.h"
#include "engine/procedure_registry.h"
#include "numbers/errors.h"
#include "row_defaults.h"

namespace kaleidra {
namespace {

// What a draw left, as bytes, and how it ended.
struct drawRecord {
  std::string failure; // the exception's type, empty when the draw ended normally
  std::vector<unsigned char> cells;
  imageGeometry geometry;
  float maxValue = 0;
  std::uint32_t hitMax = 0;
  std::size_t filled = 0; // cells not zero
};

template <class Cell> void copyCells(const Grid<Cell> &grid, drawRecord &r) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(grid.data());
  r.cells.assign(bytes, bytes + grid.rows() * grid.columns() * sizeof(Cell));
  for (std::size_t i = 0; i < grid.rows() * grid.columns(); ++i) {
    Cell zero{};
    r.filled += std::memcmp(&grid.data()[i], &zero, sizeof(Cell)) != 0;
  }
}

drawRecord drawWith(drawRequest request, int threads) {
  request.threads = threads;
  drawOutcome outcome{{}, request.geometry, {}};
  drawRecord r;
  const std::atomic<bool> cancel{false};
  try {
    runDriver(request, outcome, drawContext{&cancel, nullptr});
  } catch (const std::exception &e) {
    r.failure = typeid(e).name();
  }
  if (outcome.buffers.valueGrid) copyCells(*outcome.buffers.valueGrid, r);
  if (outcome.buffers.depthGrid) copyCells(*outcome.buffers.depthGrid, r);
  r.geometry = outcome.geometry;
  r.maxValue = outcome.buffers.maxValue;
  r.hitMax = outcome.buffers.hitMax;
  return r;
}

struct drawCase {
  const char *what;
  const char *item; // the row's Equation menu item
  std::string points;
  std::vector<std::pair<int, std::string>> params; // changed from the row's defaults (1-based)
  bool oversample = false;
  bool fixedView = false; // no auto resize or centre, with the scale below
  float scale = 0;
};

drawRequest requestOf(const drawCase &c) {
  drawRequest request = defaultDrawRequest(procedureIndexOf(c.item), c.points, 96, 80);
  for (const auto &[k, text] : c.params) request.params[static_cast<std::size_t>(k - 1)] = text;
  request.oversample = c.oversample;
  request.autoResize = request.autoCenter = !c.fixedView;
  request.geometry.imageScale = c.scale;
  return request;
}

enum class ending { normally, beforeThePlot, duringThePlot };

void expectSameDraws(const drawCase &c, ending expected) {
  const drawRequest request = requestOf(c);
  const drawRecord serial = drawWith(request, 1);
  if (expected != ending::normally) {
    EXPECT_FALSE(serial.failure.empty()) << c.what << ": the serial draw should fail";
    EXPECT_EQ(serial.filled > 0, expected == ending::duringThePlot) << c.what;
  } else {
    EXPECT_TRUE(serial.failure.empty()) << c.what << ": " << serial.failure;
  }
  for (int threads : {2, 5, 16}) {
    const drawRecord threaded = drawWith(request, threads);
    EXPECT_EQ(threaded.failure, serial.failure) << c.what << ", " << threads << " threads";
    EXPECT_EQ(threaded.filled, serial.filled) << c.what << ", " << threads << " threads";
    EXPECT_TRUE(threaded.cells == serial.cells) << c.what << ", " << threads << " threads";
    EXPECT_EQ(threaded.geometry.imageScale, serial.geometry.imageScale) << c.what;
    EXPECT_EQ(threaded.geometry.xOffset, serial.geometry.xOffset) << c.what;
    EXPECT_EQ(threaded.geometry.yOffset, serial.geometry.yOffset) << c.what;
    EXPECT_EQ(threaded.maxValue, serial.maxValue) << c.what;
    EXPECT_EQ(threaded.hitMax, serial.hitMax) << c.what;
  }
}

TEST(ThreadedDraws, EveryProcedureDrawsTheSerialBytes) {
  const drawCase cases[] = {
      {"chip", "Chip1", "60000", {}},
      {"hopalong", "Hopalong1", "100000", {}},
      {"hopalong, exponent 0.5", "Hopalong1", "70001", {{6, "0.5"}}},
      {"martin", "Martin1", "65536", {}},
      {"quadruptwo", "Quadruptwo1", "50000", {}},
      {"threeply", "Threeply1", "50000", {}},
      {"kam torus", "KAMTorus1", "3000", {}},
      {"kam torus, both passes on threads", "KAMTorus1", "20000", {}},
      // 1,001 orbits, a few to a batch, so the batches go round the slots many times.
      {"kam torus, many short batches", "KAMTorus1", "2000", {{2, "1"}, {3, "0.001"}}},
      {"lorenz two lobe", "twolobe1", "60000", {}},
      {"lorenz three lobe", "threelobe1", "40000", {}},
      {"lorenz four lobe", "fourlobe1", "40000", {}},
      {"lorenz one lobe", "onelobe1", "40000", {}},
      {"rossler", "Rossler1", "40000", {}},
      {"latoocarfian", "original1", "30000", {}},
      {"latoocarfian oversampled", "original1", "3000", {}, true},
      {"mutation alpha", "mutationa1", "30000", {}},
      {"mutation beta", "mutationb1", "30000", {}},
      {"mutation gamma", "mutationg1", "30000", {}},
      {"pickover oversampled", "Pickover1", "2500", {}, true},
      {"icon", "Icon1", "50000", {}},
      {"icon oversampled", "Icon1", "4000", {}, true},
      {"icon 2", "Icon2", "50000", {}},
      {"clifford", "Clifford1", "50000", {}},
      // More batches than the 32 slots that hold them: the slots are used again.
      {"clifford, round the slots", "Clifford1", "300000", {}},
      {"de jong oversampled", "DeJong1", "4000", {}, true},
      {"henon", "Henon1", "50000", {}},
      {"ikeda", "Ikeda1", "50000", {}},
      {"tinkerbell", "Tinkerbell1", "50000", {}},
      {"gumowski-mira", "GumowskiMira1", "50000", {}},
      {"bedhead", "Bedhead1", "50000", {}},
      {"svensson", "Svensson1", "50000", {}},
      {"sprott quadratic", "SprottQuadratic1", "50000", {}},
      {"thomas", "Thomas1", "40000", {}},
      {"aizawa", "Aizawa1", "40000", {}},
      {"halvorsen", "Halvorsen1", "40000", {}},
      {"chen", "Chen1", "40000", {}},
  };
  for (const drawCase &c : cases) expectSameDraws(c, ending::normally);
}

TEST(ThreadedDraws, AFaultStopsAtTheSameIterationWithTheSameCells) {
  const drawCase cases[] = {
      // x' = y - b x, y' = -x grows by about 1.0019 a step from 1e-30: the first points
      // land near the centre, and some 46,000 steps later the image position (at scale
      // 1e30) overflows while the rotated point is still a single.
      {"hopalong, overflowing position",
       "Hopalong1",
       "60000",
       {{1, "1e-30"}, {2, "0"}, {3, "0"}, {4, "2.0000036"}, {5, "0"}, {6, "1"}},
       false,
       true,
       1e30f},
      // z' = 1.0019 z: the same growth, from the icons' start.
      {"icon, overflowing position",
       "Icon1",
       "60000",
       {{1, "0"}, {2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "1.0019"}, {7, "0"}, {8, "3"}},
       false,
       true,
       100.0f},
      {"icon oversampled, overflowing position",
       "Icon1",
       "4000",
       {{1, "0"}, {2, "0"}, {3, "0"}, {4, "0"}, {5, "0"}, {6, "1.0019"}, {7, "0"}, {8, "3"}},
       true,
       true,
       100.0f},
      // The spiral of x and y grows until x passes c, and then z explodes.
      {"rossler, orbit overflow",
       "Rossler1",
       "200000",
       {{3, "0.004"}, {4, "0"}, {5, "5.7"}, {6, "0.019"}}},
  };
  for (const drawCase &c : cases) expectSameDraws(c, ending::duringThePlot);
}

TEST(ThreadedDraws, AFaultOfTheExtentPassNamesTheSameFailure) {
  const drawCase cases[] = {
      // The orbit above, run on until the rotated point leaves the single range.
      {"hopalong, rotation overflow",
       "Hopalong1",
       "100000",
       {{1, "1e-30"}, {2, "0"}, {3, "0"}, {4, "2.0000036"}, {5, "0"}, {6, "1"}}},
      // b x - c reaches 0 and its logarithm divides by zero, at the first step.
      {"chip, logarithm of zero", "Chip1", "50000", {{1, "0"}, {2, "0"}, {4, "1"}, {5, "0"}}},
      // r = 0, 1e38, 2e38, 3e38 are measured, and the next r overflows the single range.
      {"kam torus, r overflow", "KAMTorus1", "300000", {{2, "3.4e38"}, {3, "1e38"}}},
  };
  for (const drawCase &c : cases) expectSameDraws(c, ending::beforeThePlot);
}

// Cancels the draw at its first report.
struct cancellingSink : progressSink {
  std::atomic<bool> *cancel;
  void progress(std::uint32_t) override { *cancel = true; }
};

TEST(ThreadedDraws, ACancelStopsEveryThread) {
  // Each of these would run for many seconds; a cancel ends them at once.
  const drawCase cases[] = {
      {"hopalong", "Hopalong1", "400000000", {}},
      {"lorenz two lobe", "twolobe1", "400000000", {}},
      {"icon oversampled", "Icon1", "20000000", {}, true},
  };
  for (const drawCase &c : cases) {
    drawRequest request = requestOf(c);
    request.threads = 6;
    drawOutcome outcome{{}, request.geometry, {}};
    std::atomic<bool> cancel{false};
    cancellingSink sink;
    sink.cancel = &cancel;
    EXPECT_THROW(runDriver(request, outcome, drawContext{&cancel, &sink}), AbortSignal) << c.what;
  }
}

TEST(ThreadedDraws, ACancelStopsTheTorusOrbitsOnEveryThread) {
  // The first orbit alone (r = 0 stays at the origin) takes seconds; the cancel comes
  // while every thread is inside one.
  drawRequest request = requestOf({"kam torus", "KAMTorus1", "2000000000", {}});
  for (int threads : {1, 6}) {
    request.threads = threads;
    drawOutcome outcome{{}, request.geometry, {}};
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    std::thread canceller([&] {
      waitForDrawWork(0.02 * threads, [&] { return ended.load(); });
      cancel = true;
    });
    EXPECT_THROW(runDriver(request, outcome, drawContext{&cancel, nullptr}), AbortSignal)
        << threads << " threads";
    ended = true;
    canceller.join();
  }
}

} // namespace
} // namespace kaleidra
