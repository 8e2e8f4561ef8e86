// A whole draw: the driver and the paint of its buffer, and the failures mapped to their kinds
// with what the draw had done kept.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cfenv>
#include <cstdlib>
#include <memory>

#include "default_picture.h"
#include "engine/procedure_registry.h"
#include "render/draw_memory.h"
#include "render/draw_picture.h"

namespace kaleidra {
namespace {

// The two rows stand for the two buffer families: a Hopalong1 draw fills a value grid, an
// original1 draw fills hit counts and so also yields the graph and the readouts.
const int hopalongRow = procedureIndexOf("Hopalong1"),
          latoocarfianRow = procedureIndexOf("original1");

// The point count stays text because the draw itself converts it, which lets a case pass text such
// as "12a".
pictureRequest requestFor(int index, const char *points) {
  return defaultPictureRequest(index, points, 40, 30);
}

// Buffers a draw before left behind.
drawBuffers previousBuffers() {
  // The 3 x 3 grids and the numbers 77 and 5 differ from what a 40 x 30 draw of 5000 points
  // leaves, so a test can tell a kept buffer from a new one.
  drawBuffers b;
  auto values = std::make_shared<Grid<float>>();
  values->create(3, 3);
  auto depths = std::make_shared<Grid<depthCell>>();
  depths->create(3, 3);
  b.valueGrid = values;
  b.depthGrid = depths;
  b.maxValue = 77;
  b.hitMax = 5;
  return b;
}

// Compares colours, not cells: a cell painted in exactly the background colour is not counted.
int filledPixels(const RgbImage &image, std::uint32_t background) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != background;
  return n;
}

TEST(DrawPicture, DrawsAndPaintsTheBufferOfTheFamily) {
  const pictureRequest values = requestFor(hopalongRow, "5000");
  // Floating-point exception flags stay set until cleared, so a draw that merely tested them at
  // its end would report this overflow as its own failure.
  std::feraiseexcept(FE_OVERFLOW); // left by something before: not the draw's
  const pictureResult v = drawPicture(values, {});
  ASSERT_FALSE(v.failure) << v.failureText;
  ASSERT_TRUE(v.outcome.buffers.valueGrid);
  EXPECT_EQ(v.outcome.buffers.maxValue, 5000);
  ASSERT_TRUE(v.picture.painted);
  EXPECT_EQ(v.picture.image.width(), 40);
  EXPECT_EQ(v.picture.image.height(), 30);
  EXPECT_GT(filledPixels(v.picture.image, values.coloring.palette->paletteBackground.rgb), 0);
  // The graph and the readouts come from the hit-count paint, so a value-grid picture leaves both
  // unset.
  EXPECT_FALSE(v.picture.graph);
  EXPECT_FALSE(v.picture.hits);

  pictureRequest hits = requestFor(latoocarfianRow, "5000");
  hits.graphWidth = 50;
  hits.graphHeight = 20;
  const pictureResult h = drawPicture(hits, {});
  ASSERT_FALSE(h.failure) << h.failureText;
  ASSERT_TRUE(h.picture.painted);
  ASSERT_TRUE(h.picture.graph);
  EXPECT_EQ(h.picture.graph->width(), 50);
  EXPECT_EQ(h.picture.graph->height(), 20);
  ASSERT_TRUE(h.picture.hits);
  // The readout would exceed the buffer's hitMax if the grid held a larger count; after a fresh
  // draw the two agree.
  EXPECT_EQ(h.picture.hits->hitMax, h.outcome.buffers.hitMax);
  EXPECT_GT(h.picture.hits->filledCells, 0u);
}

TEST(DrawPicture, FailuresKeepWhatTheDrawHadDone) {
  struct Case {
    const char *what;
    int index;
    const char *points;
    const char *firstParam; // nullptr: the default
    const char *stretch;
    bool cancelled;
    FailureKind kind;
    bool valueGridKept; // the planar driver makes its grid before it reads the parameters
  };
  // Where a case fails decides its last column: "12a" is refused before the driver runs, so the
  // previous value grid stays, while "1.5x" and the cancel end the draw after a new grid has
  // replaced it.
  const Case cases[] = {
      {"parameter", hopalongRow, "5000", "1.5x", "0.0", false, FailureKind::Conversion, false},
      {"points", hopalongRow, "12a", nullptr, "0.0", false, FailureKind::Conversion, true},
      {"stretch text", hopalongRow, "5000", nullptr, "oops", false, FailureKind::Conversion, true},
      {"no equation", 0, "5000", nullptr, "0.0", false, FailureKind::Other, true},
      {"beyond the table", procedureCount + 1, "5000", nullptr, "0.0", false, FailureKind::Other,
       true},
      {"cancelled", hopalongRow, "5000", nullptr, "0.0", true, FailureKind::Abort, false},
  };
  for (const Case &c : cases) {
    // The defaults are taken from a valid row, and only then is the index under test put in, since
    // an index outside the table has no row to take them from.
    pictureRequest r = requestFor(isProcedureIndex(c.index) ? c.index : hopalongRow, c.points);
    r.draw.procedureIndex = c.index;
    if (c.firstParam) r.draw.params[0] = c.firstParam;
    r.coloring.stretch = c.stretch;
    r.previous = previousBuffers();
    std::atomic<bool> cancel{c.cancelled};
    const pictureResult result = drawPicture(r, {&cancel, nullptr});
    // Must be an ASSERT: the next line dereferences the optional.
    ASSERT_TRUE(result.failure) << c.what;
    EXPECT_EQ(*result.failure, c.kind) << c.what << ": " << result.failureText;
    EXPECT_FALSE(result.picture.painted) << c.what;
    // Shared pointers compare by address, so this demands the very same grid, not an equal one.
    EXPECT_EQ(result.outcome.buffers.depthGrid, r.previous.depthGrid) << c.what;
    EXPECT_EQ(result.outcome.buffers.maxValue, 77) << c.what;
    EXPECT_EQ(result.outcome.buffers.hitMax, 5u) << c.what;
    EXPECT_EQ(result.outcome.buffers.valueGrid == r.previous.valueGrid, c.valueGridKept) << c.what;
    if (!isProcedureIndex(c.index)) {
      EXPECT_EQ(result.failureText, "No equation is selected.");
    }
  }
}

TEST(DrawPicture, FaultOfThePaintKeepsTheNewBuffersAndThePictureSoFar) {
  pictureRequest r = requestFor(hopalongRow, "5000");
  // The text converts without trouble, unlike "oops", so the fault arises only in the paint, after
  // the driver has finished.
  r.coloring.stretch = "200"; // 2^200 is beyond single precision
  r.previous = previousBuffers();
  const pictureResult result = drawPicture(r, {});
  ASSERT_TRUE(result.failure);
  EXPECT_EQ(*result.failure, FailureKind::Overflow);
  // 5000 rather than the previous 77 shows that the new buffers were handed over despite the
  // failure.
  EXPECT_EQ(result.outcome.buffers.maxValue, 5000); // the driver ended normally
  EXPECT_EQ(result.outcome.coloring.stretch, 200);
  EXPECT_TRUE(result.picture.painted);
  EXPECT_EQ(result.picture.image.width(), 40);
}

} // namespace
// A grid that cannot be allocated (the address space held to a little more than the
// process has) fails the draw with the memory text, not as an iteration failure.
TEST(DrawPicture, AFailedAllocationIsTheMemoryRefusal) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  pictureRequest r = requestFor(latoocarfianRow, "1000");
  // Oversampling takes 4 x 4 cells per pixel, so the grid is 80000 cells on a side.
  r.draw.geometry.imageWidth = r.draw.geometry.imageHeight = 20000;
  r.draw.oversample = true; // 6.4 billion cells of 5 bytes
  const std::string expected = notEnoughMemoryMessage(r);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test; the two escaped bytes are the UTF-8 multiplication sign.
  EXPECT_EQ(expected.rfind("Not enough memory for a 20000 \xc3\x97 20000 picture (needs ", 0), 0u)
      << expected;
  // The statement runs in a child process, so the lowered limit cannot reach the other tests, and
  // the exit status carries the verdict back.
  EXPECT_EXIT(
      {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = 8ull << 30; // far below the 32 GB of the grid
        setrlimit(RLIMIT_AS, &limit);
        const pictureResult result = drawPicture(r, {});
        const bool right = result.failure == FailureKind::OutOfMemory &&
                           failureStatus(result, false) == expected && !result.picture.painted;
        std::_Exit(right ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

} // namespace kaleidra
