// The palette tab's rules and the animation without a window: the strip, the colour
// controls (repainting instead of recomputing when the buffers are current), the three
// animate actions and their arithmetic, the speed button's latch and Display > Animate.
#include <gtest/gtest.h>

#include <vector>

#include "document/animation.h"
#include "document/document.h"
#include "render/draw_picture.h"
#include "render/palette_strip.h"

using namespace kaleidra;

namespace {

// Runs every draw at once on the calling thread, or holds it back when asked to.
struct immediateHost : drawHost {
  // Null until the fixture connects it. Until then startDraw only records requests.
  Document *doc = nullptr;
  // While set, a started draw never finishes, so the document stays in the state of waiting for a
  // picture.
  bool holdBack = false;
  std::vector<pictureRequest> started;
  void startDraw(pictureRequest r) override {
    // Copied, not moved, because drawPicture below still needs the request. finishDraw runs inside
    // startDraw, so by the time a setter returns its picture is complete.
    started.push_back(r);
    if (holdBack || !doc) return;
    doc->finishDraw(drawPicture(r, {}));
  }
  void abortDraw() override {}
  void cancelDraw() override {}
};

const int hopalong = procedureIndexOf("Hopalong1"), kamTorus = procedureIndexOf("KAMTorus1"),
          lorenz = procedureIndexOf("twolobe1");

class PaletteTabTest : public ::testing::Test {
protected:
  // The host must be declared before the document, which is constructed with a reference to it.
  // Members are destroyed in reverse order, so the host also outlives the document.
  immediateHost host;
  Document doc{host};

  void SetUp() override {
    host.doc = &doc;
    doc.setImageSize(120, 120);
    doc.setStartingRow(hopalong);
    doc.setPointsText("20000");
    doc.selectEquation(hopalong, true);
    // The repaint and animation tests depend on this. With auto redraw out of force, colour
    // changes touch only the strip and the animation does not start.
    ASSERT_TRUE(doc.view().autoRedrawInForce);
    host.started.clear();
  }

  // The picture a full draw of the current state gives.
  RgbImage drawnPicture() {
    // Draws from the document's current request without going through the host. It adds nothing to
    // started and leaves the document's own image alone, so the two can be compared.
    pictureResult r = drawPicture(doc.makeRequest(), {});
    return std::move(r.picture.image);
  }
};

bool samePixels(const RgbImage &a, const RgbImage &b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

} // namespace

// ---- The animation's arithmetic ------------------------------------------------------------

TEST(AnimationArithmetic, CyclePaletteStepsTwelveOfSixHundredAndWraps) {
  // A full cycle is 600 positions. Results wrap into 0 to 599: 0 - 12 + 600 = 588 and 594 + 12 -
  // 600 = 6.
  EXPECT_EQ(cyclePaletteStep(), 12);
  EXPECT_EQ(cycledStartPosition(0, -1), 588);
  EXPECT_EQ(cycledStartPosition(594, +1), 6);
  EXPECT_EQ(cycledStartPosition(300, +1), 312);
  // One full cycle in 50 ticks.
  int p = 0;
  for (int i = 0; i < 50; ++i) p = cycledStartPosition(p, +1);
  EXPECT_EQ(p, 0);
}

// Each step is 0.05 and the text keeps two decimals. From 3.12 the sum 3.17 passes pi, so a full
// turn is taken off: 3.17 - 6.28 = -3.11.
TEST(AnimationArithmetic, RotateViewTurnsByAFiftiethAndStaysWithinPi) {
  EXPECT_EQ(rotatedTheta("0.00", +1), "0.05");
  EXPECT_EQ(rotatedTheta("3.12", +1), "-3.11");
  EXPECT_EQ(rotatedTheta("-3.12", -1), "3.11");
  EXPECT_EQ(rotatedTheta("0.00", -1), "-0.05");
}

// The result needs four decimals, since two would round the step of 0.0005 away. This angle is not
// brought back into the range around pi: 7.63 stays above 7.
TEST(AnimationArithmetic, AdvanceThetaStepsByFiveTenThousandths) {
  EXPECT_EQ(advancedTheta("7.63", +1), "7.6305");
  EXPECT_EQ(advancedTheta("7.63", -1), "7.6295");
  EXPECT_THROW(advancedTheta("abc", +1), std::exception);
}

// ---- The strip ------------------------------------------------------------------------------

TEST_F(PaletteTabTest, TheStripShowsTheMappingOfTheControlsAndSurvivesBadTexts) {
  ASSERT_EQ(doc.view().stripImage.width(), 256);
  ASSERT_EQ(doc.view().stripImage.height(), 12);
  // Default palette, one cycle from 0: column i shows entry floor(i / 256 × 1536) = 6i.
  const appliedPalette &p = *doc.view().coloring.palette;
  for (int i : {0, 1, 100, 255})
    EXPECT_EQ(doc.view().stripImage.pixel(i, 5), p.colorTable[static_cast<std::size_t>(6 * i)].rgb)
        << i;
  // 300 of 600 is half the table, 1536 / 2 = 768.
  doc.setStartPosition(300); // half way: column 0 shows entry 768
  EXPECT_EQ(doc.view().stripImage.pixel(0, 0), p.colorTable[768].rgb);
  const RgbImage before = doc.view().stripImage;
  // While the text is not a number the strip keeps its last good picture, so it does not vanish in
  // the middle of typing.
  doc.setColorCyclesText("abc");
  EXPECT_TRUE(samePixels(doc.view().stripImage, before));
  doc.setColorCyclesText("2.0"); // two cycles: column 128 is back at the start
  EXPECT_EQ(doc.view().stripImage.pixel(128, 0), doc.view().stripImage.pixel(0, 0));
}

// The caption is the position divided by 100, without trailing zeros. Positions set directly are
// limited to 600, whereas the animation wraps from the end back to 0.
TEST_F(PaletteTabTest, TheReadoutFollowsTheTrackBar) {
  EXPECT_EQ(startPositionCaption(0), "0");
  EXPECT_EQ(startPositionCaption(300), "3");
  EXPECT_EQ(startPositionCaption(600), "6");
  EXPECT_EQ(startPositionCaption(50), "0.5");
  doc.setStartPosition(700);
  EXPECT_EQ(doc.view().coloring.startPosition, 600);
}

// ---- Colour controls: repaint instead of recompute -------------------------------------------

TEST_F(PaletteTabTest, ColourChangesUnderAutoRedrawRepaintTheSamePixelsADrawGives) {
  // The orbit buffers from the draw in SetUp are still current, so each of the three changes only
  // maps them to colours again and adds one to the counter. The final comparison proves the
  // shortcut gives the same pixels as a full draw.
  const int repaints = doc.view().coloringRepaints;
  doc.setStartPosition(120);
  doc.setColorCyclesText("3.0");
  doc.setStretchText("0.5");
  EXPECT_TRUE(host.started.empty()); // nothing recomputed
  EXPECT_EQ(doc.view().coloringRepaints, repaints + 3);
  EXPECT_TRUE(samePixels(doc.view().mainImage, drawnPicture()));
}

// The bad text cannot be repainted, so the change falls through to a normal draw request. That
// draw fails and its result carries the message, already visible here because the host finishes at
// once.
TEST_F(PaletteTabTest, AColourTextThatIsNoNumberGoesToTheDrawCommandAndItsMessage) {
  doc.setColorCyclesText("abc");
  ASSERT_EQ(host.started.size(), 1u);
  EXPECT_EQ(doc.view().statusMessage, "Invalid parameter.");
  // The buffers are kept; fixing the text repaints again.
  doc.setColorCyclesText("1.0");
  EXPECT_FALSE(doc.view().statusMessage.size() && doc.view().statusMessage == "Invalid parameter.");
}

TEST_F(PaletteTabTest, ChangedParametersMakeTheColourChangeADraw) {
  // Setting the text starts no draw by itself, but it makes the buffers stale. The next colour
  // change finds them so and has to draw instead of repainting, hence exactly one request.
  doc.setParameterText(3, "0.5"); // not drawn yet (as if auto redraw were off meanwhile)
  doc.setStartPosition(60);
  EXPECT_EQ(host.started.size(), 1u);
  // Without auto redraw the strip alone follows.
  doc.setAutoRedrawBox(false);
  host.started.clear();
  doc.setStretchText("1.0");
  EXPECT_TRUE(host.started.empty());
}

// The buffers stay current exactly while nothing of the orbit request changes: the
// colouring and the thread count are not part of it.
TEST_F(PaletteTabTest, EveryOrbitInputAndNothingElseMakesTheBuffersStale) {
  doc.setAutoRedrawBox(false); // the changes below then start no draw of their own
  ASSERT_FALSE(doc.view().autoRedrawInForce);
  using change = void (*)(Document &);
  // Lambdas without captures convert to plain function pointers, so each change is one table
  // entry. An input added to the orbit request belongs in this list, a pure colour setting in the
  // next.
  const change orbitChanges[] = {
      [](Document &d) { d.setParameterText(3, "0.3"); },
      [](Document &d) { d.setPointsText("20001"); },
      [](Document &d) { d.setImageSize(121, 120); },
      [](Document &d) {
        imageGeometry g = d.view().geometry;
        g.xOffset += 1;
        d.setView(g);
      },
      [](Document &d) { d.stopAutoCenter(); },
      [](Document &d) { d.setDoNotRotate(!d.view().options.doNotRotate); },
  };
  const change colourChanges[] = {
      [](Document &d) { d.setColorCyclesText("2.5"); },
      [](Document &d) { d.setStartPosition(300); },
      [](Document &d) { d.setHistogramBox(!d.view().coloring.equalize); },
      [](Document &d) { d.setDrawThreads(3); },
  };
  for (change c : colourChanges) {
    // No draw is needed between these changes, because none of them may disturb the buffers.
    ASSERT_TRUE(doc.buffersCurrent());
    c(doc);
    EXPECT_TRUE(doc.buffersCurrent());
  }
  for (std::size_t i = 0; i < std::size(orbitChanges); ++i) {
    // A fresh draw before each change makes the buffers current again. Without it, the first
    // change would leave them stale and the remaining checks would pass whatever the later changes
    // did.
    doc.drawImage();
    ASSERT_TRUE(doc.buffersCurrent()) << i;
    orbitChanges[i](doc);
    EXPECT_FALSE(doc.buffersCurrent()) << i;
  }
}

// setColoring stores the texts unchecked, so the error appears only when repaint reads them.
// Callers of repaint must be ready for an exception.
TEST_F(PaletteTabTest, RepaintRaisesForABadColourText) {
  {
    pictureColoring c = doc.view().coloring;
    c.colorCycles = "abc";
    doc.setColoring(c);
  }
  EXPECT_THROW(doc.repaint(), std::exception);
}

// The grey palette spans one unit, so it has 256 entries, and strip column 0 at start position 0
// is black. The orbit does not depend on the palette, so no draw starts.
TEST_F(PaletteTabTest, ApplyingAPaletteRepaintsTheStripAndThePicture) {
  appliedPalette grey = applyPaletteText("000000, 0|FFFFFF, 1|000000");
  doc.applyPalette(grey);
  EXPECT_EQ(doc.view().coloring.palette->colorCount, 256);
  EXPECT_EQ(doc.view().stripImage.pixel(0, 0), 0u);
  EXPECT_TRUE(samePixels(doc.view().mainImage, drawnPicture()));
  EXPECT_TRUE(host.started.empty());
}

// ---- The animation ---------------------------------------------------------------------------

TEST_F(PaletteTabTest, CyclePaletteTicksMoveTheStartPositionAndRepaint) {
  doc.toggleAnimateMenu();
  ASSERT_TRUE(doc.view().animationRunning);
  EXPECT_TRUE(doc.animationTick(+1));
  EXPECT_EQ(doc.view().coloring.startPosition, 12);
  EXPECT_TRUE(doc.animationTick(-1));
  EXPECT_TRUE(doc.animationTick(-1));
  EXPECT_EQ(doc.view().coloring.startPosition, 588);
  EXPECT_TRUE(host.started.empty());
  EXPECT_TRUE(samePixels(doc.view().mainImage, drawnPicture()));
}

TEST_F(PaletteTabTest, ATickWhileTheLastDrawRunsIsSkipped) {
  doc.selectEquation(lorenz, true);
  // Set after the selection, so that its draw still finishes and only the tick's own draw is left
  // running.
  host.holdBack = true;
  doc.setParameterText(1, "0.00");
  EXPECT_TRUE(doc.animationTick(+1));
  EXPECT_EQ(doc.view().parameterTexts[0], "0.05");
  const std::size_t draws = host.started.size();
  // The refused tick must not move the angle either, or the text would run ahead of the picture.
  EXPECT_FALSE(doc.animationTick(+1)); // the draw is still running
  EXPECT_EQ(doc.view().parameterTexts[0], "0.05");
  EXPECT_EQ(host.started.size(), draws);
}

// The current equation decides what a tick does. Here parameter 1 is an angle kept within pi, and
// for the second equation it advances by 0.0005. Both change the orbit, so each tick costs one
// draw, and the request must already hold the new text.
TEST_F(PaletteTabTest, RotateViewAndAdvanceThetaStepParameterOneAndDraw) {
  doc.selectEquation(lorenz, true);
  doc.setParameterText(1, "3.12");
  host.started.clear();
  const int preview = doc.view().previewGeneration;
  EXPECT_TRUE(doc.animationTick(+1));
  EXPECT_EQ(doc.view().parameterTexts[0], "-3.11");
  EXPECT_EQ(host.started.size(), 1u);
  EXPECT_EQ(host.started[0].draw.params[0], "-3.11");
  EXPECT_GT(doc.view().previewGeneration, preview);

  doc.selectEquation(kamTorus, true);
  host.started.clear();
  EXPECT_TRUE(doc.animationTick(+1));
  EXPECT_EQ(doc.view().parameterTexts[0], "7.6305");
  EXPECT_EQ(host.started.size(), 1u);
}

TEST_F(PaletteTabTest, OneClickStartsTheNextStopsAndTheButtonShowsPressedWhileRunning) {
  // Left click: forward.
  doc.animateButtonPressed(mouseButton::left);
  doc.animateButtonReleased(mouseButton::left, true);
  EXPECT_TRUE(doc.view().animationRunning);
  EXPECT_TRUE(doc.view().animateButtonDown);
  EXPECT_TRUE(doc.view().animateMenuChecked);
  EXPECT_EQ(doc.view().animationDirection, 1);
  doc.animateButtonPressed(mouseButton::left);
  // The press that ends a run clears the latch, and the release finds it cleared and stops the
  // timer. Stopping on the press alone would leave the release to start it again.
  EXPECT_FALSE(doc.view().animationLatch);
  doc.animateButtonReleased(mouseButton::left, true);
  EXPECT_FALSE(doc.view().animationRunning);
  EXPECT_FALSE(doc.view().animateButtonDown);
  EXPECT_FALSE(doc.view().animateMenuChecked);
  // Right click: backward, and stopped by a right click too.
  doc.animateButtonPressed(mouseButton::right);
  doc.animateButtonReleased(mouseButton::right, true);
  EXPECT_TRUE(doc.view().animationRunning);
  EXPECT_TRUE(doc.view().animateButtonDown);
  EXPECT_EQ(doc.view().animationDirection, -1);
  doc.animateButtonPressed(mouseButton::right);
  doc.animateButtonReleased(mouseButton::right, true);
  EXPECT_FALSE(doc.view().animationRunning);
  EXPECT_FALSE(doc.view().animateButtonDown);
  // A middle press starts it in the direction last used.
  doc.animateButtonPressed(mouseButton::other);
  // The middle button has no direction of its own, so the -1 left by the right click still
  // applies.
  doc.animateButtonReleased(mouseButton::other, true);
  EXPECT_TRUE(doc.view().animationRunning);
  EXPECT_EQ(doc.view().animationDirection, -1);
}

TEST_F(PaletteTabTest, WithoutAutoRedrawTheButtonAndTheMenuStartNothing) {
  doc.setAutoRedrawBox(false);
  ASSERT_FALSE(doc.view().autoRedrawInForce);
  doc.animateButtonPressed(mouseButton::left);
  doc.animateButtonReleased(mouseButton::left, true);
  EXPECT_FALSE(doc.view().animationRunning);
  doc.toggleAnimateMenu();
  EXPECT_FALSE(doc.view().animationRunning);
  EXPECT_FALSE(doc.view().animateMenuChecked);
}

// The menu keeps the direction already set. It also sets the latch, as a click would, so that the
// next press clears it and one click is enough to stop.
TEST_F(PaletteTabTest, TheMenuTogglesTheTimerAndTheButtonAndLatchFollow) {
  doc.setAnimationDirection(-1);
  doc.toggleAnimateMenu();
  EXPECT_TRUE(doc.view().animationRunning);
  EXPECT_TRUE(doc.view().animateMenuChecked);
  EXPECT_TRUE(doc.view().animateButtonDown);
  EXPECT_TRUE(doc.view().animationLatch);
  EXPECT_EQ(doc.view().animationDirection, -1);
  // The next click on the button then stops it.
  doc.animateButtonPressed(mouseButton::left);
  doc.animateButtonReleased(mouseButton::left, true);
  EXPECT_FALSE(doc.view().animationRunning);
  doc.toggleAnimateMenu();
  doc.toggleAnimateMenu();
  EXPECT_FALSE(doc.view().animationRunning);
  EXPECT_FALSE(doc.view().animationLatch);
}

// The file holds position / 100 as text, so 588 is saved as 5.88, which has no exact binary form.
// Reading back must round to the nearest position, because cutting off could turn a value just
// below 588 into 587.
TEST_F(PaletteTabTest, TheSavedStartPositionReadsBackAsItself) {
  for (int position : {0, 12, 150, 588, 599, 600}) {
    {
      pictureColoring c = doc.view().coloring;
      c.startPosition = position;
      doc.setColoring(c);
    }
    const configuration rec = doc.captureConfiguration("");
    EXPECT_EQ(startPositionFromFigure(std::stod(rec.startPosition.text)), position) << position;
  }
  EXPECT_EQ(startPositionFigure(150), "1.5");
  EXPECT_EQ(startPositionFigure(12), "0.12");
}
