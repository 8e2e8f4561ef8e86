// Whole-file writes: complete replacement, kept permissions, refusals that lose nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "numbers/errors.h"
#include "files/safe_file.h"

using namespace kaleidra;
namespace fs = std::filesystem;

class SafeFile : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kaleidra-safe-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SafeFile, WritesReplacesAndKeepsPermissions) {
  std::string path = (dir / "a.cfg").string();
  writeFileSafely(path, "first");
  EXPECT_EQ(readWholeFile(path), "first");
  ::chmod(path.c_str(), 0640);
  writeFileSafely(path, std::string("second\0x", 8));
  EXPECT_EQ(readWholeFile(path), std::string("second\0x", 8));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing temporary is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, RefusesWhatCannotBeWritten) {
  EXPECT_THROW(writeFileSafely((dir / "missing" / "a.cfg").string(), "x"), FileError);
  EXPECT_THROW(writeFileSafely(dir.string(), "x"), FileError);
  EXPECT_THROW(readWholeFile((dir / "none").string()), FileError);
  if (::geteuid() != 0) {  // root writes anywhere
    std::string path = (dir / "ro.cfg").string();
    writeFileSafely(path, "keep");
    ::chmod(path.c_str(), 0444);
    EXPECT_THROW(writeFileSafely(path, "lost"), FileError);
    EXPECT_EQ(readWholeFile(path), "keep");
  }
}
