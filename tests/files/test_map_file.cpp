// Reading and writing ".map" palette files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/map_file.h"
#include "files/safe_file.h"
#include "numbers/errors.h"
#include "palette/palette_model.h"

namespace kaleidra {
namespace {

class MapFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kaleidra-map-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer,
    // and dir is taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string write(const std::string &name, const std::string &bytes) {
    std::string path = (dir / name).string();
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file
    // before the path is handed to a reader.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  std::filesystem::path dir;
};

TEST_F(MapFile, WritesTheDefaultPaletteExactly) {
  std::string path = (dir / "default.map").string();
  writeMapFile(path, parsePaletteText(defaultPaletteText));
  // The background comes last and has no line break after it.
  EXPECT_EQ(readWholeFile(path), "FF0000, 0\r\nFFFF00, 1\r\n00FF00, 2\r\n00FFFF, 3\r\n"
                                 "0000FF, 4\r\nFF00FF, 5\r\nFF0000, 6\r\n000000");
  // White is passed as the current background, so the black compared below can only have come from
  // the file.
  const paletteRows back = readMapFile(path, colorFromRgb(0xFFFFFF));
  EXPECT_EQ(formatPaletteText(back.rows, back.background), defaultPaletteText);
}

TEST_F(MapFile, BackgroundLineMayStandAnywhere) {
  const char *files[] = {
      "102030\r\n00FF00, 1\r\nFF0000, 0\r\n",
      "00FF00 , 1\nFF0000,0\n102030",
      "00FF00, 1\r102030\rFF0000,  0",
  };
  for (const char *bytes : files) {
    const paletteRows p = readMapFile(write("a.map", bytes));
    ASSERT_EQ(p.rows.size(), 2u) << bytes;
    // Rows come back ordered by position, while number keeps their place in the file: FF0000 at 0
    // is first here but has number 2. In the third text the background stands between the rows and
    // is not counted.
    EXPECT_EQ(p.rows[0].colorText, "FF0000") << bytes;
    EXPECT_EQ(p.rows[0].positionText, "0") << bytes;
    EXPECT_EQ(p.rows[0].number, 2) << bytes;
    EXPECT_EQ(p.rows[1].number, 1) << bytes;
    // The text is red, green, blue, but red is held in the lowest byte, so 102030 becomes
    // 0x302010.
    EXPECT_EQ(p.background.rgb, 0x302010u) << bytes;
  }
}

TEST_F(MapFile, BackgroundLines) {
  const colorEntry current = colorFromRgb(0x445566);
  // In the first case the empty line comes after 102030 and therefore overrides it.
  const std::pair<const char *, std::uint32_t> cases[] = {
      {"FF0000, 0\r\n102030\r\n\r\n00FF00, 1\r\n", 0u}, // an empty line is black
      {"FF0000, 0\r\n102030\r\n", 0x302010u},           // a final break is no line
      {"FFFFFF\nFF0000, 0\n102030", 0x302010u},         // several: the last wins
      {"FF0000, 0\r\n00FF00, 1", 0x445566u},            // none: the current one stays
  };
  for (const auto &[bytes, rgb] : cases)
    EXPECT_EQ(readMapFile(write("a.map", bytes), current).background.rgb, rgb) << bytes;
}

TEST_F(MapFile, Refusals) {
  // The first two have no colour row at all. In the next two a good first row does not save the
  // file: one bad colour or position refuses the whole of it.
  const char *bad[] = {"", "102030\r\n", "FF0000, 0\r\nFFF, 1\r\n", "FF0000, 0\r\nFF0000, x\r\n",
                       // rows the palette text could not carry
                       "FF0000|1, 0\r\n", "FF0000, 0|00FF00, 1\r\n"};
  for (const char *bytes : bad)
    EXPECT_THROW(readMapFile(write("bad.map", bytes)), ConversionError) << bytes;
  // Unlike IniFile::load, which takes a missing file as empty, this reader throws.
  EXPECT_THROW(readMapFile((dir / "missing.map").string()), FileError);
}

TEST_F(MapFile, UnwritableTargetIsAFileError) {
  // The writer does not create the missing folder.
  EXPECT_THROW(writeMapFile((dir / "no-such-folder" / "x.map").string(),
                            parsePaletteText(defaultPaletteText)),
               FileError);
}

} // namespace
} // namespace kaleidra
