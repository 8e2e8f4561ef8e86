// Moving about in the picture without a window: zoom steps, the zoom rectangle, panning,
// fitting the image to the room left, the angle buttons, the view history, and a load
// that the draw limit keeps from drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "document/navigation.h"
#include "numbers/errors.h"
#include "palette/shipped_palettes.h"
#include "temporary_folder.h"

using namespace kaleidra;

namespace {

struct recordingHost : drawHost {
  std::vector<pictureRequest> started, drafts;
  void startDraw(pictureRequest r) override { started.push_back(std::move(r)); }
  void showDraft(pictureRequest r) override { drafts.push_back(std::move(r)); }
  void abortDraw() override {}
  void cancelDraw() override {}
};

const int hopalong = procedureIndexOf("Hopalong1"), lorenz = procedureIndexOf("twolobe1");

// Scale is in pixels per world unit, and the offsets are the world point at the image centre.
// Fields not set here keep the defaults of imageGeometry.
imageGeometry view(std::uint16_t w, std::uint16_t h, float scale, float x, float y) {
  imageGeometry g;
  g.imageWidth = w;
  g.imageHeight = h;
  g.imageScale = scale;
  g.xOffset = x;
  g.yOffset = y;
  return g;
}

} // namespace

// A pixel maps to the offset plus its distance from the image centre divided by the scale, with y
// turned over. For pixel (0, 0) that is 0.5 - 200 / 100 = -1.5 and -0.25 + 100 / 100 = 0.75. These
// figures are exact in binary, so plain equality holds.
TEST(Navigation, WorldPointsGrowUpwardsFromTheImageCentre) {
  const imageGeometry g = view(400, 200, 100, 0.5f, -0.25f);
  const worldPoint centre = worldAt(g, 200, 100);
  EXPECT_EQ(centre.x, 0.5f);
  EXPECT_EQ(centre.y, -0.25f);
  const worldPoint corner = worldAt(g, 0, 0);
  EXPECT_EQ(corner.x, -1.5f);
  EXPECT_EQ(corner.y, 0.75f);
}

// The offset has to move with the scale. The pressed x is 0.3 + 110 / 80 = 1.675. Zooming in makes
// the scale 88, so the same pixel is 110 / 88 = 1.25 from the centre and the x offset must become
// 0.425. The tolerance allows for rounding to float.
TEST(Navigation, AZoomStepKeepsThePressedPointUnderThePointer) {
  for (bool zoomIn : {true, false}) {
    imageGeometry g = view(400, 400, 80, 0.3f, -1.2f);
    const worldPoint pressed = worldAt(g, 310, 57);
    zoomStep(g, pressed, zoomIn, true);
    // The comparison is exact, so the factor must be applied in long double and rounded to float
    // once. Working in float throughout could differ in the last bit.
    EXPECT_EQ(g.imageScale, static_cast<float>(zoomIn ? 80 * 1.1L : 80 / 1.1L));
    const worldPoint after = worldAt(g, 310, 57);
    EXPECT_NEAR(after.x, pressed.x, 1e-6) << zoomIn;
    EXPECT_NEAR(after.y, pressed.y, 1e-6) << zoomIn;
  }
  // Without moving the offsets (auto center on) only the scale changes.
  imageGeometry g = view(400, 400, 80, 0.3f, -1.2f);
  // The corner is pressed because a zoom about it would clearly shift both offsets if the last
  // argument were ignored.
  zoomStep(g, worldAt(g, 0, 0), true, false);
  EXPECT_EQ(g.xOffset, 0.3f);
  EXPECT_EQ(g.yOffset, -1.2f);
}

TEST(Navigation, AHeldZoomGoesAtItsSpeedInTime) {
  // Whatever the steps, the zoom after t seconds is speed^t: two steps of half a second
  // each reach what one of a second does.
  EXPECT_DOUBLE_EQ(double(heldZoomFactor(2, 1)), 2.0);
  EXPECT_DOUBLE_EQ(double(heldZoomFactor(2, 0.5) * heldZoomFactor(2, 0.5)), 2.0);
  EXPECT_DOUBLE_EQ(double(heldZoomFactor(9, 0.5)), 3.0);
  EXPECT_EQ(heldZoomFactor(2, 0), 1.0L);
  EXPECT_EQ(heldZoomFactor(2, -1), 1.0L); // a clock never runs backwards into a zoom out
  // Kept within the slowest and the fastest speed; no number holds the zoom still.
  EXPECT_DOUBLE_EQ(double(heldZoomFactor(0.5, 1)), slowestZoomSpeed);
  EXPECT_DOUBLE_EQ(double(heldZoomFactor(1e9, 1)), fastestZoomSpeed);
  EXPECT_EQ(heldZoomFactor(std::nan(""), 3), 1.0L);

  for (long double factor : {2.0L, 0.5L}) {
    imageGeometry g = view(400, 400, 80, 0.3f, -1.2f);
    const worldPoint pressed = worldAt(g, 310, 57);
    zoomBy(g, pressed, factor, true);
    EXPECT_EQ(g.imageScale, static_cast<float>(80 * factor));
    const worldPoint after = worldAt(g, 310, 57);
    EXPECT_NEAR(after.x, pressed.x, 1e-6);
    EXPECT_NEAR(after.y, pressed.y, 1e-6);
  }
}

TEST(Navigation, ADragTurnsTheViewFromTheAnglesAtThePress) {
  struct Case {
    const char *theta, *phi;
    int dx, dy, side;
    const char *turnedTheta, *turnedPhi;
  } cases[] = {
      {"0.0", "1.57", 0, 0, 400, "0.00", "1.57"},
      {"0.0", "1.57", 400, 0, 400, "3.14", "1.57"},   // across the picture: half a turn
      {"0.0", "1.57", 100, 0, 400, "0.79", "1.57"},   // right: theta grows
      {"0.0", "1.57", 0, 100, 400, "0.00", "0.78"},   // down: phi falls
      {"0.0", "0.0", -50, -50, 200, "-0.79", "0.79"}, // left and up
      {"3.0", "0.0", 100, 0, 400, "-2.50", "0.00"},   // past pi it comes round
      {"-3.0", "-3.0", -100, 100, 400, "2.50", "2.50"},
  };
  for (const Case &c : cases) {
    const viewAngles turned = draggedAngles({c.theta, c.phi}, c.dx, c.dy, c.side);
    EXPECT_EQ(turned.theta, c.turnedTheta) << c.theta << " " << c.dx;
    EXPECT_EQ(turned.phi, c.turnedPhi) << c.phi << " " << c.dy;
  }
  EXPECT_THROW(draggedAngles({"x", "0"}, 1, 1, 100), ConversionError);

  recordingHost host;
  Document doc(host);
  doc.setStartingRow(hopalong);
  doc.selectEquation(hopalong, false);
  EXPECT_FALSE(turnsByHand(doc));
  doc.selectEquation(lorenz, false);
  ASSERT_TRUE(turnsByHand(doc));
  setAngles(doc, {"0.50", "-1.00"});
  EXPECT_EQ(doc.view().parameterTexts[0], "0.50");
  EXPECT_EQ(doc.view().parameterTexts[1], "-1.00");
  EXPECT_EQ(currentAngles(doc).phi, "-1.00");
}

// The width is first scaled by height / width of the image, then the larger side is compared with
// 5, which it must exceed. In an 800 x 400 image a 12 pixel width counts as 12 * 400 / 800 = 6.
// The new scale is height / size times the old one: 400 / 40 * 50 = 500.
TEST(Navigation, ARectangleAboveFivePixelsZoomsToItsLargerSide) {
  struct Case {
    std::uint16_t w, h;
    int left, top, right, bottom;
    bool zooms;
    float size; // in image heights
  } cases[] = {
      {400, 400, 100, 100, 103, 103, false, 0}, // 3 x 3 is ignored
      {400, 400, 100, 100, 105, 105, false, 0}, // 5 is not above 5
      {400, 400, 100, 100, 106, 106, true, 6},
      {400, 400, 100, 100, 140, 120, true, 40}, // the larger side counts
      {800, 400, 100, 100, 110, 102, false, 0}, // W != H: 10 wide counts as 5
      {800, 400, 100, 100, 112, 102, true, 6},  // 12 wide counts as 6
      {800, 400, 100, 100, 104, 150, true, 50}, // the height alone
  };
  for (const Case &c : cases) {
    imageGeometry g = view(c.w, c.h, 50, 1, 2);
    const imageGeometry before = g;
    // Taken before the zoom, because worldAt depends on the scale and offsets that zoomToRectangle
    // replaces. The long double division keeps half pixels, such as 101.5 for 100 and 103.
    const worldPoint middle = worldAt(g, (c.left + c.right) / 2.0L, (c.top + c.bottom) / 2.0L);
    EXPECT_EQ(zoomToRectangle(g, c.left, c.top, c.right, c.bottom), c.zooms) << c.right;
    if (!c.zooms) {
      EXPECT_EQ(g.imageScale, before.imageScale);
      EXPECT_EQ(g.xOffset, before.xOffset);
      continue;
    }
    EXPECT_EQ(g.imageScale, static_cast<float>(c.h / (long double)c.size * 50)) << c.right;
    EXPECT_EQ(g.xOffset, middle.x);
    EXPECT_EQ(g.yOffset, middle.y);
  }
}

// The world point picked up at the press must end under the pointer. It starts at x = 0.5 - 100 /
// 64 = -1.0625, and pixel 132 is 68 left of the centre, so the offset becomes -1.0625 + 68 / 64 =
// 0. A scale of 64 keeps all of this exact.
TEST(Navigation, PanningMovesTheOffsetsAgainstThePointer) {
  imageGeometry g = view(400, 400, 64, 0.5f, 0.25f);
  const worldPoint pressed = worldAt(g, 100, 100);
  panTo(g, pressed, 132, 84); // dx = 32, dy = -16
  EXPECT_EQ(g.xOffset, 0.5f - 32 / 64.0f);
  EXPECT_EQ(g.yOffset, 0.25f - 16 / 64.0f);
}

// The room is taken as an unsigned 16-bit number and then raised to at least 8. shrinkImageTo
// returns true only when it changes the size: 300 cuts the image down, while the later 500 would
// enlarge it and is ignored.
TEST(Navigation, TheImageShrinksToTheRoomAndNeverGrows) {
  EXPECT_EQ(imageSideForRoom(300), 300);
  EXPECT_EQ(imageSideForRoom(5), 8);
  // Below the frame's width the room wraps round to no limit at all.
  EXPECT_EQ(imageSideForRoom(-3), 65533);
  recordingHost host;
  Document doc(host);
  doc.setStartingRow(hopalong);
  EXPECT_TRUE(shrinkImageTo(doc, 300));
  EXPECT_EQ(doc.view().geometry.imageWidth, 300);
  EXPECT_EQ(doc.view().geometry.imageHeight, 300);
  // The literal is split because a hex escape takes in every hex digit that follows, so "\x97300"
  // would be read as one oversized character. The two bytes are the multiplication sign in UTF-8.
  EXPECT_EQ(doc.view().imageStatus, "Hopalong 300\xc3\x97"
                                    "300");
  EXPECT_FALSE(shrinkImageTo(doc, 500));
  EXPECT_EQ(doc.view().geometry.imageWidth, 300);
}

// A press adds or takes off about 1.57, whole turns are removed to come back near the range -pi to
// pi, and the result is written with two decimals. So 3.00 + 1.57 = 4.57, less 6.28, gives -1.71,
// and 10 + 1.57 = 11.57, less two turns, gives -1.00.
TEST(Navigation, AngleButtonsTurnByQuarterTurnsWithinAboutPi) {
  struct Case {
    const char *angle;
    bool forward;
    const char *turned;
  } cases[] = {
      {"3.00", true, "-1.71"},  {"-3.00", false, "1.71"}, {"0.00", true, "1.57"},
      {"0.00", false, "-1.57"}, {"1.57", true, "3.14"},   {"-1.57", false, "-3.14"},
      {"10", true, "-1.00"}, // far outside: back into range
  };
  for (const Case &c : cases) EXPECT_EQ(turnedAngle(c.angle, c.forward), c.turned) << c.angle;
  EXPECT_THROW(turnedAngle("up", true), ConversionError);

  recordingHost host;
  Document doc(host);
  doc.selectEquation(lorenz, false);
  // setParameterText counts parameters from 1, parameterTexts from 0. The up button turns
  // parameter 2, the right button parameter 1 (0.5 + 1.57 = 2.07), and center sets both to 0.00.
  doc.setParameterText(1, "0.5");
  doc.setParameterText(2, "3.00");
  turnView(doc, angleButton::up);
  EXPECT_EQ(doc.view().parameterTexts[1], "-1.71");
  turnView(doc, angleButton::right);
  EXPECT_EQ(doc.view().parameterTexts[0], "2.07");
  turnView(doc, angleButton::center);
  EXPECT_EQ(doc.view().parameterTexts[0], "0.00");
  EXPECT_EQ(doc.view().parameterTexts[1], "0.00");
}

TEST(Navigation, BackAndForwardRedrawTheViewsLeftBehind) {
  recordingHost host;
  Document doc(host);
  doc.selectEquation(lorenz, false);
  doc.setView(view(400, 400, 20, 1, 2));
  viewHistory history;
  EXPECT_FALSE(history.goBack(doc));

  // remember must come before the change, since it stores the view about to be left. This entry
  // therefore has scale 20 and both auto boxes still on, which stopAutoFit then turns off.
  history.remember(doc);
  stopAutoFit(doc);
  imageGeometry g = doc.view().geometry;
  zoomStep(g, worldAt(g, 10, 10), true, true);
  doc.setView(g);
  const imageGeometry zoomed = doc.view().geometry;
  history.remember(doc);
  turnView(doc, angleButton::up);

  host.started.clear();
  // The first step back undoes only the turn, so the angle is 1.57 again while the zoomed scale
  // stays. The second undoes the zoom and brings the auto boxes back.
  ASSERT_TRUE(history.goBack(doc));
  EXPECT_EQ(doc.view().parameterTexts[1], "1.57");
  EXPECT_EQ(doc.view().geometry.imageScale, zoomed.imageScale);
  ASSERT_TRUE(history.goBack(doc));
  EXPECT_EQ(doc.view().geometry.imageScale, 20);
  EXPECT_TRUE(doc.view().autoResizeBox && doc.view().autoCenterBox);
  EXPECT_FALSE(history.goBack(doc));
  // Every step back draws, whatever auto redraw says, the view it restored.
  ASSERT_EQ(host.started.size(), 2u);
  EXPECT_EQ(host.started[1].draw.geometry.imageScale, 20);
  EXPECT_TRUE(host.started[1].draw.autoResize);

  ASSERT_TRUE(history.goForward(doc));
  EXPECT_EQ(doc.view().geometry.imageScale, zoomed.imageScale);
  EXPECT_FALSE(doc.view().autoResizeBox || doc.view().autoCenterBox);
  // A new change drops the views ahead.
  history.remember(doc);
  // One step forward had left the turned view still ahead, so this is false only because remember
  // discarded it.
  EXPECT_FALSE(history.goForward(doc));
  EXPECT_TRUE(history.canGoBack(doc));

  // Views of another equation are not restored into this one.
  doc.selectEquation(hopalong, false);
  // canGoBack takes the document because the answer depends on the current equation, not just on
  // whether entries exist.
  EXPECT_FALSE(history.canGoBack(doc));
  EXPECT_FALSE(history.goBack(doc));
}

TEST(Navigation, ALoadHeldBackByTheDrawLimitLeavesNoStalePicture) {
  recordingHost host;
  Document doc(host);
  doc.selectEquation(hopalong, true);
  ASSERT_EQ(doc.view().mainImage.width(), 400);
  const TemporaryFolder folder;
  const std::filesystem::path path = folder.file("big.cfg");
  std::ofstream(path) << "[Name]\nprocedureIndex=2\n[Display]\npoints=5000000\n"
                         "[Size&Position]\nimageWidth=256\n";
  host.started.clear();
  ASSERT_TRUE(doc.loadConfiguration(path.string(), false, ""));
  EXPECT_TRUE(host.started.empty());
  EXPECT_EQ(doc.view().mainImage.width(), 256);
  EXPECT_EQ(doc.view().mainImage.height(), 256);
  EXPECT_EQ(doc.view().statusMessage, draftOverLimit);
  ASSERT_EQ(host.drafts.size(), 1u);
  EXPECT_EQ(host.drafts[0].draw.orbit(), doc.makeRequest().draw.orbit());
  EXPECT_EQ(doc.view().imageStatus, "Hopalong 256\xc3\x97"
                                    "256");
}

// A discovery brings its palette, colour cycles and start position, and a zoomed one its
// view: set and drawn once; Back brings the colouring left behind.
TEST(Navigation, AnAdoptedDiscoveryTakesItsColouringAndItsZoom) {
  recordingHost host;
  Document doc(host);
  doc.selectEquation(hopalong, false);
  doc.setView(view(300, 200, 20, 1, 2));
  const pictureColoring before = doc.view().coloring;
  viewHistory history;
  searchConfiguration found;
  found.procedureIndex = lorenz;
  found.params = {"0.5", "1.0", "10", "28", "2.7", "0.005", "", "", ""};
  found.points = "100000";
  found.palette = 3;
  found.colorCycles = "2.0";
  found.startPosition = 250;
  found.zoom = zoomedView{1.5f, -2.0f, 4.0};
  host.started.clear();
  adoptConfiguration(doc, history, found);
  ASSERT_EQ(host.started.size(), 1u);
  const pictureRequest &drawn = host.started[0];
  EXPECT_EQ(drawn.coloring.colorCycles, "2.0");
  EXPECT_EQ(drawn.coloring.startPosition, 250);
  EXPECT_EQ(drawn.coloring.palette->paletteText,
            applyPaletteText(shippedPalettes()[3].text).paletteText);
  EXPECT_FALSE(drawn.draw.autoResize);
  EXPECT_FALSE(drawn.draw.autoCenter);
  EXPECT_EQ(drawn.draw.geometry.imageScale, 50.0f); // 200 pixels over 4 units
  EXPECT_EQ(drawn.draw.geometry.xOffset, 1.5f);
  ASSERT_TRUE(history.goBack(doc));
  EXPECT_EQ(doc.view().coloring.colorCycles, before.colorCycles);
  EXPECT_EQ(doc.view().coloring.palette, before.palette);
  EXPECT_EQ(host.started.size(), 2u);
}

// Adoption changes the row, the parameters, the points and the view together, yet one Back must
// undo it all. Unlike plain view entries, this one can be reached although another equation is
// current.
TEST(Navigation, AnAdoptedDiscoveryIsOneHistoryEntry) {
  recordingHost host;
  Document doc(host);
  doc.selectEquation(hopalong, false);
  doc.setParameterText(3, "0.7");
  doc.setPointsText("12345");
  doc.setView(view(400, 400, 20, 1, 2));
  viewHistory history;
  std::array<std::string, 9> found{"0.0", "1.57", "10", "28", "2.7", "0.005", "", "", ""};
  host.started.clear();
  adoptConfiguration(doc, history, lorenz, found, "100000");
  // Set and drawn once, fitted to the new orbit.
  EXPECT_EQ(doc.view().currentIndex, lorenz);
  EXPECT_EQ(doc.view().parameterTexts, found);
  EXPECT_EQ(doc.view().pointsText, "100000");
  ASSERT_EQ(host.started.size(), 1u);
  EXPECT_EQ(host.started[0].draw.params, found);
  EXPECT_TRUE(host.started[0].draw.autoResize);
  // Another equation is current, yet Back returns to the whole configuration left.
  ASSERT_TRUE(history.canGoBack(doc));
  ASSERT_TRUE(history.goBack(doc));
  EXPECT_EQ(doc.view().currentIndex, hopalong);
  EXPECT_EQ(doc.view().parameterTexts[2], "0.7");
  EXPECT_EQ(doc.view().pointsText, "12345");
  EXPECT_EQ(doc.view().geometry.imageScale, 20);
  // One draw for the adoption and one for the step back. A separate draw for each restored text
  // would raise this count.
  EXPECT_EQ(host.started.size(), 2u);
  EXPECT_FALSE(history.canGoBack(doc));
  // Forward adopts it again.
  ASSERT_TRUE(history.goForward(doc));
  EXPECT_EQ(doc.view().currentIndex, lorenz);
  EXPECT_EQ(doc.view().parameterTexts, found);
  EXPECT_EQ(doc.view().pointsText, "100000");
  // The row left keeps its values for the next selection.
  doc.selectEquation(hopalong, false);
  EXPECT_EQ(doc.view().parameterTexts[2], "0.7");
}
