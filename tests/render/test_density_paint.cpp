// Density colouring: exact draws keep the hit counts it paints from, a density draft and
// its exact picture share their colours, the curves order pixels by count, and without the
// option the picture is the one of the ordinary paint.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "default_picture.h"
#include "engine/draft_driver.h"
#include "engine/procedure_registry.h"
#include "numbers/errors.h"
#include "render/draft_picture.h"
#include "render/draw_picture.h"

namespace kaleidra {
namespace {

pictureRequest densityRequest(const char *name, const char *points, const char *curve = "log") {
  pictureRequest r = defaultPictureRequest(procedureIndexOf(name), points, 256, 256, 4);
  r.draw.keepsHitCounts = true;
  r.coloring.options.density = true;
  r.coloring.options.densityCurve = curve;
  return r;
}

// The picture's luminance averaged over a 64 x 64 grid of blocks.
std::vector<double> thumbnail(const RgbImage &image) {
  std::vector<double> sum(64 * 64, 0.0), count(64 * 64, 0.0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const std::uint8_t *p = image.row(y) + 3 * x;
      const int cell = (y * 64 / image.height()) * 64 + x * 64 / image.width();
      sum[cell] += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      count[cell] += 1;
    }
  for (std::size_t i = 0; i < sum.size(); ++i) sum[i] /= std::max(count[i], 1.0);
  return sum;
}

double correlation(const std::vector<double> &a, const std::vector<double> &b) {
  double ma = 0, mb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) ma += a[i], mb += b[i];
  ma /= a.size();
  mb /= b.size();
  double ab = 0, aa = 0, bb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

TEST(DensityPaint, ADraftAndItsExactPictureShareTheirColours) {
  // Flows (counts beside the last visits) and hit-count maps. (The planar maps of one orbit
  // are no attractors: a Hopalong orbit grows outwards as it runs, so short orbits of a draft
  // fill its middle more densely than the one long orbit does.)
  for (const char *name : {"twolobe1", "Rossler1", "Clifford1", "Pickover1"}) {
    const pictureRequest exactRequest = densityRequest(name, "400000");
    const pictureResult exact = drawPicture(exactRequest, {});
    ASSERT_FALSE(exact.failure) << name;
    ASSERT_TRUE(exact.picture.painted) << name;
    ASSERT_TRUE(exact.outcome.buffers.hitCounts || exact.outcome.buffers.depthGrid) << name;
    // A draft of a quarter of the points, from many orbits.
    const pictureRequest draftRequest = densityRequest(name, "100000");
    const draftPicture draft = drawDraftPicture(
        draftRequest, {}, {std::chrono::microseconds(0), std::chrono::microseconds(2000)});
    ASSERT_FALSE(draft.result.failure) << name;
    ASSERT_TRUE(draft.result.picture.painted) << name;
    EXPECT_GE(correlation(thumbnail(exact.picture.image), thumbnail(draft.result.picture.image)),
              0.9)
        << name;
  }
}

TEST(DensityPaint, WithoutTheOptionThePictureIsTheOrdinaryPaints) {
  for (const char *name : {"twolobe1", "Hopalong1", "KAMTorus1", "Clifford1"}) {
    pictureRequest counted = densityRequest(name, "50000");
    counted.coloring.options.density = false;
    pictureRequest plain = counted;
    plain.draw.keepsHitCounts = false;
    const pictureResult a = drawPicture(counted, {}), b = drawPicture(plain, {});
    ASSERT_TRUE(a.picture.painted && b.picture.painted) << name;
    const RgbImage &x = a.picture.image, &y = b.picture.image;
    ASSERT_EQ(x.width(), y.width());
    ASSERT_EQ(x.height(), y.height());
    EXPECT_TRUE(std::equal(x.bits(), x.bits() + x.stride() * x.height(), y.bits())) << name;
    // Counts are kept where the buffer holds the last visit; hit-count rows count in it.
    const bool lastVisit =
        paintKindOf(procedureAt(procedureIndexOf(name)).family) != paintKind::hitGrid;
    EXPECT_EQ(bool(a.outcome.buffers.hitCounts), lastVisit) << name;
    EXPECT_FALSE(b.outcome.buffers.hitCounts) << name;
  }
}

TEST(DensityPaint, EveryCurveColoursTheDensestCellsLastAndRefusesABadGamma) {
  // Four cells hit 1, 2, 10 and 1000 times, on a grey ramp: brighter for more hits.
  auto grid = std::make_shared<Grid<float>>();
  grid->create(2, 2);
  auto counts = std::make_shared<Grid<std::uint32_t>>();
  counts->create(2, 2);
  const std::uint32_t hits[] = {1, 2, 10, 1000};
  for (int i = 0; i < 4; ++i) {
    grid->data()[i] = float(i + 1);
    counts->data()[i] = hits[i];
  }
  drawBuffers buffers;
  buffers.valueGrid = grid;
  buffers.hitCounts = counts;
  buffers.maxValue = 4;
  appliedPalette greys = defaultPalette();
  greys.colorTable.clear();
  for (int v = 0; v < 256; ++v)
    greys.colorTable.push_back(
        colorFromComponents(std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)));
  greys.colorCount = 256;
  for (const char *curve : {"log", "gamma", "equalize"}) {
    pictureRequest request = densityRequest("Hopalong1", "4", curve);
    request.coloring.palette = std::make_shared<appliedPalette>(greys);
    paintedPicture picture;
    paintBuffers(paintSetup(request, readColorSettings(request.coloring), buffers), picture);
    ASSERT_TRUE(picture.painted) << curve;
    const RgbImage &image = picture.image;
    const int shades[] = {image.row(0)[0], image.row(0)[3], image.row(1)[0], image.row(1)[3]};
    EXPECT_LT(shades[0], shades[1]) << curve;
    EXPECT_LT(shades[1], shades[2]) << curve;
    EXPECT_LT(shades[2], shades[3]) << curve;
    EXPECT_GE(shades[3], 250) << curve; // the densest cell takes the top, not the wrap-around
  }
  pictureRequest bad = densityRequest("Hopalong1", "4", "gamma");
  bad.coloring.options.densityGamma = "0";
  paintedPicture picture;
  EXPECT_THROW(paintBuffers(paintSetup(bad, readColorSettings(bad.coloring), buffers), picture),
               ConversionError);
}

} // namespace
} // namespace kaleidra
