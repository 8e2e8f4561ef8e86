// The INI file: matching without regard to case, line ends, long values, the order of new
// sections and keys, and rewrites that keep every other line.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "files/ini_file.h"
#include "files/safe_file.h"
#include "numbers/errors.h"
#include "temporary_folder.h"

using namespace kaleidra;
namespace fs = std::filesystem;

TEST(IniFile, MatchesSectionsAndKeysWithoutRegardToCaseAndTrimsValues) {
  IniFile ini = IniFile::fromText("[display]\r\nPALETTE =  FF0000, 0|000000 \r\n"
                                  "[Size&Position]\r\nimagewidth=400\r\n");
  // The spaces around the equals sign and at the end of the line go, while the one inside "FF0000,
  // 0" stays as part of the value.
  EXPECT_EQ(ini.read("Display", "palette"), "FF0000, 0|000000");
  EXPECT_EQ(ini.read("DISPLAY", "Palette"), "FF0000, 0|000000");
  EXPECT_EQ(ini.read("size&position", "imageWidth"), "400");
  EXPECT_EQ(ini.read("Display", "imageWidth"), std::nullopt); // keys belong to their section
  EXPECT_EQ(ini.read("Name", "palette"), std::nullopt);
}

TEST(IniFile, ReadsEveryKindOfLineEnd) {
  // The second text ends without a line break, yet all three give the same text back: each line is
  // rewritten with a carriage return and line feed, the last one included.
  for (const char *text : {"[A]\r\nk=1\r\nm=2\r\n", "[A]\nk=1\nm=2", "[A]\rk=1\rm=2\r"}) {
    IniFile ini = IniFile::fromText(text);
    EXPECT_EQ(ini.read("A", "k"), "1") << text;
    EXPECT_EQ(ini.read("A", "m"), "2") << text;
    EXPECT_EQ(ini.text(), "[A]\r\nk=1\r\nm=2\r\n") << text;
  }
}

TEST(IniFile, FirstSectionAndFirstKeyOfANameCount) {
  IniFile ini = IniFile::fromText("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nk=4\nz=5\n");
  EXPECT_EQ(ini.read("A", "k"), "1");
  // [a] has the same name as [A], but the two are not merged, so z in the later one is out of
  // reach.
  EXPECT_EQ(ini.read("A", "z"), std::nullopt);
  // A write must land on the same key that a read finds, the first k of the first [A]; changing
  // k=2 instead would leave the old value in force.
  ini.write("A", "k", "9");
  EXPECT_EQ(ini.text(), "[A]\r\nk=9\r\nk=2\r\n[B]\r\nk=3\r\n[a]\r\nk=4\r\nz=5\r\n");
}

TEST(IniFile, CommentsKeysOutsideSectionsAndStrayLinesAreNoKeys) {
  IniFile ini = IniFile::fromText("k=0\n[A]\n;k=1\nnot a key\n=2\nk = 3 = 4\n");
  // The line is split at its first equals sign, so "k = 3 = 4" gives the value "3 = 4".
  EXPECT_EQ(ini.read("A", "k"), "3 = 4");
  EXPECT_EQ(ini.read("", "k"), std::nullopt);
}

TEST(IniFile, NewFileKeepsSectionsInFirstWrittenOrderAndKeysAtTheEndOfTheirSection) {
  IniFile ini;
  ini.write("Name", "name", "Hopalong");
  ini.write("Parameters", "x", "0.55");
  ini.write("Display", "palette", "p");
  // [Name] is no longer the last section here, so the new key has to be inserted ahead of
  // [Parameters] and not appended to the text.
  ini.write("Name", "procedureIndex", "2");
  ini.write("Parameters", "x", "0.56");
  EXPECT_EQ(ini.text(), "[Name]\r\nname=Hopalong\r\nprocedureIndex=2\r\n"
                        "[Parameters]\r\nx=0.56\r\n[Display]\r\npalette=p\r\n");
}

TEST(IniFile, RewriteChangesOnlyTheWrittenValuesAndKeepsEveryOtherLine) {
  IniFile ini = IniFile::fromText("; saved by hand\n"
                                  "[Display]\n"
                                  "Points = 100\n"
                                  "  ; keep me\n"
                                  "unknown=kept\n"
                                  "\n"
                                  "[Other]\n"
                                  "anything goes here\n");
  // The written line is rebuilt: it keeps the file's spelling "Points" and loses the spaces around
  // the equals sign.
  ini.write("display", "points", "200");
  // The new key goes before the blank line that closes [Display], so the gap ahead of [Other]
  // remains.
  ini.write("Display", "stretch", "0.0");
  ini.write("Form", "saveSettings", "False");
  EXPECT_EQ(ini.text(), "; saved by hand\r\n"
                        "[Display]\r\n"
                        "Points=200\r\n"
                        "  ; keep me\r\n"
                        "unknown=kept\r\n"
                        "stretch=0.0\r\n"
                        "\r\n"
                        "[Other]\r\n"
                        "anything goes here\r\n"
                        "[Form]\r\n"
                        "saveSettings=False\r\n");
}

TEST(IniFile, ValueWithLineBreaksStaysOneLine) {
  IniFile ini;
  // Each break character becomes one space, hence two after "one". Left in, a break would turn
  // "two" into a line of its own at the next load.
  ini.write("A", "k", "one\r\ntwo\nthree");
  EXPECT_EQ(ini.text(), "[A]\r\nk=one  two three\r\n");
}

class IniFileOnDisk : public ::testing::Test {
protected:
  TemporaryFolder folder;
  // Members are initialised in the order they are declared, so folder must stay above dir.
  fs::path dir = folder.path();
};

TEST_F(IniFileOnDisk, LongValuesAndByteOrderMarkSurviveSaveAndLoad) {
  std::string palette;
  // The entries come to 63,890 characters, and the closing colour makes 63,896, all on one line of
  // the file.
  for (int i = 0; i < 5000; ++i) palette += "00FF80, " + std::to_string(i) + "|";
  palette += "000000";
  std::string path = (dir / "big.cfg").string();
  writeFileSafely(path, "\xEF\xBB\xBF[Display]\r\nstretch=1\r\n");
  IniFile ini = IniFile::load(path);
  // The mark stands directly before "[Display]"; taken as part of that line, it would hide the
  // section.
  EXPECT_EQ(ini.read("Display", "stretch"), "1");
  ini.write("Display", "palette", palette);
  ini.save(path);
  EXPECT_EQ(IniFile::load(path).read("Display", "palette"), palette);
  EXPECT_EQ(readWholeFile(path).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(IniFileOnDisk, MissingFileIsEmptyAndUnreadableFileFails) {
  EXPECT_EQ(IniFile::load((dir / "none.cfg").string()).text(), "");
  // Even a missing parent folder counts as an empty file; only a path that exists but cannot be
  // read as a file, such as the folder below, throws.
  EXPECT_EQ(IniFile::load((dir / "no" / "such.cfg").string()).text(), "");
  EXPECT_THROW(IniFile::load(dir.string()), FileError);
}
