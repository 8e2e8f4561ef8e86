// The document's rules without a window: equation selection, the draw limit, the auto
// switches and their knock-on effects, the draw command's requests and results, and
// loading and saving configurations.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "document/document.h"
#include "engine/failure.h"
#include "files/configuration_file.h"
#include "files/image_file.h"
#include "files/safe_file.h"
#include "temporary_folder.h"

using namespace kaleidra;

namespace {

// Records the draws a document asks for instead of running them.
struct recordingHost : drawHost {
  // Requests are kept in the order they were made and are not answered. A draw stays running until
  // the test itself hands a result to finishDraw, so the state between start and finish can be
  // inspected.
  std::vector<pictureRequest> started;
  // Counted apart because the document uses them for different events: an abort comes from
  // abortDraw, a cancel when a selection leaves the running draw behind.
  int aborts = 0, cancels = 0;
  void startDraw(pictureRequest r) override { started.push_back(std::move(r)); }
  void abortDraw() override { ++aborts; }
  void cancelDraw() override { ++cancels; }
};

// Rows are looked up by procedure name, so the tests survive a reordering of the table, except
// where a configuration text below spells out an index.
const int hopalong = procedureIndexOf("Hopalong1"), kamTorus = procedureIndexOf("KAMTorus1"),
          lorenz = procedureIndexOf("twolobe1"), latoocarfian = procedureIndexOf("original1");

class DocumentTest : public ::testing::Test {
protected:
  // Declared before doc, because members are built in this order and doc is constructed from it.
  // On teardown doc goes first, while its host still exists.
  recordingHost host;
  Document doc{host};
  TemporaryFolder folder;

  void SetUp() override {
    doc.setStartingRow(hopalong);
    doc.selectEquation(hopalong, true);
    // Selecting with drawing on has just started a draw. Forgetting it here lets the tests count
    // from zero. The abort and cancel counters are not reset.
    host.started.clear();
  }

  std::string writeFile(const std::string &name, const std::string &text) {
    const std::string path = folder.file(name);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before its path is returned.
    std::ofstream(path) << text;
    return path;
  }
};

} // namespace

TEST_F(DocumentTest, SelectionFillsTheFrameFromTheRowAndDrawsWithinTheLimit) {
  doc.selectEquation(kamTorus, true);
  // The frame has nine parameter slots and this row fills four. The other slots must be emptied,
  // or values of the equation shown before would remain in them.
  const char *expected[] = {"7.63", "5.00", "0.020", "1.5", "", "", "", "", ""};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(doc.view().parameterTexts[k], expected[k]) << k;
  EXPECT_EQ(doc.view().pointsText, "100");
  // The two escaped bytes are the multiplication sign in UTF-8. The literal is split after them
  // because a hex escape takes in all hex digits that follow, and would swallow the 400.
  EXPECT_EQ(doc.view().imageStatus, "KAM Torus 400\xc3\x97"
                                    "400");
  // 100 points over a step of 0.02 count as 5000: within the default limit.
  ASSERT_EQ(host.started.size(), 1u);
  EXPECT_EQ(host.started[0].draw.procedureIndex, kamTorus);
  EXPECT_EQ(host.started[0].draw.params[3], "1.5");
  EXPECT_EQ(host.started[0].draw.params[4], "");
  // The preview's origin is at the bottom middle for the torus.
  EXPECT_EQ(doc.view().previewCenterX, 80);
  EXPECT_EQ(doc.view().previewCenterY, 159);
}

TEST_F(DocumentTest, SwitchingAwayAndBackRestoresTheShownValues) {
  // setParameterText numbers the parameters from 1, while parameterTexts and the request's params
  // count from 0. Parameter 3 is therefore read back at index 2.
  doc.setParameterText(3, "0.25");
  doc.setPointsText("1234");
  doc.setPreviewPosition(100); // "10"
  // Leaving the equation is what stores the typed texts, the points and the preview position in
  // its row; the way back then reads them from there.
  doc.selectEquation(procedureIndexOf("Chip1"), false);
  EXPECT_EQ(doc.view().parameterTexts[2], "9.0");
  doc.selectEquation(hopalong, false);
  EXPECT_EQ(doc.view().parameterTexts[2], "0.25");
  EXPECT_EQ(doc.view().pointsText, "1234");
  EXPECT_EQ(doc.view().previewRangeText, "10");
  // Choosing the current equation again rebuilds it from the row as last stored.
  doc.setParameterText(3, "typed");
  // Reselecting the current row does not store the frame first, so "typed" is dropped and the 0.25
  // stored on leaving comes back.
  doc.selectEquation(hopalong, false);
  EXPECT_EQ(doc.view().parameterTexts[2], "0.25");
}

// The limit of 1,000,000 applies to a weighted count. Oversampling multiplies the points by 16, so
// 62500 gives exactly 1,000,000 and passes, while 62501 gives 1,000,016. The torus divides by its
// step: 250000 / 0.25 is again 1,000,000. With a step of 0, 5 points are beyond the limit but 0
// points are within it, as is an empty text.
TEST_F(DocumentTest, DrawLimitCountsPointsOversamplingAndTheTorusStep) {
  struct {
    int row;
    const char *points;
    bool oversampled;
    // Text for the third parameter, the torus's step; null leaves the row's own value in place.
    const char *step;
    bool within;
  } cases[] = {
      {hopalong, "1000000", false, nullptr, true},  {hopalong, "1000001", false, nullptr, false},
      {latoocarfian, "62500", true, nullptr, true}, {latoocarfian, "62501", true, nullptr, false},
      {kamTorus, "250000", false, "0.25", true},    {kamTorus, "250001", false, "0.25", false},
      {kamTorus, "5", false, "0", false},           {kamTorus, "0", false, "0", true},
      {hopalong, "", false, nullptr, true},
  };
  for (const auto &c : cases) {
    doc.selectEquation(c.row, false);
    // The cases share one document, so both boxes are set afresh. Oversampling has to come before
    // auto redraw, because switching it on clears the auto redraw box. The points come last, so
    // that the limit is judged with all the other settings in place.
    doc.setOversampleBox(c.oversampled);
    if (c.step) doc.setParameterText(3, c.step);
    doc.setAutoRedrawBox(true);
    doc.setPointsText(c.points);
    SCOPED_TRACE(testing::Message() << c.row << " " << c.points);
    EXPECT_EQ(doc.view().withinDrawLimit, c.within);
    EXPECT_EQ(doc.view().autoRedrawBoxEnabled, c.within);
    EXPECT_EQ(doc.view().autoRedrawInForce, c.within);
    EXPECT_EQ(doc.view().autoRedrawMenuChecked, c.within);
    EXPECT_TRUE(doc.view().autoRedrawBox); // the box keeps its state
  }
  doc.selectEquation(latoocarfian, false);
  doc.setOversampleBox(true);
  doc.setPointsText("62500");
  EXPECT_EQ(doc.view().oversampleCountText, "\xc3\x97"
                                            "16 = 1,000,000");
}

TEST_F(DocumentTest, PointsThatDoNotConvertAreRaisedAndChangeNoFlag) {
  doc.setPointsText("100");
  const bool before = doc.view().autoRedrawInForce;
  // Eleven digits exceed 4294967295, the largest 32-bit unsigned number. The error reaches the
  // caller, and the flags must stay as the last convertible text left them.
  EXPECT_THROW(doc.setPointsText("99999999999"), ConversionError);
  EXPECT_EQ(doc.view().autoRedrawInForce, before);
  doc.selectEquation(kamTorus, false);
  // Storing the text does not convert it, so half-typed input is accepted here. The conversion,
  // and with it the error, comes in stepEdited.
  doc.setParameterText(3, "-"); // typed halfway
  EXPECT_THROW(doc.stepEdited(3), ConversionError);
}

TEST_F(DocumentTest, AutoSwitchesKeepEachOtherInStep) {
  // The rule is that auto resize does not stay on without auto center. Switching center off takes
  // resize with it, and switching resize on brings center back. The two menu toggles below obey
  // the same rule: the first turns both off, the second turns both on.
  doc.setAutoCenterBox(false);
  EXPECT_FALSE(doc.view().autoResizeBox || doc.view().autoResize || doc.view().autoCenter);
  doc.setAutoResizeBox(true);
  EXPECT_TRUE(doc.view().autoCenterBox && doc.view().autoResize && doc.view().autoCenter);
  doc.toggleAutoCenterMenu();
  EXPECT_FALSE(doc.view().autoCenterBox || doc.view().autoResizeBox);
  doc.toggleAutoResizeMenu();
  EXPECT_TRUE(doc.view().autoCenterBox && doc.view().autoResizeBox);
}

TEST_F(DocumentTest, OversamplingSwitchesAutoRedrawOffAndDoesNotDraw) {
  doc.selectEquation(latoocarfian, false);
  host.started.clear();
  doc.setAutoRedrawBox(true);
  // Switching auto redraw on may draw by itself. Clearing again makes the empty list below speak
  // for the oversampling box alone.
  host.started.clear();
  doc.setOversampleBox(true);
  EXPECT_TRUE(doc.view().oversample);
  EXPECT_FALSE(doc.view().autoRedrawBox || doc.view().autoRedrawInForce ||
               doc.view().autoRedrawMenuChecked);
  EXPECT_TRUE(host.started.empty());
  // On a row that counts no hits the box has no effect.
  doc.selectEquation(hopalong, false);
  EXPECT_TRUE(doc.view().oversampleBox);
  // The box stays ticked but greyed, and the effective flag is off. The user's choice thus
  // outlives a visit to a row that cannot use it.
  EXPECT_FALSE(doc.view().oversampleBoxEnabled || doc.view().oversample);
}

TEST_F(DocumentTest, TheMenuPutsAutoRedrawInForceBeyondTheLimitUntilTheNextCheck) {
  doc.setPointsText("2000000");
  EXPECT_FALSE(doc.view().autoRedrawInForce);
  EXPECT_TRUE(doc.view().autoRedrawBox);
  doc.toggleAutoRedrawMenu();
  EXPECT_TRUE(doc.view().autoRedrawInForce);
  // Exactly one draw shows two things: the points beyond the limit started none, and the menu drew
  // at once when it put auto redraw in force.
  EXPECT_EQ(host.started.size(), 1u);
  doc.checkDrawLimit();
  EXPECT_FALSE(doc.view().autoRedrawInForce);
}

TEST_F(DocumentTest, ResizeAndRedrawForcesTheFitOnceOnly) {
  doc.setAutoCenterBox(false);
  // The forced fit travels in the request rather than in the document's switches. The first
  // request has autoResize set, the second does not, and the view still shows it off.
  doc.resizeAndRedraw();
  doc.drawImage();
  ASSERT_EQ(host.started.size(), 2u);
  EXPECT_TRUE(host.started[0].draw.autoResize);
  EXPECT_FALSE(host.started[1].draw.autoResize);
  EXPECT_FALSE(doc.view().autoResize);
}

TEST_F(DocumentTest, ResultsBringBuffersViewPictureAndTheStatusMessage) {
  doc.drawImage();
  pictureResult ok;
  // Starting from the geometry that was asked for leaves the scale as the one value the result
  // changes, so 3.5 in the view must have come from the result.
  ok.outcome.geometry = host.started.back().draw.geometry;
  ok.outcome.geometry.imageScale = 3.5f;
  ok.outcome.buffers.maxValue = 42;
  ok.picture.painted = true;
  // Neither side matches the 400 asked for, so a width of 30 in the view can come only from the
  // painted picture.
  ok.picture.image.resize(30, 20);
  doc.finishDraw(ok);
  EXPECT_FALSE(doc.view().drawRunning);
  EXPECT_EQ(doc.view().geometry.imageScale, 3.5f);
  EXPECT_EQ(doc.view().buffers.maxValue, 42);
  EXPECT_EQ(doc.view().geometry.imageWidth, 30); // the image follows the painted picture
  EXPECT_EQ(doc.view().imageStatus, "Hopalong 30\xc3\x97"
                                    "20");
  EXPECT_EQ(doc.view().statusMessage, "");

  struct {
    FailureKind kind;
    bool userAborted;
    const char *message;
  } cases[] = {{FailureKind::Conversion, false, "Invalid parameter."},
               {FailureKind::Overflow, false, "Overflow."},
               {FailureKind::ZeroDivide, false, "Zero division during iteration."},
               {FailureKind::Abort, true, "Aborted."},
               {FailureKind::Other, false, "Unable to complete iteration."}};
  for (const auto &c : cases) {
    doc.drawImage();
    // The abort is sent while the draw is still running, before its result arrives, which is the
    // order a user's abort takes.
    if (c.userAborted) doc.abortDraw();
    pictureResult failed;
    // The failed result carries the geometry the view already has, so the width of 30 checked
    // below belongs to the last good picture.
    failed.outcome.geometry = doc.view().geometry;
    failed.failure = c.kind;
    doc.finishDraw(failed);
    EXPECT_EQ(doc.view().statusMessage, c.message);
    EXPECT_EQ(doc.view().statusDetailShown(), "");
    EXPECT_EQ(doc.view().geometry.imageWidth, 30) << "no picture: the last one stays";
  }
  // One case in the table is a user abort, so one call must have reached the host; the other
  // failures do not ask it to abort.
  EXPECT_EQ(host.aborts, 1);

  // Too many points: the value goes beside the status, while the status is that draw's.
  doc.drawImage();
  pictureResult tooMany;
  tooMany.outcome.geometry = doc.view().geometry;
  tooMany.failure = FailureKind::Conversion;
  // 1000000000 points times 16 make 16,000,000,000, well past the 4294967295 named in the text.
  // The detail belongs to the status it arrived with, so the next showStatus hides it.
  tooMany.failureText = "points: '1000000000', 16 times over with oversampling, are more than "
                        "4294967295 to count";
  doc.finishDraw(tooMany);
  EXPECT_EQ(doc.view().statusMessage, "Invalid parameter.");
  EXPECT_EQ(doc.view().statusDetailShown(), tooMany.failureText);
  doc.showStatus("Saved as a.png.");
  EXPECT_EQ(doc.view().statusDetailShown(), "");
}

TEST_F(DocumentTest, ASelectionThatDoesNotDrawAbandonsTheRunningDraw) {
  doc.drawImage();
  {
    const int chip = procedureIndexOf("Chip1");
    // The row is copied, changed and handed back through setRow, which works for a row that is not
    // the current one.
    procedureRow row = doc.view().rows[static_cast<std::size_t>(chip)];
    row.points = "5000000"; // beyond the limit
    doc.setRow(chip, row);
  }
  doc.selectEquation(procedureIndexOf("Chip1"), true);
  // The one start is the drawImage above. The selection asked for a draw, but 5,000,000 points are
  // over the limit, so it starts none and cancels the old equation's draw, whose result would no
  // longer fit the frame.
  EXPECT_EQ(host.started.size(), 1u);
  EXPECT_EQ(host.cancels, 1);
  EXPECT_FALSE(doc.view().drawRunning);
}

TEST_F(DocumentTest, LoadingAConfigurationAppliesItInOrderAndSelectsItsEquation) {
  const std::string path = writeFile("spiral.cfg", "[Name]\nprocedureIndex=12\n"
                                                   "[Parameters]\nx=0.5\nscrollPosition=1.21\n"
                                                   "[Display]\npalette=FF0000, 2|0000FF, 3|000000\n"
                                                   "colorCycles=-2.0\nstartPosition=1.5\n"
                                                   "stretch=0.25\npoints=2500\n"
                                                   "oversample=True\nhistogram=False\n"
                                                   "autoResize=False\nautoCenter=True\n"
                                                   "[Size&Position]\nimageWidth=123\n"
                                                   "imageScale=2\nxOffset=3\nyOffset=4\n");
  // This text is not a number, yet it must be kept in the row as typed: leaving a row stores texts
  // and does not convert them.
  doc.setParameterText(1, "left");
  ASSERT_TRUE(doc.loadConfiguration(path, false, "/images"));
  EXPECT_EQ(doc.view().rows[hopalong].params[0], "left"); // the row left keeps what it showed
  EXPECT_EQ(doc.view().currentIndex, latoocarfian);
  EXPECT_EQ(doc.view().parameterTexts[0], "0.5");
  EXPECT_EQ(doc.view().parameterTexts[5], "0.5") << "the file's default text";
  EXPECT_EQ(doc.view().pointsText, "2500");
  EXPECT_EQ(doc.view().rows[latoocarfian].scrollPosition, 1.21f);
  EXPECT_EQ(doc.view().coloring.palette->colorCount, 256);
  EXPECT_EQ(doc.view().coloring.colorCycles, "-2.0");
  // Positions are held in hundredths of the file's figure: 1.5 becomes 150.
  EXPECT_EQ(doc.view().coloring.startPosition, 150);
  EXPECT_EQ(doc.view().coloring.stretch, "0.25");
  EXPECT_TRUE(doc.view().oversample && doc.view().oversampleBox);
  // The limit is not the cause here: 2500 points times 16 are 40,000, far below 1,000,000.
  EXPECT_FALSE(doc.view().autoRedrawBox) << "oversampling switched auto redraw off";
  EXPECT_FALSE(doc.view().coloring.equalize);
  EXPECT_FALSE(doc.view().autoResizeBox);
  EXPECT_TRUE(doc.view().autoCenterBox);
  EXPECT_EQ(doc.view().geometry.imageWidth, 123);
  // The file gives a width but no height; the height follows the width.
  EXPECT_EQ(doc.view().geometry.imageHeight, 123);
  EXPECT_EQ(doc.view().geometry.imageScale, 2);
  // The file name waits as pending text and becomes the status message at the next timer tick.
  EXPECT_EQ(doc.view().pendingStatusText, "spiral.cfg");
  doc.statusTimerTick();
  EXPECT_EQ(doc.view().statusMessage, "spiral.cfg");

  // The window shrinks a loaded image to the room it has, and never grows it.
  ASSERT_TRUE(doc.loadConfiguration(path, false, "/images", 100));
  EXPECT_EQ(doc.view().geometry.imageWidth, 100);
}

TEST_F(DocumentTest, ALoadedFilesNameDoesNotCoverItsFailedDraw) {
  const std::string path = writeFile("steep.cfg", "[Name]\nprocedureIndex=1\n");
  // The result arrives before the timer tick in both rounds. After success the tick shows the
  // waiting file name; after a failure the name must be dropped, or the tick would replace
  // "Overflow." with it.
  for (const bool fails : {false, true}) {
    ASSERT_TRUE(doc.loadConfiguration(path, false, "/images"));
    ASSERT_TRUE(doc.view().drawRunning);
    pictureResult result;
    result.outcome.geometry = host.started.back().draw.geometry;
    if (fails) result.failure = FailureKind::Overflow;
    doc.finishDraw(result);
    doc.statusTimerTick();
    EXPECT_EQ(doc.view().statusMessage, fails ? "Overflow." : "steep.cfg");
    EXPECT_EQ(doc.view().pendingStatusText, "");
  }
}

TEST_F(DocumentTest, AFileThatCannotBeUsedChangesNothingButTheStatus) {
  const std::string palette = doc.view().coloring.palette->paletteText;
  const std::string beyondTheTable =
      "[Name]\nprocedureIndex=" + std::to_string(procedureCount + 1) + "\n";
  // The first text names a row past the table. The second has a palette that is not hexadecimal,
  // followed by a usable x. The x must not arrive either, so a file has to be checked as a whole
  // before any of it is applied.
  for (const std::string &text :
       {beyondTheTable,
        std::string("[Display]\npalette=ZZ0000, 0|000000\n[Parameters]\nx=new\n")}) {
    const std::string path = writeFile("bad.cfg", text);
    EXPECT_FALSE(doc.loadConfiguration(path, false, "/images")) << text;
    EXPECT_EQ(doc.view().statusMessage, unableToReadFile);
    EXPECT_EQ(doc.view().currentIndex, hopalong);
    EXPECT_EQ(doc.view().parameterTexts[0], "0.55");
    EXPECT_EQ(doc.view().coloring.palette->paletteText, palette);
    EXPECT_EQ(doc.view().geometry.imageWidth, 400);
  }
}

TEST_F(DocumentTest, DoNotRotateComesOnlyFromASettingsFile) {
  const std::string path = writeFile("s.cfg", "[Display]\ndoNotRotate=True\n");
  doc.loadConfiguration(path, false, "");
  EXPECT_FALSE(doc.view().options.doNotRotate);
  const std::string ini = writeFile("s.ini", "[Display]\ndoNotRotate=True\n");
  // The second argument marks the file as a settings file. The same text loaded above with false
  // left the option off.
  doc.loadConfiguration(ini, true, "");
  EXPECT_TRUE(doc.view().options.doNotRotate);
}

TEST_F(DocumentTest, SavingAndLoadingGivesTheStateBack) {
  doc.selectEquation(lorenz, false);
  doc.setParameterText(3, "4.5");
  doc.setImageSize(321, 321);
  {
    imageGeometry g = doc.view().geometry;
    // None of these decimals is exact in binary, and the checks below compare with equality. The
    // file must therefore hold enough digits for reading to give back the very same float.
    g.imageScale = 1.21f, g.xOffset = -0.1f, g.yOffset = 1e-7f;
    doc.setView(g);
  }
  {
    pictureColoring c = doc.view().coloring;
    c.startPosition = 150;
    doc.setColoring(c);
  }
  const std::string path = folder.file("round.cfg");
  doc.saveConfiguration(path, "/images");
  EXPECT_EQ(doc.view().statusMessage, "Saved as round.cfg.");
  const configuration saved = readConfigurationFile(path);
  EXPECT_EQ(saved.name, "Lorenz two lobe");
  EXPECT_EQ(saved.procedureName, "twolobe1");
  EXPECT_EQ(saved.startPosition.text, "1.5");

  // A second document with its own host makes sure that the values compared come from the file and
  // not from state left in the first.
  recordingHost otherHost;
  Document other(otherHost);
  other.setStartingRow(hopalong);
  ASSERT_TRUE(other.loadConfiguration(path, false, "/images"));
  EXPECT_EQ(other.view().currentIndex, lorenz);
  EXPECT_EQ(other.view().parameterTexts[2], "4.5");
  EXPECT_EQ(other.view().geometry.imageWidth, 321);
  EXPECT_EQ(other.view().geometry.imageScale, 1.21f);
  EXPECT_EQ(other.view().geometry.xOffset, -0.1f);
  EXPECT_EQ(other.view().geometry.yOffset, 1e-7f);
  EXPECT_EQ(other.view().coloring.startPosition, 150);
}

TEST(DocumentCaptions, StartPositionAndPreviewRange) {
  struct {
    double figure;
    int position;
  } cases[] = {{1.5, 150}, {0, 0},       {6, 600}, {3, 300}, {0.01, 1},    {0.004, 0},
               {0.006, 1}, {5.999, 600}, {7, 600}, {-1, 0},  {1e300, 600}, {-1e300, 0}};
  // The figure is multiplied by 100, rounded and held within 0 to 600: 0.004 gives 0.4 and so 0,
  // 0.006 gives 0.6 and so 1. For 1e300 the range has to be applied before the conversion to int,
  // which is undefined for values that do not fit.
  for (const auto &c : cases) EXPECT_EQ(startPositionFromFigure(c.figure), c.position) << c.figure;
  struct {
    int position;
    const char *caption;
  } captions[] = {{0, "0"}, {300, "3"}, {600, "6"}, {150, "1.5"}, {10, "0.1"}, {595, "6"}};
  // The caption is the position over 100 with at most one decimal and no trailing zero: 595 is
  // 5.95, which shows as 6.
  for (const auto &c : captions) EXPECT_EQ(startPositionCaption(c.position), c.caption);
  struct {
    int position;
    const char *caption;
  } ranges[] = {{0, "1"}, {100, "10"}, {200, "100"}, {300, "1000"}, {30, "2"}};
  // The scale is logarithmic, ten to the power of position / 100. Position 30 gives 1.995, shown
  // as 2.
  for (const auto &c : ranges) EXPECT_EQ(previewRangeCaption(c.position), c.caption);
}

TEST_F(DocumentTest, AnimationTicksMoveTheRowsValueAndDraw) {
  const int rossler = procedureIndexOf("Rossler1");
  struct {
    int row;
    int direction;
    const char *before;
    // The torus moves by 0.0005 a tick, the other two rows by 0.05. The Lorenz value is an angle
    // that wraps at pi: 3.12 + 0.05 = 3.17 is past it, and less 6.283 it becomes -3.11.
    const char *after;
  } texts[] = {{kamTorus, +1, "7.63", "7.6305"}, {kamTorus, -1, "7.63", "7.6295"},
               {kamTorus, +1, "0", "0.0005"},    {lorenz, +1, "0.00", "0.05"},
               {lorenz, +1, "3.12", "-3.11"},    {lorenz, -1, "-3.12", "3.11"},
               {lorenz, -1, "0.00", "-0.05"},    {rossler, +1, "1", "1.05"}};
  for (const auto &c : texts) {
    doc.selectEquation(c.row, false);
    doc.setParameterText(1, c.before);
    host.started.clear();
    doc.animationTick(c.direction);
    EXPECT_EQ(doc.view().parameterTexts[0], c.after) << c.row << " " << c.before;
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0].draw.params[0], c.after);
  }

  // Palette cycling: 12 of 600 a tick, wrapping round; the parameters stay.
  struct {
    // Positions wrap at 600: 594 + 12 = 606 becomes 6, 0 - 12 becomes 588, and 588 + 12 lands on
    // 600, which is stored as 0.
    int direction, before, after;
  } positions[] = {{+1, 0, 12}, {-1, 0, 588}, {+1, 594, 6}, {+1, 588, 0}, {-1, 300, 288}};
  for (const auto &c : positions) {
    doc.selectEquation(hopalong, false);
    {
      pictureColoring colors = doc.view().coloring;
      colors.startPosition = c.before;
      doc.setColoring(colors);
    }
    // A copy, not a reference, so the comparison after the tick is with the texts as they were
    // before it.
    const auto params = doc.view().parameterTexts;
    host.started.clear();
    doc.animationTick(c.direction);
    EXPECT_EQ(doc.view().coloring.startPosition, c.after) << c.before;
    EXPECT_EQ(doc.view().parameterTexts, params);
    ASSERT_EQ(host.started.size(), 1u);
    EXPECT_EQ(host.started[0].coloring.startPosition, c.after);
  }
  // Fifty ticks are one whole cycle.
  {
    pictureColoring c = doc.view().coloring;
    c.startPosition = 123;
    doc.setColoring(c);
  }
  for (int t = 0; t < 50; ++t) doc.advanceAnimation(+1);
  EXPECT_EQ(doc.view().coloring.startPosition, 123);
}

TEST_F(DocumentTest, AnAnimationTickOnATextThatIsNoNumberRaisesAndDrawsNothing) {
  doc.selectEquation(lorenz, false);
  doc.setParameterText(1, "abc");
  host.started.clear();
  EXPECT_THROW(doc.animationTick(+1), ConversionError);
  EXPECT_THROW(doc.advanceAnimation(+1), ConversionError);
  // The conversion fails before anything is written back, so the typed text survives for the user
  // to correct.
  EXPECT_EQ(doc.view().parameterTexts[0], "abc");
  EXPECT_TRUE(host.started.empty());
}

TEST_F(DocumentTest, ADrawThatCannotFitIsRefusedAndThePictureStays) {
  // Oversampled hit counts at 65535 x 65535: about 340 GB of cells, more than any machine.
  doc.selectEquation(latoocarfian, false);
  doc.setOversampleBox(true);
  const int generation = doc.view().pictureGeneration;
  const int width = doc.view().mainImage.width();
  doc.setImageSize(65535, 65535);
  host.started.clear();
  // The refusal comes before the host is called, so no request is recorded, no draw counts as
  // running, and the generation and size of the old picture stay as noted above.
  doc.drawImage();
  EXPECT_TRUE(host.started.empty());
  EXPECT_FALSE(doc.view().drawRunning);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // The number of megabytes between prefix and ending is left unchecked.
  EXPECT_EQ(doc.view().statusMessage.rfind(
                "Not enough memory for a 65535 \xc3\x97 65535 picture (needs ", 0),
            0u)
      << doc.view().statusMessage;
  EXPECT_EQ(doc.view().statusMessage.substr(doc.view().statusMessage.size() - 5), " MB).");
  EXPECT_EQ(doc.view().pictureGeneration, generation);
  EXPECT_EQ(doc.view().mainImage.width(), width);

  // Back within reach, the draw is started again.
  doc.setImageSize(64, 64);
  doc.drawImage();
  EXPECT_EQ(host.started.size(), 1u);
}

namespace {

// Runs each draw at once, as the renderer does.
struct immediateHost : drawHost {
  // Set after construction, since the document needs its host first. It must be set before
  // anything starts a draw.
  Document *doc = nullptr;
  // The result is delivered inside the document's own call to startDraw, so the picture is already
  // there when loadConfiguration or drawImage returns.
  void startDraw(pictureRequest r) override { doc->finishDraw(drawPicture(r, {})); }
  void abortDraw() override {}
  void cancelDraw() override {}
};

} // namespace

TEST(DocumentImages, APngOfThePictureLoadsBackIntoTheSamePicture) {
  const TemporaryFolder folder;
  const std::string cfg = folder.file("tilted.cfg");
  std::ofstream(cfg) << "[Name]\r\nprocedureIndex=" << latoocarfian
                     << "\r\n[Parameters]\r\nx=0.3\r\ny=0.4\r\n"
                        "[Display]\r\npoints=4000\r\nhistogram=False\r\nstartPosition=2.5\r\n"
                        "[Size&Position]\r\nimageWidth=48\r\n";
  immediateHost host;
  Document first(host);
  host.doc = &first;
  ASSERT_TRUE(first.loadConfiguration(cfg, false, "/images"));
  ASSERT_EQ(first.view().mainImage.width(), 48);
  const std::string png = folder.file("tilted.png");
  first.saveImage(png, "/images");
  EXPECT_EQ(first.view().statusMessage, "Saved as tilted.png.");
  EXPECT_EQ(readWholeFile(png), first.pngWithConfiguration("/images"));

  immediateHost otherHost;
  Document second(otherHost);
  otherHost.doc = &second;
  // The PNG carries the configuration text, so loading it sets equation, colouring and size and
  // then draws the picture anew instead of showing the stored pixels.
  ASSERT_TRUE(second.loadConfiguration(png, false, "/images"));
  EXPECT_EQ(second.view().currentIndex, latoocarfian);
  EXPECT_EQ(second.view().coloring.startPosition, 250);
  ASSERT_EQ(second.view().mainImage.width(), 48);
  for (int y = 0; y < 48; ++y)
    ASSERT_EQ(0, std::memcmp(first.view().mainImage.row(y), second.view().mainImage.row(y), 48 * 3))
        << y;
  EXPECT_EQ(second.configurationText("/images"), first.configurationText("/images"));

  // A PNG without the configuration is refused, whatever its name.
  const std::string plain = folder.file("plain.cfg");
  writeImageFile(plain + ".png", first.view().mainImage);
  // The file now has PNG contents under a configuration's name, so the load has to judge it by
  // what is inside.
  std::filesystem::rename(plain + ".png", plain);
  // Another equation is selected first, so the check at the end can tell a refused load from one
  // that applied something.
  second.selectEquation(lorenz, false);
  EXPECT_FALSE(second.loadConfiguration(plain, false, "/images"));
  EXPECT_EQ(second.view().statusMessage, "Unable to read file.");
  EXPECT_EQ(second.view().currentIndex, lorenz);
}

namespace {

// Holds the newest request and runs it only when asked, as the renderer does.
struct deferredHost : drawHost {
  Document *doc = nullptr;
  // One slot: a newer request replaces one that has not run, and a cancel empties it.
  std::optional<pictureRequest> pending;
  void startDraw(pictureRequest r) override { pending = std::move(r); }
  void abortDraw() override {}
  void cancelDraw() override { pending.reset(); }
  void runPending() {
    // In a helper this assertion leaves only the helper, not the calling test, and it needs a void
    // return type.
    ASSERT_TRUE(pending);
    pictureRequest r = std::move(*pending);
    // The slot is emptied before the draw runs, so a request made from within finishDraw would not
    // be thrown away afterwards.
    pending.reset();
    doc->finishDraw(drawPicture(r, {}));
  }
};

std::string exampleWithPoints(const TemporaryFolder &folder, const std::string &name,
                              const std::string &points) {
  // Read in binary to keep the carriage returns, since the replacement below looks for one to find
  // the end of the points value.
  std::ifstream in(std::string(KALEIDRA_EXAMPLES) + "/" + name + ".cfg", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t at = text.find("points=");
  // The example must contain "points=". Without it, or with a file that did not open, the position
  // is npos and replace throws out_of_range instead of testing an unchanged text.
  text.replace(at, text.find('\r', at) - at, "points=" + points);
  // 14 is the length of "imageWidth=400". The smaller picture keeps the many draws of the
  // animation test quick.
  text.replace(text.find("imageWidth=400"), 14, "imageWidth=64");
  const std::string path = folder.file(name + ".cfg");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

} // namespace

TEST(DocumentAnimation, TheTimersPicturesAreTheLoadedPictureAfterSoManyTicks) {
  // The window draws after every tick, each draw starting from the last one's view; a frame
  // of the renderer loads afresh, ticks k times and draws once. Both must agree.
  const TemporaryFolder folder;
  for (const char *name : {"02-hopalong-lace", "06-kam-torus-swirl", "09-lorenz-four-lobe",
                           "12-latoocarfian-ribbons"}) {
    const std::string cfg = exampleWithPoints(folder, name, "3000");
    immediateHost windowHost;
    Document window(windowHost);
    windowHost.doc = &window;
    ASSERT_TRUE(window.loadConfiguration(cfg, false, "/images")) << name;
    for (int k = 1; k <= 4; ++k) {
      window.animationTick(+1);
      // A fresh document for each k, so the frame knows nothing of earlier ticks or earlier draws,
      // while the window's document carries its view from one draw to the next.
      deferredHost frameHost;
      Document frame(frameHost);
      frameHost.doc = &frame;
      ASSERT_TRUE(frame.loadConfiguration(cfg, false, "/images"));
      for (int t = 0; t < k; ++t) frame.advanceAnimation(+1);
      // This request replaces any that the load left waiting, so the frame runs a single draw,
      // made after all k ticks.
      frame.drawImage();
      frameHost.runPending();
      // Equal widths are required before the rows are compared, because memcmp reads as many bytes
      // from the window's row as the frame's row has.
      ASSERT_EQ(frame.view().mainImage.width(), window.view().mainImage.width());
      bool same = true;
      for (int y = 0; y < frame.view().mainImage.height(); ++y)
        same =
            same && std::memcmp(frame.view().mainImage.row(y), window.view().mainImage.row(y),
                                3 * static_cast<std::size_t>(frame.view().mainImage.width())) == 0;
      EXPECT_TRUE(same) << name << " tick " << k;
      // Equal pixels could still hide a drift in the state, so the texts that would be saved are
      // compared too.
      EXPECT_EQ(frame.configurationText(""), window.configurationText("")) << name << " " << k;
    }
  }
}
