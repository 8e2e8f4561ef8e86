// What reading a file may cost: INI text kept in one piece with a small index whatever its
// lines, a cap on the size read, PNG chunks checked against the file before anything is
// allocated for them; and the registry of temporaries that a signal handler clears.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/image_file.h"
#include "files/ini_file.h"
#include "files/png_configuration.h"
#include "files/safe_file.h"
#include "numbers/errors.h"
#include "render/paint.h"

using namespace kaleidra;
namespace fs = std::filesystem;

namespace {

class InputLimits : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidra-input-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const std::string &name) const { return (dir / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const fs::directory_entry &e : fs::directory_iterator(dir))
      all.push_back(e.path().filename().string());
    return all;
  }
  fs::path dir;
};

std::string bigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

// A PNG's signature and header, then a chunk of `type` whose length field says `claimed`.
std::string pngClaiming(const std::string &type, const std::string &data, std::uint32_t claimed) {
  std::string png = "\x89PNG\r\n\x1a\n";
  png += bigEndian(13) + "IHDR" + std::string("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13) +
         std::string(4, '\0');
  png += bigEndian(claimed) + type + data + std::string(4, '\0');
  return png;
}

} // namespace

TEST_F(InputLimits, EmptyAndLongLinesKeepTheirPlaceThroughReadsAndWrites) {
  // Lines of every kind around the keys: the index must keep each where it was.
  const std::string longValue(100000, 'v');
  const std::string text = std::string(1000, '\n') + "[A]\r\n\r\n\rk=" + longValue + "\n" +
                           std::string(500, '\r') + "m = 2\n[B]\nk=3";
  IniFile ini = IniFile::fromText(text);
  EXPECT_EQ(ini.read("A", "k"), longValue);
  EXPECT_EQ(ini.read("A", "m"), "2");
  EXPECT_EQ(ini.read("B", "k"), "3");
  const std::vector<std::optional<std::string>> together =
      ini.readKeys({{"a", "K"}, {"A", "m"}, {"B", "k"}, {"B", "m"}, {"C", "k"}});
  EXPECT_EQ(together, (std::vector<std::optional<std::string>>{longValue, "2", "3", std::nullopt,
                                                               std::nullopt}));
  ini.write("A", "k", "short");
  ini.write("A", "new", "1"); // after the section's last line that is not blank
  ini.write("B", "k", longValue);
  ini.write("C", "z", "9");
  std::string expected;
  for (int i = 0; i < 1000; ++i) expected += "\r\n";
  expected += "[A]\r\n\r\n\r\nk=short\r\n";
  for (int i = 0; i < 500; ++i) expected += "\r\n";
  expected += "m = 2\r\nnew=1\r\n[B]\r\nk=" + longValue + "\r\n[C]\r\nz=9\r\n";
  EXPECT_EQ(ini.text(), expected);
  EXPECT_EQ(IniFile::fromText(expected).text(), expected);
}

TEST_F(InputLimits, AnIniFileOverTheCapIsRefusedBeforeItIsRead) {
  const std::string over(iniFileSizeLimit + 1, '\n');
  EXPECT_THROW(IniFile::fromText(over), FileError);
  writeFileSafely(path("over.cfg"), over);
  EXPECT_THROW(IniFile::load(path("over.cfg")), FileError);
  EXPECT_THROW(readWholeFile(path("over.cfg"), iniFileSizeLimit), FileError);
  // At the cap it reads.
  writeFileSafely(path("at.cfg"), std::string(iniFileSizeLimit, '\n'));
  EXPECT_NO_THROW(IniFile::load(path("at.cfg")));
}

TEST_F(InputLimits, APngChunkBeyondTheFileOrTheTextLimitIsRefused) {
  const std::string text = std::string("kaleidra-configuration\0\0\0\0\0", 27) + "[Name]";
  struct Case {
    const char *label;
    std::string type;
    std::uint32_t claimed;
  } cases[] = {
      {"a text claiming 2 GB", "iTXt", 0x7fffffffu},
      {"a text claiming a byte more than the file", "tEXt",
       static_cast<std::uint32_t>(text.size() + 5)},
      {"another chunk claiming more than the file", "iCCP", 1000000},
      {"a length beyond 31 bits", "zTXt", 0x80000010u},
  };
  for (const Case &c : cases) {
    writeFileSafely(path("claims.png"), pngClaiming(c.type, text, c.claimed));
    EXPECT_EQ(readPngConfiguration(path("claims.png")), std::nullopt) << c.label;
  }
  // A text chunk beyond the limit, though the file holds it all.
  const std::string longText(pngConfigurationTextLimit + 1, 'a');
  writeFileSafely(path("long.png"),
                  pngClaiming("tEXt", "kaleidra-configuration" + std::string(1, '\0') + longText,
                              static_cast<std::uint32_t>(23 + longText.size())));
  EXPECT_EQ(readPngConfiguration(path("long.png")), std::nullopt);
  // A picture written with its configuration still gives it back.
  const RgbImage picture = filledPicture(2, 2, colorEntry{});
  writeImageFile(path("real.png"), picture, "[Name]\r\nprocedureIndex=3\r\n");
  EXPECT_EQ(readPngConfiguration(path("real.png")), "[Name]\r\nprocedureIndex=3\r\n");
  // Cut short in its pixel data, it still does: only the chunks before them are read.
  const std::string whole = readWholeFile(path("real.png"));
  writeFileSafely(path("cut.png"), whole.substr(0, whole.find("IDAT") + 6));
  EXPECT_EQ(readPngConfiguration(path("cut.png")), "[Name]\r\nprocedureIndex=3\r\n");
}

TEST_F(InputLimits, TheRegistryHoldsEveryWriteAtOnceAndTheFolderOfTemporaries) {
  // More writers at once than the renderer's largest -j, as far as open files allow.
  rlimit files{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &files), 0);
  files.rlim_cur = std::min<rlim_t>(files.rlim_max, 8192);
  ::setrlimit(RLIMIT_NOFILE, &files);
  const int count = static_cast<int>(std::min<rlim_t>(4200, files.rlim_cur - 64));
  std::vector<std::unique_ptr<SafeFileWriter>> writers;
  for (int i = 0; i < count; ++i) {
    writers.push_back(std::make_unique<SafeFileWriter>(path("f" + std::to_string(i))));
    writers.back()->write("x");
  }
  fs::create_directories(dir / "frames");
  for (int i = 0; i < 300; ++i) writeFileSafely(path("frames/frame-" + std::to_string(i)), "f");
  fs::create_symlink(dir / "f0", dir / "frames/link");
  setPendingTemporaryFolder(path("frames"));
  removePendingTemporaryFile();
  setPendingTemporaryFolder(std::string());
  EXPECT_TRUE(names().empty()) << names().size() << " names are left, the first "
                               << (names().empty() ? "" : names().front());
  writers.clear();
}

TEST_F(InputLimits, AFolderThatRefusesNewFilesIsNotCalledMissing) {
  if (!fs::is_directory("/proc/self")) GTEST_SKIP() << "needs /proc";
  try {
    SafeFileWriter file("/proc/x.png");
    FAIL() << "/proc took a new file";
  } catch (const FileError &e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot write \"/proc/x.png\": its folder does not accept new files");
  }
  try {
    SafeFileWriter file(path("missing/x.png"));
    FAIL() << "a missing folder took a file";
  } catch (const FileError &e) {
    EXPECT_NE(std::string(e.what()).find("the folder does not exist"), std::string::npos);
  }
}
