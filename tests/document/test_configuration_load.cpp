// Loading a configuration into the program's state without a window: the loaded row, the
// colouring controls, the auto switches, the hit-count boxes, the image size and view, the
// palette, and the inputs the next draw reads.
#include <gtest/gtest.h>

#include "engine/ProcUnit1.h"
#include "palette/palette_model.h"
#include "document/configuration_apply.h"
#include "document/headless_load.h"
#include "render/hit_histogram.h"

using namespace kaleidra;

// The program's state is held in globals, so every test starts from the marker values set here and
// does not depend on what an earlier test left behind. The tests then tell a taken value from an
// untouched one by comparing against these markers.
class ConfigurationLoad : public ::testing::Test {
protected:
  void SetUp() override {
    // The defaults come first so that the values set below are the ones that stand.
    setDefaultParameters(0);
    // What these tests rely on, whatever the table's defaults are.
    for (int k = 1; k <= procedureCount; ++k) {
      procedureTable[k].name = "row " + std::to_string(k);
      // Rows 12 and up count hits; the tests use row 12 as the one that does, and rows 2, 3 and 6
      // as ones that do not.
      procedureTable[k].hitCounts = k >= 12;
      // Row 6 gets the frame with four edits, which the test of the draw inputs relies on.
      procedureTable[k].frameClass = k == 6 ? 2 : k == 2 ? 1 : 3;
      procedureTable[k].points = "1";
      for (int p = 1; p <= 9; ++p) procedureTable[k].param(p) = "old";
    }
    selectProcedure(2);
    paletteText = defaultPaletteText;
    applyPaletteText();
    imageWidth = imageHeight = 400;
    // Three different numbers, so that a mix-up between scale and offsets would show.
    imageScale = 5, xOffset = 6, yOffset = 7;
    autoResize = autoCenter = true;
    oversample = false;
  }
};

// The position is the figure times 100, rounded to the nearest whole number and held within 0 to
// 600: 0.004 gives 0.4 and so 0, 0.006 gives 0.6 and so 1. Figures such as 1e300 would not fit an
// integer, so they must be limited before the conversion. The caption goes the other way with at
// most one decimal, so 595 is 5.95 and reads "6".
TEST_F(ConfigurationLoad, StartPositionFigureBecomesATrackBarPosition) {
  struct {
    double figure;
    int position;
  } cases[] = {{1.5, 150}, {0, 0},       {6, 600}, {3, 300}, {0.01, 1},    {0.004, 0},
               {0.006, 1}, {5.999, 600}, {7, 600}, {-1, 0},  {1e300, 600}, {-1e300, 0}};
  for (const auto &c : cases) EXPECT_EQ(startPositionFromFigure(c.figure), c.position) << c.figure;
  struct {
    int position;
    const char *caption;
  } captions[] = {{0, "0"}, {300, "3"}, {600, "6"}, {150, "1.5"}, {10, "0.1"}, {595, "6"}};
  for (const auto &c : captions) EXPECT_EQ(startPositionCaption(c.position), c.caption);
}

// The mark is -32768 and is itself excluded, so -32767.5 is still taken. One value at or below it
// makes the load leave all three globals alone, so a view is never half replaced.
TEST_F(ConfigurationLoad, ScaleAndCentreAreTakenOnlyWhenAllThreeAreAboveTheMark) {
  struct {
    double scale, x, y;
    bool taken;
  } cases[] = {{-32768, 1, 1, false},
               {1, -32768, 1, false},
               {1, 1, -32768, false},
               {1, 1, -40000, false},
               {-32767.5, -32767.5, -32767.5, true},
               {2, 0, -0.25, true}};
  for (const auto &c : cases) {
    // Set again for each case, because a case that is taken overwrites them.
    imageScale = 5, xOffset = 6, yOffset = 7;
    configuration r = defaultConfiguration();
    r.imageScale = c.scale, r.xOffset = c.x, r.yOffset = c.y;
    EXPECT_EQ(applyViewGeometry(r), c.taken);
    // The configuration holds doubles and the globals floats, so the expected value is narrowed in
    // the same way before the exact comparison.
    EXPECT_EQ(imageScale, c.taken ? static_cast<float>(c.scale) : 5);
    EXPECT_EQ(xOffset, c.taken ? static_cast<float>(c.x) : 6);
    EXPECT_EQ(yOffset, c.taken ? static_cast<float>(c.y) : 7);
  }
}

// When a file asks for resizing without centring, resizing is dropped; centring is not turned on.
// The outcome depends on the file alone, which is why every possible earlier state is tried with
// every request: 12 combinations after the skipped ones.
TEST_F(ConfigurationLoad, AutoResizeImpliesAutoCenterWhateverTheBoxesShowedBefore) {
  for (bool resizeBefore : {false, true})
    for (bool centerBefore : {false, true})
      for (bool resize : {false, true})
        for (bool center : {false, true}) {
          if (resizeBefore && !centerBefore) continue; // the boxes never show this
          headlessControls controls;
          // The box and its global are set together, as they would be if a handler had run.
          controls.autoResizeBox = autoResize = resizeBefore;
          controls.autoCenterBox = autoCenter = centerBefore;
          configuration r = defaultConfiguration();
          r.autoResize = resize;
          r.autoCenter = center;
          loadConfigurationHeadless(r, false, controls);
          SCOPED_TRACE(testing::Message() << resizeBefore << centerBefore << resize << center);
          EXPECT_EQ(controls.autoResizeBox, resize && center);
          EXPECT_EQ(controls.autoCenterBox, center);
          EXPECT_EQ(autoResize, resize && center);
          EXPECT_EQ(autoCenter, center);
        }
}

// Here the box touched last wins and the other follows: clearing centring also clears resizing,
// and setting resizing also sets centring. Loading a file settles the same conflict differently,
// in favour of the centring switch.
TEST_F(ConfigurationLoad, TheBoxHandlersKeepTheTwoSwitchesInStep) {
  headlessControls controls;
  setAutoCenterBox(controls, false);
  EXPECT_FALSE(controls.autoResizeBox || autoResize || autoCenter);
  setAutoResizeBox(controls, true);
  EXPECT_TRUE(controls.autoCenterBox && autoResize && autoCenter);
}

TEST_F(ConfigurationLoad, OnlyTheLoadedRowChanges) {
  configuration r = defaultConfiguration();
  r.procedureIndex = 6;
  r.x = "7.63", r.y = "5.00", r.a = "0.020", r.b = "1.5", r.c = "";
  r.points = "250";
  r.scrollPosition.value = 1.21;
  headlessControls controls;
  loadConfigurationHeadless(r, false, controls);
  const procedureID &row = procedureTable[6];
  EXPECT_EQ(row.x, "7.63");
  EXPECT_EQ(row.a, "0.020");
  EXPECT_EQ(row.c, "");
  EXPECT_EQ(row.d, "0.5"); // the file's (default) text, even where the frame has no edit
  EXPECT_EQ(row.points, "250");
  // The file's figure is a double and the row keeps a float, hence the 1.21f.
  EXPECT_EQ(row.scrollPosition, 1.21f);
  // A sample of other rows, including both neighbours of row 6, must still hold the markers from
  // SetUp.
  for (int k : {1, 2, 5, 7, 18}) {
    EXPECT_EQ(procedureTable[k].x, "old") << k;
    EXPECT_EQ(procedureTable[k].points, "1") << k;
  }
  EXPECT_EQ(currentIndex, 6);
  EXPECT_EQ(currentName, "row 6");
  EXPECT_EQ(controls.points, "250");
}

TEST_F(ConfigurationLoad, ColourControlsImageSizeAndViewAreTaken) {
  configuration r = defaultConfiguration();
  r.colorCycles = "-2.0";
  // The start position carries both its text and its figure; the control gets the figure times
  // 100, here 150.
  r.startPosition = {"1.5", 1.5};
  r.stretch = "0.25";
  // The file has only a width; the image is square, so the height must follow it.
  r.imageWidth = 123;
  r.imageScale = 2, r.xOffset = 3, r.yOffset = 4;
  headlessControls controls;
  loadConfigurationHeadless(r, false, controls);
  EXPECT_EQ(controls.colorCycles, "-2.0");
  EXPECT_EQ(controls.startPosition, 150);
  EXPECT_EQ(controls.stretch, "0.25");
  EXPECT_EQ(imageWidth, 123);
  EXPECT_EQ(imageHeight, 123);
  EXPECT_EQ(imageScale, 2);
  EXPECT_EQ(xOffset, 3);
  EXPECT_EQ(yOffset, 4);
}

TEST_F(ConfigurationLoad, HitCountBoxesAreReadOnlyForRowsThatCountHits) {
  configuration r = defaultConfiguration();
  r.oversample = true;
  r.histogram = false;
  headlessControls controls;
  loadConfigurationHeadless(r, false, controls); // Hopalong: both ignored
  EXPECT_FALSE(controls.oversampleEnabled || controls.oversampleBox || oversample);
  EXPECT_TRUE(controls.histogramBox);

  // Only the row changes; the same two settings that were ignored before are now read.
  r.procedureIndex = 12;
  loadConfigurationHeadless(r, false, controls);
  EXPECT_TRUE(controls.oversampleEnabled && controls.oversampleBox && oversample);
  EXPECT_TRUE(controls.histogramEnabled);
  EXPECT_FALSE(controls.histogramBox);

  // Back to a row without hit counts: the boxes keep their state but oversampling is off.
  r.procedureIndex = 3;
  // The file's false is not read for this row, so the box still shows the true left by row 12. The
  // global that drawing uses must be off all the same.
  r.oversample = false;
  loadConfigurationHeadless(r, false, controls);
  EXPECT_TRUE(controls.oversampleBox);
  EXPECT_FALSE(controls.oversampleEnabled || oversample);
}

// The second argument of the load says whether the configuration is a settings file. The load with
// false comes first, since the flag would otherwise already be set when it is checked.
TEST_F(ConfigurationLoad, DoNotRotateComesOnlyFromASettingsFile) {
  configuration r = defaultConfiguration();
  r.doNotRotate = true;
  headlessControls controls;
  loadConfigurationHeadless(r, false, controls);
  EXPECT_FALSE(controls.doNotRotate);
  loadConfigurationHeadless(r, true, controls);
  EXPECT_TRUE(controls.doNotRotate);
}

// The palette has to be checked before anything else is stored: a load that throws halfway would
// leave a new row, view or size beside the old palette.
TEST_F(ConfigurationLoad, RefusedPaletteChangesNothing) {
  std::string before = paletteText;
  std::int32_t count = colorCount;
  // One set of controls serves all the palettes, so a change left by one refused load would also
  // show in the next.
  headlessControls controls;
  for (const char *palette : {"ZZ0000, 0|000000", "FF0000, x|000000", "", "000000"}) {
    configuration r = defaultConfiguration();
    r.procedureIndex = 12;
    r.palette = palette;
    // This and the settings below all differ from the current state, so that any part of the load
    // carried out before the refusal is noticed.
    r.x = "new";
    r.colorCycles = "3";
    r.autoCenter = false;
    r.imageWidth = 99;
    r.imageScale = r.xOffset = r.yOffset = 1;
    EXPECT_ANY_THROW(loadConfigurationHeadless(r, false, controls)) << palette;
    EXPECT_EQ(paletteText, before);
    EXPECT_EQ(colorCount, count);
    EXPECT_EQ(procedureTable[12].x, "old");
    EXPECT_EQ(currentIndex, 2);
    EXPECT_EQ(controls.colorCycles, "1.0");
    EXPECT_TRUE(controls.autoCenterBox && autoCenter);
    EXPECT_EQ(imageWidth, 400);
    EXPECT_EQ(imageScale, 5);
  }
}

TEST_F(ConfigurationLoad, PaletteOfTheFileBecomesTheAppliedPalette) {
  configuration r = defaultConfiguration();
  r.palette = "FF0000, 2|0000FF, 3|000000";
  headlessControls controls;
  loadConfigurationHeadless(r, false, controls);
  EXPECT_EQ(paletteText, r.palette);
  // The steps in the text are only 2 and 3, yet the applied palette has 256 colours: the count
  // does not follow from their sum.
  EXPECT_EQ(colorCount, 256);
}

TEST_F(ConfigurationLoad, DrawInputsCarryOnlyTheTextsOfTheFramesEdits) {
  configuration r = defaultConfiguration();
  r.procedureIndex = 6; // TFrame2: four edits
  // The four edits are x, y, a and b. The values given to c and g reach the table's row but must
  // not reach the draw, where a frame without those edits has blank texts.
  r.x = "7.63", r.y = "5.00", r.a = "0.020", r.b = "1.5", r.c = "9", r.g = "9";
  r.points = "100";
  r.colorCycles = "2";
  r.startPosition.value = 3;
  r.stretch = "1";
  headlessControls controls;
  // Set by hand, because a load that is not from a settings file leaves this flag as it is.
  controls.doNotRotate = true;
  loadConfigurationHeadless(r, false, controls);
  // Must follow the load, as it gathers the inputs from the current row and the controls.
  fillDrawInputs(controls);
  const char *expected[] = {"7.63", "5.00", "0.020", "1.5", "", "", "", "", ""};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(currentInputs.params[k], expected[k]) << k;
  EXPECT_EQ(currentInputs.points, "100");
  EXPECT_EQ(currentInputs.colorCycles, "2");
  EXPECT_EQ(currentInputs.startPosition, 300);
  EXPECT_EQ(currentInputs.stretch, "1");
  EXPECT_TRUE(currentInputs.doNotRotate);
  EXPECT_TRUE(histogramEqualization);
  controls.histogramBox = false;
  // Filling again carries the changed box over to the global switch.
  fillDrawInputs(controls);
  EXPECT_FALSE(histogramEqualization);
}

// The configuration goes straight from the capture to the load without being written as text, so
// the floats widened to double come back exactly and can be compared with EXPECT_EQ, even 1e-7f.
TEST_F(ConfigurationLoad, SavingAndLoadingTheStateGivesItBack) {
  procedureTable[2].x = "0.55";
  imageWidth = imageHeight = 321;
  imageScale = 1.21f, xOffset = -0.1f, yOffset = 1e-7f;
  configuration saved = defaultConfiguration();
  captureProgramState(saved);
  // The name comes from the table's row, which SetUp renamed, while the procedure name is a
  // separate text that the renaming does not touch.
  EXPECT_EQ(saved.name, "row 2");
  EXPECT_EQ(saved.procedureName, "Hopalong1");
  EXPECT_EQ(saved.procedureIndex, 2);
  EXPECT_EQ(saved.palette, paletteText);
  EXPECT_EQ(saved.imageWidth, 321);

  // The globals are overwritten first, so that values merely left in place cannot pass for
  // restored ones.
  imageWidth = imageHeight = 400;
  imageScale = xOffset = yOffset = 0;
  headlessControls controls;
  loadConfigurationHeadless(saved, false, controls);
  EXPECT_EQ(imageWidth, 321);
  EXPECT_EQ(imageScale, 1.21f);
  EXPECT_EQ(xOffset, -0.1f);
  EXPECT_EQ(yOffset, 1e-7f);
}
