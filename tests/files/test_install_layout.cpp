// The installed program's data folder, found from the folder of its executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "files/install_layout.h"
#include "temporary_folder.h"

namespace fs = std::filesystem;
using namespace kaleidra;

TEST(InstallLayout, TheDataIsFoundBesideTheProgramsFolder) {
  const TemporaryFolder folder;
  const fs::path prefix = folder.path();
  fs::create_directories(prefix / "bin");
  // A program in a build folder has no installed data.
  EXPECT_EQ(installedDataFolder((prefix / "bin").string()), "");
  fs::create_directories(prefix / "share" / "kaleidra" / "examples");
  EXPECT_EQ(installedDataFolder((prefix / "bin").string()),
            (prefix / "share" / "kaleidra").string());
  EXPECT_EQ(installedDataFolder(""), "");
  // This test's own folder, which holds its executable.
  EXPECT_TRUE(fs::exists(fs::path(executableFolder()) / "test_install_layout"));
}
