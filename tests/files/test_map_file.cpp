// Reading and writing ".map" palette files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "numbers/errors.h"
#include "palette/palette_model.h"
#include "files/safe_file.h"

namespace kaleidra {
namespace {

class MapFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaleidra-map-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    parsePaletteText(defaultPaletteText);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string write(const std::string &name, const std::string &bytes) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir;
};

TEST_F(MapFile, WritesTheDefaultPaletteExactly) {
  std::string path = (dir / "default.map").string();
  writeMapFile(path);
  EXPECT_EQ(readWholeFile(path), "FF0000, 0\r\nFFFF00, 1\r\n00FF00, 2\r\n00FFFF, 3\r\n"
                                 "0000FF, 4\r\nFF00FF, 5\r\nFF0000, 6\r\n000000");
  editRows.clear();
  readMapFile(path);
  EXPECT_EQ(formatPaletteText(editRows, editBackground), defaultPaletteText);
}

TEST_F(MapFile, BackgroundLineMayStandAnywhere) {
  const char *files[] = {
      "102030\r\n00FF00, 1\r\nFF0000, 0\r\n",
      "00FF00 , 1\nFF0000,0\n102030",
      "00FF00, 1\r102030\rFF0000,  0",
  };
  for (const char *bytes : files) {
    readMapFile(write("a.map", bytes));
    ASSERT_EQ(editRows.size(), 2u) << bytes;
    EXPECT_EQ(editRows[0].colorText, "FF0000") << bytes;
    EXPECT_EQ(editRows[0].positionText, "0") << bytes;
    EXPECT_EQ(editRows[0].number, 2) << bytes;
    EXPECT_EQ(editRows[1].number, 1) << bytes;
    EXPECT_EQ(editBackground.rgb, 0x302010u) << bytes;
  }
}

TEST_F(MapFile, EmptyLineIsABlackBackgroundButAFinalBreakIsNot) {
  readMapFile(write("a.map", "FF0000, 0\r\n102030\r\n\r\n00FF00, 1\r\n"));
  EXPECT_EQ(editBackground.rgb, 0u);
  readMapFile(write("b.map", "FF0000, 0\r\n102030\r\n"));
  EXPECT_EQ(editBackground.rgb, 0x302010u);
  // several background lines: the last wins
  readMapFile(write("c.map", "FFFFFF\nFF0000, 0\n102030"));
  EXPECT_EQ(editBackground.rgb, 0x302010u);
}

TEST_F(MapFile, RefusalsKeepTheWorkingPalette) {
  const char *bad[] = {"", "102030\r\n", "FF0000, 0\r\nFFF, 1\r\n", "FF0000, 0\r\nFF0000, x\r\n"};
  for (const char *bytes : bad) {
    EXPECT_THROW(readMapFile(write("bad.map", bytes)), ConversionError) << bytes;
    EXPECT_EQ(formatPaletteText(editRows, editBackground), defaultPaletteText) << bytes;
  }
  EXPECT_THROW(readMapFile((dir / "missing.map").string()), FileError);
  EXPECT_EQ(editRows.size(), 7u);
}

TEST_F(MapFile, UnwritableTargetIsAFileError) {
  EXPECT_THROW(writeMapFile((dir / "no-such-folder" / "x.map").string()), FileError);
}

} // namespace
} // namespace kaleidra
