// The settings file through the document: what start-up takes from it, what closing
// writes, and the recent configurations it keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/settings.h"
#include "files/configuration_file.h"
#include "temporary_folder.h"

using namespace kaleidra;

namespace {

// Counts the draws but never finishes one, so a test can show that reading the settings starts
// none.
struct quietHost : drawHost {
  int started = 0;
  void startDraw(pictureRequest) override { ++started; }
  void abortDraw() override {}
  void cancelDraw() override {}
};

const int hopalong = procedureIndexOf("Hopalong1"), latoocarfian = procedureIndexOf("original1");

class SettingsTest : public ::testing::Test {
protected:
  quietHost host;
  Document doc{host};
  TemporaryFolder folder;

  std::string pathOf(const std::string &name) const { return folder.file(name); }
  // The unnamed stream is closed at the end of its statement, so the file is complete when its
  // path is returned. Binary mode keeps the line endings as given.
  std::string write(const std::string &name, const std::string &text) const {
    std::ofstream(pathOf(name), std::ios::binary) << text;
    return pathOf(name);
  }
  static std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

} // namespace

// The values are chosen to stand out, so a key that is lost or swapped with another shows up. A
// second document with its own host reads the file, which makes the file the only way for a value
// to get across.
TEST_F(SettingsTest, EveryKeyComesBackAtTheNextStart) {
  doc.setStartingRow(hopalong);
  doc.selectEquation(latoocarfian, false);
  doc.setParameterText(3, "-1.25");
  doc.setAutoCenterBox(false);
  doc.setHistogramBox(false);
  doc.setAutoRedrawBox(false);
  doc.setAutoDrawLimitText("5000");
  doc.setDoNotRotate(true);
  doc.setOption(&configuration::noPaletteDialogs, true);
  doc.setDrawThreads(3);
  // Without this, closing would write at most the saveSettings key and nothing else would come
  // back.
  doc.setOption(&configuration::saveSettings, true);
  {
    pictureColoring c = doc.view().coloring;
    c.colorCycles = "2.5";
    doc.setColoring(c);
  }
  {
    pictureColoring c = doc.view().coloring;
    c.startPosition = 150;
    doc.setColoring(c);
  }
  doc.setImageSize(321, 321);
  windowSettings window;
  window.left = 12;
  window.top = 34;
  window.width = 900;
  window.height = 700;
  window.maximized = true;
  window.normalLeft = 20;
  window.normalTop = 30;
  window.normalRight = 820;
  window.normalBottom = 630;
  window.saveFolder = "/pictures/here";
  window.tabSheet = "TabSheet3";
  window.recentFiles = {"/a/one.cfg", "/b/two.cfg"};
  const std::string path = pathOf("Kaleidra.ini");
  writeSettingsAtClose(doc, window, path, "/default");

  quietHost otherHost;
  Document next{otherHost};
  next.setStartingRow(hopalong);
  const std::optional<windowSettings> back = readSettingsAtStart(next, path, "/default");
  ASSERT_TRUE(back);
  // The row is current but not selected: the first activation builds its frame.
  EXPECT_EQ(next.view().currentIndex, latoocarfian);
  EXPECT_EQ(next.view().frameGeneration, 0);
  EXPECT_EQ(otherHost.started, 0);
  // Read from the row and not from the shown texts, because the frame that would show them is not
  // built yet.
  EXPECT_EQ(next.view().rows[latoocarfian].param(3), "-1.25");
  EXPECT_FALSE(next.view().autoCenterBox);
  EXPECT_FALSE(next.view().coloring.equalize);
  EXPECT_FALSE(next.view().autoRedrawBox);
  EXPECT_FALSE(next.view().autoRedrawInForce);
  EXPECT_EQ(next.view().autoDrawLimitText, "5000");
  EXPECT_TRUE(next.view().options.doNotRotate);
  EXPECT_TRUE(next.view().options.noPaletteDialogs);
  EXPECT_EQ(next.view().drawThreads, 3);
  EXPECT_TRUE(next.view().options.saveSettings);
  EXPECT_EQ(next.view().coloring.colorCycles, "2.5");
  EXPECT_EQ(next.view().coloring.startPosition, 150);
  EXPECT_EQ(next.view().geometry.imageWidth, 321);
  EXPECT_EQ(back->left, 12);
  EXPECT_EQ(back->top, 34);
  EXPECT_EQ(back->width, 900);
  EXPECT_EQ(back->height, 700);
  EXPECT_TRUE(back->maximized);
  // This holds only because maximized was saved as well. The normal rectangle is dropped for a
  // window that is not maximized.
  EXPECT_TRUE(back->hasNormalRect());
  EXPECT_EQ(back->normalRight, 820);
  EXPECT_EQ(back->normalBottom, 630);
  EXPECT_EQ(back->saveFolder, "/pictures/here");
  EXPECT_EQ(back->tabSheet, "TabSheet3");
  EXPECT_EQ(back->recentFiles, window.recentFiles);
  // A start from a settings file says nothing in the status bar.
  EXPECT_EQ(next.view().statusMessage, "");
  EXPECT_EQ(next.view().pendingStatusText, "");
}

// With the option off, a missing file is not created. An existing one has only the saveSettings
// value changed, so the old bounds and limit stay byte for byte, line endings included.
TEST_F(SettingsTest, ClosingWithoutSaveSettingsWritesThatKeyAloneOrNothing) {
  const std::string path = pathOf("Kaleidra.ini");
  doc.setOption(&configuration::saveSettings, false);
  writeSettingsAtClose(doc, {}, path, "");
  EXPECT_FALSE(std::filesystem::exists(path)) << "the first run without the box writes nothing";

  const std::string before = "[Form]\r\nleft=5\r\nsaveSettings=True\r\n[Display]\r\n"
                             "autoDrawLimit=77\r\n";
  write("Kaleidra.ini", before);
  writeSettingsAtClose(doc, {}, path, "");
  EXPECT_EQ(read(path), "[Form]\r\nleft=5\r\nsaveSettings=False\r\n[Display]\r\n"
                        "autoDrawLimit=77\r\n");
}

// Bounds are kept as signed 16-bit numbers: 65536 + 40 becomes 40, and 32768 becomes -32768, the
// mark for a bound that is not set. The normal rectangle is ignored until maximized is true, even
// though its values are present.
TEST_F(SettingsTest, TheWindowPartWrapsBoundsAndTakesNormalRectOnlyWhenMaximized) {
  configuration rec = defaultConfiguration();
  rec.left = 65536 + 40; // wraps to 40
  rec.top = 32768;       // wraps to -32768: unset
  rec.width = 800;
  rec.height = -32768;
  rec.normalLeft = rec.normalTop = rec.normalRight = rec.normalBottom = 100;
  windowSettings w = windowPartOf(rec);
  EXPECT_EQ(w.left, 40);
  EXPECT_EQ(w.top, unsetBound);
  EXPECT_EQ(w.height, unsetBound);
  EXPECT_FALSE(w.hasNormalRect());
  rec.maximized = true;
  w = windowPartOf(rec);
  EXPECT_TRUE(w.hasNormalRect());
}

// A missing file is an ordinary first start and gives no message. A file that exists but cannot be
// used puts the starting row back and reports it. Both return an empty result.
TEST_F(SettingsTest, StartUpWithoutAFileOrWithABadOneKeepsHopalong) {
  doc.setStartingRow(hopalong);
  EXPECT_FALSE(readSettingsAtStart(doc, pathOf("none.ini"), ""));
  EXPECT_EQ(doc.view().statusMessage, "");

  struct {
    const char *text;
  } bad[] = {{"[Name]\nprocedureIndex=12\n[Form]\ntabSheet=Hopalong1\n"},
             {"[Name]\nprocedureIndex=40\n"},
             {"[Display]\nautoDrawLimit=many\n"}};
  for (const auto &c : bad) {
    // Starting from another row makes the return to Hopalong visible, and clearing the status
    // below keeps the message of the previous round from passing for this one.
    doc.setStartingRow(procedureIndexOf("twolobe1"));
    doc.showStatus("");
    EXPECT_FALSE(readSettingsAtStart(doc, write("bad.ini", c.text), "")) << c.text;
    EXPECT_EQ(doc.view().currentIndex, hopalong) << c.text;
    EXPECT_EQ(doc.view().statusMessage, unableToReadFile) << c.text;
  }
}

// For this row the figure held against the draw limit is the points divided by the step a: 100 /
// 0.00005 = 2000000. A step taken from the row that was current before would give a wrong figure.
TEST_F(SettingsTest, AKamTorusStartsFromItsRowsStep) {
  doc.setStartingRow(hopalong);
  // The frame is not built yet: the draw limit reads the loaded row's step.
  const std::string path =
      write("k.ini", "[Name]\nprocedureIndex=6\n[Parameters]\nx=7.63\ny=5\na=0.00005\n"
                     "b=1.5\n[Display]\npoints=100\n");
  ASSERT_TRUE(readSettingsAtStart(doc, path, ""));
  EXPECT_EQ(doc.view().currentIndex, 6);
  EXPECT_FALSE(doc.view().withinDrawLimit); // 100 points over a step of 0.00005 count as 2000000
}

// The box's tick, whether it can be used, and whether auto redraw acts are three separate states.
// A limit of 0 changes the last two but keeps the user's tick.
TEST_F(SettingsTest, AZeroDrawLimitKeepsAutoRedrawOutOfForceWithTheBoxCheckedButDisabled) {
  doc.setStartingRow(hopalong);
  ASSERT_TRUE(readSettingsAtStart(doc, write("s.ini", "[Display]\nautoDrawLimit=0\n"), ""));
  EXPECT_TRUE(doc.view().autoRedrawBox);
  EXPECT_FALSE(doc.view().autoRedrawBoxEnabled);
  EXPECT_FALSE(doc.view().autoRedrawInForce);
}

TEST_F(SettingsTest, TheRecentListKeepsTheNewestTenOnce) {
  std::vector<std::string> recent;
  // Twelve names go in and each goes to the front, so the two oldest, f0 and f1, fall off the end.
  // Noting f5 again moves it forward without making the list longer.
  for (int i = 0; i < 12; ++i) noteRecentFile(recent, "/f" + std::to_string(i) + ".cfg");
  ASSERT_EQ(recent.size(), recentFileLimit);
  EXPECT_EQ(recent.front(), "/f11.cfg");
  EXPECT_EQ(recent.back(), "/f2.cfg");
  noteRecentFile(recent, "/f5.cfg");
  EXPECT_EQ(recent.size(), recentFileLimit);
  EXPECT_EQ(recent.front(), "/f5.cfg");
  EXPECT_EQ(std::count(recent.begin(), recent.end(), "/f5.cfg"), 1);

  // A list that shrank leaves no old names in the file.
  doc.setOption(&configuration::saveSettings, true);
  windowSettings w;
  w.recentFiles = recent;
  const std::string path = pathOf("Kaleidra.ini");
  writeSettingsFile(doc, w, path, "");
  w.recentFiles = {"/only.cfg"};
  // Written over the file that still holds ten names. Each entry past the end of the new list has
  // to be removed, or the old names would return at the next start.
  writeSettingsFile(doc, w, path, "");
  EXPECT_EQ(readRecentFiles(path), std::vector<std::string>{"/only.cfg"});
}
