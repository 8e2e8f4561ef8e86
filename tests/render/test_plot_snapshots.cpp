// Progressive exact draws: snapshots of the cells plotted so far are painted at progress
// reports, they fill up as the plot pass goes on, and the draw's own result stays the
// same bytes as a draw without them, on one thread and on several.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "default_picture.h"
#include "engine/procedure_registry.h"
#include "render/draw_picture.h"
#include "render/plot_snapshots.h"

namespace kaleidra {
namespace {

pictureRequest requestFor(int index, const char *points, int threads) {
  return defaultPictureRequest(index, points, 90, 80, threads);
}

// Takes a snapshot at every report, as if each came long after the one before.
class everyReport : public progressSink {
public:
  everyReport(const pictureRequest &request) : snapshots_(request, nullptr, clock::now()) {}
  void progress(std::uint32_t) override {}
  void filled(const drawOutcome &outcome) override {
    now_ += std::chrono::seconds(1);
    if (auto image = snapshots_.consider(outcome, now_)) pictures.push_back(std::move(*image));
  }
  std::vector<RgbImage> pictures;

private:
  using clock = plotSnapshots::clock;
  plotSnapshots snapshots_;
  clock::time_point now_ = clock::now();
};

bool sameImage(const RgbImage &a, const RgbImage &b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.row(y), b.row(y), std::size_t(a.width()) * 3) != 0) return false;
  return true;
}

int differingPixels(const RgbImage &a, const RgbImage &b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      n += std::memcmp(a.row(y) + 3 * x, b.row(y) + 3 * x, 3) != 0;
  return n;
}

TEST(PlotSnapshots, SnapshotsFillUpAndLeaveTheDrawAsItWas) {
  struct drawCase {
    int index;
    const char *points;
  };
  // Hopalong, the KAM torus, Lorenz two lobe and Pickover: each kind of plot pass.
  for (const drawCase c : {drawCase{2, "400000"}, drawCase{6, "5000"}, drawCase{7, "400000"},
                           drawCase{16, "400000"}}) {
    for (int threads : {1, 4}) {
      SCOPED_TRACE(std::to_string(c.index) + " on " + std::to_string(threads));
      const pictureRequest request = requestFor(c.index, c.points, threads);
      const pictureResult plain = drawPicture(request, {});
      everyReport sink(request);
      drawContext context;
      context.sink = &sink;
      const pictureResult watched = drawPicture(request, context);
      ASSERT_FALSE(plain.failure);
      ASSERT_FALSE(watched.failure);
      EXPECT_TRUE(sameImage(plain.picture.image, watched.picture.image));
      ASSERT_GE(sink.pictures.size(), 2u);
      // Each snapshot is nearer the finished picture than the one before, the last near it.
      const RgbImage &final = plain.picture.image;
      int before = differingPixels(sink.pictures.front(), final);
      for (const RgbImage &p : sink.pictures) {
        const int now = differingPixels(p, final);
        EXPECT_LE(now, before + final.width() * final.height() / 20);
        before = now;
      }
      EXPECT_LT(differingPixels(sink.pictures.back(), final), final.width() * final.height() / 4);
    }
  }
}

TEST(PlotSnapshots, NoneBeforeTheFirstIsDueNorBeforeACellIsPlotted) {
  const pictureRequest request = requestFor(2, "1000", 1);
  const auto start = plotSnapshots::clock::now();
  plotSnapshots snapshots(request, nullptr, start);
  drawOutcome empty{{}, request.draw.geometry, {}};
  auto grid = std::make_shared<Grid<float>>();
  grid->create(80, 90);
  empty.buffers.valueGrid = grid;
  const auto later = start + std::chrono::seconds(10);
  EXPECT_FALSE(snapshots.consider(empty, later));
  grid->data()[5] = 3;
  // An empty look is repeated soon: the plot pass may have begun just after it.
  EXPECT_FALSE(snapshots.consider(empty, later + plotSnapshots::emptyRecheck / 2));
  EXPECT_TRUE(snapshots.consider(empty, later + plotSnapshots::emptyRecheck));
  EXPECT_FALSE(snapshots.consider(empty, later + plotSnapshots::emptyRecheck * 2))
      << "the interval since the last snapshot has not passed";
  EXPECT_TRUE(snapshots.consider(empty, later + plotSnapshots::emptyRecheck +
                                            plotSnapshots::snapshotInterval));
  plotSnapshots early(request, nullptr, start);
  EXPECT_FALSE(early.consider(empty, start + std::chrono::milliseconds(100)));
}

} // namespace
} // namespace kaleidra

namespace kaleidra {
namespace {

// A partly filled last-visit picture is coloured as the finished one will be: a flow's
// visits move up by the points still to come, so that its newest is the finished draw's last
// point; a planar orbit's newest visit is the top of the colour range. (With the total as
// the top and the visits as they were, the newest points swept through the palette as the
// count grew.)
TEST(PlotSnapshots, TheNewestVisitSoFarIsTheTopOfTheColourRange) {
  const pictureRequest flow = requestFor(procedureIndexOf("twolobe1"), "1000000", 1);
  drawOutcome filling;
  auto depth = std::make_shared<Grid<depthCell>>();
  depth->create(2, 2);
  depth->data()[1] = {10, 0};
  depth->data()[2] = {50, 0};
  filling.buffers.depthGrid = depth;
  const plotSnapshots depthSnapshots(flow, nullptr);
  const std::optional<drawBuffers> cells = depthSnapshots.copyCells(filling);
  ASSERT_TRUE(cells);
  EXPECT_EQ(cells->maxValue, 1000000.0f);
  EXPECT_EQ(std::uint32_t{cells->depthGrid->data()[2].hits}, 1000000u);
  EXPECT_EQ(std::uint32_t{cells->depthGrid->data()[1].hits}, 1000000u - 40);
  EXPECT_EQ(std::uint32_t{cells->depthGrid->data()[0].hits}, 0u);

  const pictureRequest planar = requestFor(procedureIndexOf("Hopalong1"), "1000000", 1);
  drawOutcome planarFilling;
  auto values = std::make_shared<Grid<float>>();
  values->create(2, 2);
  values->data()[0] = 7;
  values->data()[3] = 30;
  planarFilling.buffers.valueGrid = values;
  const plotSnapshots valueSnapshots(planar, nullptr);
  const std::optional<drawBuffers> planarCells = valueSnapshots.copyCells(planarFilling);
  ASSERT_TRUE(planarCells);
  EXPECT_EQ(planarCells->maxValue, 30.0f);
}

} // namespace
} // namespace kaleidra
