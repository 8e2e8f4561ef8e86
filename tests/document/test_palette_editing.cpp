// The palette editor's model: the grid, sort, generate, numbering, single colours, default,
// load and save round trips (".map" and ".cfg") and apply.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/palette_editing.h"
#include "numbers/errors.h"
#include "temporary_folder.h"

using namespace kaleidra;

namespace {

// Each test starts from a fresh editor showing the default palette: seven rows, 1536 colors and
// nothing unsaved. Tests that refuse or undo something compare against exactly that state.
class PaletteEditingTest : public ::testing::Test {
protected:
  PaletteEditing editor;
  TemporaryFolder folder;
  void SetUp() override { editor.show(defaultPalette()); }

  std::string path(const std::string &name) { return folder.file(name); }
  std::string readWhole(const std::string &p) {
    // Binary mode keeps line endings as written, so a test can check for "\r\n" on every platform.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

} // namespace

// Neighbouring rows one unit apart span 256 table entries. The seven rows run from position 0 to
// 6, which gives 6 * 256 = 1536 colors.
TEST_F(PaletteEditingTest, ShowingStartsFromTheAppliedPalette) {
  EXPECT_EQ(editor.grid.size(), 7u);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(editor.grid[1], (paletteGridRow{"FFFF00", "1"}));
  EXPECT_EQ(editor.colorCountCaption(), "1536 colors");
  EXPECT_EQ(editor.paletteName, "current palette");
  EXPECT_FALSE(editor.unsaved());
}

// Rows are addressed from 1 in the setters but from 0 in grid. Moving red from 0 to 7 leaves the
// former second row in front at position 1. The span is still six units, hence still 1536 entries.
TEST_F(PaletteEditingTest, GenerateSortsTheGridAndExpandsIt) {
  editor.setPositionText(1, "7"); // red moves to the end
  // The text stays in the grid as typed. Only the row made from it becomes black, which is why the
  // grid shows "12" while red is 0.
  editor.setColorText(2, "12");   // not six digits: black
  editor.generate();
  EXPECT_EQ(editor.grid.front(), (paletteGridRow{"12", "1"}));
  EXPECT_EQ(editor.grid.back(), (paletteGridRow{"FF0000", "7"}));
  EXPECT_EQ(editor.editRows.front().red, 0);
  EXPECT_EQ(editor.editColorTable.size(), 1536u);
  EXPECT_TRUE(editor.unsaved());
}

// An empty position cannot be read as a number, so generate raises. It must convert every row
// before it replaces anything, or the user would be left with a half-sorted grid and a table that
// does not match.
TEST_F(PaletteEditingTest, AFailingGenerateLeavesGridRowsAndTable) {
  editor.setPositionText(3, "");
  const auto grid = editor.grid;
  const auto table = editor.editColorTable;
  EXPECT_THROW(editor.generate(), std::exception);
  EXPECT_EQ(editor.grid, grid);
  EXPECT_EQ(editor.editColorTable.size(), table.size());
  EXPECT_EQ(editor.paletteName, "current palette");
}

// Numbering follows the order of the rows and ignores their old positions: 0, 0.5 and 4 become 0,
// 1 and 2. The table then has 2 * 256 = 512 entries.
TEST_F(PaletteEditingTest, AutoNumberSpacesRowsOneUnitApart) {
  editor.grid = {{"FF0000", "0"}, {"00FF00", "0.5"}, {"0000FF", "4"}};
  editor.autoNumber();
  EXPECT_EQ(editor.grid[0].positionText, "0");
  EXPECT_EQ(editor.grid[1].positionText, "1");
  EXPECT_EQ(editor.grid[2].positionText, "2");
  EXPECT_EQ(editor.colorCountCaption(), "512 colors");
}

// Row i is placed at i / 256, one table entry after the row before, and written with at most four
// decimals: 3 / 256 = 0.01171875 becomes 0.0117. Trailing zeros are dropped.
TEST_F(PaletteEditingTest, SingleColorsGiveEachRowOneEntry) {
  editor.singleColors();
  const char *expected[] = {"0", "0.0039", "0.0078", "0.0117", "0.0156", "0.0195", "0.0234"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(editor.grid[i].positionText, expected[i]);
  EXPECT_EQ(editor.colorCountCaption(), "7 colors");
  EXPECT_TRUE(editor.expandedAsSingleColors);
  // The text FFFF00 is stored as 0x00FFFF, because rgb holds red in the lowest byte and blue in
  // the highest.
  EXPECT_EQ(editor.editColorTable[1].rgb, 0x00FFFFu);
  // Row 128 sits at 0.5.
  editor.grid.assign(129, {"FFFFFF", "0"});
  editor.singleColors();
  EXPECT_EQ(editor.grid[128].positionText, "0.5");
}

// Sorting rearranges only the grid. The table and the palette name wait for generate.
TEST_F(PaletteEditingTest, TheHeaderSortsTheGridWithoutTouchingTheTable) {
  editor.grid = {{"0000FF", "2"}, {"FF0000", "0"}, {"00FF00", "1"}};
  const std::size_t entries = editor.editColorTable.size();
  editor.sortGrid();
  EXPECT_EQ(editor.grid[0].colorText, "FF0000");
  EXPECT_EQ(editor.grid[2].colorText, "0000FF");
  EXPECT_EQ(editor.editColorTable.size(), entries);
  EXPECT_EQ(editor.paletteName, "current palette");
}

// Row numbers count from 1, so inserting below row 2 copies grid[1] into grid[2]. Deleting the
// only remaining row is ignored, so the grid does not become empty this way.
TEST_F(PaletteEditingTest, InsertCopiesARowBelowAndDeleteKeepsTheLastRow) {
  editor.insertRowBelow(2);
  ASSERT_EQ(editor.grid.size(), 8u);
  EXPECT_EQ(editor.grid[2], editor.grid[1]);
  editor.deleteRow(1);
  EXPECT_EQ(editor.grid.size(), 7u);
  EXPECT_EQ(editor.grid[0].colorText, "FFFF00");
  editor.grid.resize(1);
  editor.deleteRow(1);
  EXPECT_EQ(editor.grid.size(), 1u);
}

// Column 2 takes hex digits in either case, up to six. A true last argument lifts that limit, and
// backspace passes even when the field is full. Column 3 takes the decimal point but neither a
// minus sign nor Return.
TEST_F(PaletteEditingTest, KeysAreFilteredByColumn) {
  EXPECT_FALSE(PaletteEditing::acceptsKey(1, 'A', "", false));
  EXPECT_TRUE(PaletteEditing::acceptsKey(2, 'a', "FF00", false));
  EXPECT_FALSE(PaletteEditing::acceptsKey(2, 'A', "FF0000", false));
  EXPECT_TRUE(PaletteEditing::acceptsKey(2, 'A', "FF0000", true));
  EXPECT_TRUE(PaletteEditing::acceptsKey(2, '\b', "FF0000", false));
  EXPECT_FALSE(PaletteEditing::acceptsKey(2, 'G', "", false));
  EXPECT_TRUE(PaletteEditing::acceptsKey(3, '.', "1", false));
  EXPECT_FALSE(PaletteEditing::acceptsKey(3, '-', "1", false));
  EXPECT_FALSE(PaletteEditing::acceptsKey(3, '\r', "1", false));
}

TEST_F(PaletteEditingTest, SaveAndLoadRoundTripAMapFile) {
  editor.grid = {{"102030", "0"}, {"405060", "1.5"}};
  editor.editBackground = colorFromRgb(0x0A0B0C);
  editor.generate();
  const std::string file = path("round.map");
  editor.save(file);
  EXPECT_EQ(editor.paletteName, "round");
  // The background comes last and has no line ending. It was set as 0x0A0B0C, whose lowest byte is
  // red, so its text reads 0C0B0A. The positions span 1.5 units, which gives the 384 colors after
  // loading.
  EXPECT_EQ(readWhole(file), "102030, 0\r\n405060, 1.5\r\n0C0B0A");
  PaletteEditing other;
  other.show(defaultPalette());
  other.load(file);
  EXPECT_EQ(other.grid, editor.grid);
  EXPECT_EQ(other.editBackground.rgb, 0x0A0B0Cu);
  EXPECT_EQ(other.colorCountCaption(), "384 colors");
  EXPECT_EQ(other.paletteName, "round");
}

// In a configuration file the rows are separated by bars and the last piece is the background, so
// three pieces give two rows. A file without the key is not an error.
TEST_F(PaletteEditingTest, LoadTakesThePaletteOfAConfigurationFile) {
  const std::string file = path("picture.cfg");
  std::ofstream(file) << "[Display]\npalette=FF0000, 0|0000FF, 2|00FF00\n";
  editor.load(file);
  EXPECT_EQ(editor.grid.size(), 2u);
  EXPECT_EQ(editor.editBackground.rgb, 0x00FF00u);
  EXPECT_EQ(editor.colorCountCaption(), "512 colors");
  EXPECT_EQ(editor.paletteName, "picture");
  // Without the key, the default palette.
  const std::string bare = path("bare.cfg");
  std::ofstream(bare) << "[Display]\n";
  editor.load(bare);
  EXPECT_EQ(editor.grid.size(), 7u);
}

// The ending is matched by case: this ".MAP" file has a well-formed row and background and is
// still refused. The second file has a background but no rows. Neither attempt may disturb what
// the editor shows.
TEST_F(PaletteEditingTest, OtherFilesAreRefusedAndChangeNothing) {
  const std::string upper = path("x.MAP");
  std::ofstream(upper) << "FF0000, 0\n000000";
  EXPECT_THROW(editor.load(upper), FileError);
  const std::string empty = path("empty.map");
  std::ofstream(empty) << "000000";
  EXPECT_THROW(editor.load(empty), std::exception);
  EXPECT_EQ(editor.grid.size(), 7u);
  EXPECT_EQ(editor.paletteName, "current palette");
}

// applied takes the rows of the last generate, so typing in the grid afterwards has no effect
// until it is generated again. The text carries the background as its last piece.
TEST_F(PaletteEditingTest, ApplyHandsOverTheWorkingPaletteNotTheGrid) {
  editor.grid = {{"000000", "0"}, {"FFFFFF", "1"}};
  editor.generate();
  editor.setColorText(1, "FF0000"); // typed after generate: not applied
  const appliedPalette applied = editor.applied();
  EXPECT_EQ(applied.paletteText, "000000, 0|FFFFFF, 1|000000");
  EXPECT_EQ(applied.colorCount, 256);
  // What a configuration file carries expands to exactly the same table.
  const appliedPalette reread = applyPaletteText(applied.paletteText);
  ASSERT_EQ(reread.colorTable.size(), applied.colorTable.size());
  for (std::size_t i = 0; i < reread.colorTable.size(); ++i)
    EXPECT_EQ(reread.colorTable[i].rgb, applied.colorTable[i].rgb);
}

// Restoring counts as an edit: unsaved turns true, although the rows are the same as those the
// fixture showed at the start.
TEST_F(PaletteEditingTest, DefaultRestoresTheSevenRows) {
  editor.grid = {{"000000", "0"}};
  editor.restoreDefault();
  EXPECT_EQ(editor.grid.size(), 7u);
  EXPECT_EQ(editor.colorCountCaption(), "1536 colors");
  EXPECT_TRUE(editor.unsaved());
}
