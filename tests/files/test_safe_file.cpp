// Whole-file writes: complete replacement, kept permissions, refusals that lose nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "files/safe_file.h"
#include "numbers/errors.h"
#include "temporary_folder.h"

using namespace kaleidra;
namespace fs = std::filesystem;

// Writes real files in a temporary folder and checks what a replacement leaves behind. The tests
// call writeFileSafely for whole writes and SafeFileWriter where a write must stop halfway, then
// read back with readWholeFile. Besides the bytes, they look at permission bits and at the folder
// listing, where an extra entry means a temporary was left behind. refusalOf turns a refused write
// into its message, and entriesOf gives the listing in a fixed order. The last test forks, so that
// the process killed in mid-write is a child and the parent can inspect the folder.
class SafeFile : public ::testing::Test {
protected:
  TemporaryFolder folder;
  // Must stay below folder: members are initialised in declaration order, and this one reads
  // folder.path().
  fs::path dir = folder.path();
};

TEST_F(SafeFile, WritesReplacesAndKeepsPermissions) {
  std::string path = (dir / "a.cfg").string();
  writeFileSafely(path, "first");
  EXPECT_EQ(readWholeFile(path), "first");
  ::chmod(path.c_str(), 0640);
  // The explicit length of 8 (six letters, a zero byte and x) keeps the embedded zero; without it
  // the string would end after "second".
  writeFileSafely(path, std::string("second\0x", 8));
  EXPECT_EQ(readWholeFile(path), std::string("second\0x", 8));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file-type bits. The mode set between the two writes must survive the
  // replacement.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Nothing temporary is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(SafeFile, RefusesWhatCannotBeWritten) {
  EXPECT_THROW(writeFileSafely((dir / "missing" / "a.cfg").string(), "x"), FileError);
  EXPECT_THROW(writeFileSafely(dir.string(), "x"), FileError);
  EXPECT_THROW(readWholeFile((dir / "none").string()), FileError);
  if (::geteuid() != 0) { // root writes anywhere
    std::string path = (dir / "ro.cfg").string();
    writeFileSafely(path, "keep");
    ::chmod(path.c_str(), 0444);
    // The folder itself is writable, so a rename over the read-only file would succeed. The
    // refusal therefore has to come from the target's own permissions.
    EXPECT_THROW(writeFileSafely(path, "lost"), FileError);
    EXPECT_EQ(readWholeFile(path), "keep");
  }
}

namespace {

// Every entry of a folder, names only.
std::vector<std::string> entriesOf(const fs::path &folder) {
  std::vector<std::string> names;
  for (const auto &e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // Directory iteration has no defined order; sorting allows comparison with literal lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Returns the refusal's message. A write that succeeds gives "(written)", so a search for a reason
// fails with a readable text instead of passing unnoticed.
std::string refusalOf(const std::string &path) {
  try {
    writeFileSafely(path, "x");
  } catch (const FileError &e) {
    return e.what();
  }
  return "(written)";
}

} // namespace

TEST_F(SafeFile, LongestNameIsWrittenAndReplaced) {
  std::string name(251, 'n');
  name += ".cfg"; // 255 bytes, the most a name may hold
  std::string path = (dir / name).string();
  writeFileSafely(path, "first");
  // A temporary named by adding a suffix to this name would exceed 255 bytes and could not be
  // created.
  writeFileSafely(path, "second");
  EXPECT_EQ(readWholeFile(path), "second");
  EXPECT_EQ(entriesOf(dir), std::vector<std::string>{name});
}

TEST_F(SafeFile, SymbolicLinksAreWrittenThrough) {
  fs::create_directories(dir / "real");
  writeFileSafely((dir / "real" / "a.cfg").string(), "old");
  // The order matters: chain.cfg points to relative.cfg, which the round before it creates. The
  // target of dangling.cfg does not exist until the write through the link makes it.
  struct {
    const char *link;
    std::string pointsTo;
    const char *target; // relative to dir
  } cases[] = {
      {"absolute.cfg", (dir / "real" / "a.cfg").string(), "real/a.cfg"},
      {"relative.cfg", "real/a.cfg", "real/a.cfg"},
      {"chain.cfg", "relative.cfg", "real/a.cfg"},
      {"dangling.cfg", "real/new.cfg", "real/new.cfg"},
  };
  ::chmod((dir / "real" / "a.cfg").c_str(), 0640);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.pointsTo, dir / c.link);
    writeFileSafely((dir / c.link).string(), std::string("via ") + c.link);
    // A rename onto the link's own path would turn it into a regular file and leave the real
    // target stale.
    EXPECT_TRUE(fs::is_symlink(dir / c.link));
    EXPECT_EQ(fs::read_symlink(dir / c.link), c.pointsTo);
    // Each round writes its own link name, for example "via chain.cfg", so text left by an earlier
    // round cannot pass.
    EXPECT_EQ(readWholeFile((dir / c.target).string()), std::string("via ") + c.link);
  }
  struct stat st;
  ASSERT_EQ(::stat((dir / "real" / "a.cfg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // The temporaries went beside the targets and were renamed away.
  EXPECT_EQ(entriesOf(dir / "real"), (std::vector<std::string>{"a.cfg", "new.cfg"}));
  // The folder real and the four links; a temporary placed beside a link would make six.
  EXPECT_EQ(entriesOf(dir).size(), 5u);
}

TEST_F(SafeFile, DevicesAndFifosAreWrittenDirectly) {
  EXPECT_NO_THROW(writeFileSafely("/dev/null", "nothing"));
  std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a fifo blocks until its other end is opened too, so reading and writing need separate
  // threads.
  std::thread reader([&] { received = readWholeFile(fifo); });
  writeFileSafely(fifo, "through the pipe");
  // The join also makes it valid to look at received, which the other thread writes.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  struct stat st;
  ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"pipe"});
}

TEST_F(SafeFile, RefusalsNameTheirReason) {
  fs::create_directories(dir / "folder");
  fs::create_symlink("folder", dir / "to-folder");
  fs::create_symlink("loop-b", dir / "loop-a");
  fs::create_symlink("loop-a", dir / "loop-b");
  writeFileSafely((dir / "plain").string(), "x");
  // Some reasons are the library's own wording, others the system's error texts, such as "File
  // name too long" for a name of 256 bytes, one above the limit.
  struct {
    std::string path;
    const char *reason;
  } cases[] = {
      {(dir / "folder").string(), "it is a folder"},
      {(dir / "to-folder").string(), "it is a folder"},
      {(dir / "missing" / "a.cfg").string(), "the folder does not exist"},
      {(dir / "plain" / "a.cfg").string(), "Not a directory"},
      {(dir / "loop-a").string(), "Too many levels of symbolic links"},
      {(dir / std::string(256, 'n')).string(), "File name too long"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    std::string message = refusalOf(c.path);
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    // The message must hold the path as the caller gave it, so for to-folder the link and not the
    // folder behind it.
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
  }
  if (::geteuid() != 0) { // root writes anywhere
    ::chmod((dir / "folder").c_str(), 0555);
    EXPECT_NE(refusalOf((dir / "folder" / "a.cfg").string()).find("cannot create a file in"),
              std::string::npos);
    ::chmod((dir / "folder").c_str(), 0755);
  }
}

TEST_F(SafeFile, AbandonedOrRemovedTemporariesLeaveTheTargetAsItWas) {
  std::string path = (dir / "a.cfg").string();
  writeFileSafely(path, "keep");
  {
    // Leaves the scope without a commit, so the destructor has to delete the temporary.
    SafeFileWriter file(path);
    file.write("half");
    // The target and the temporary beside it.
    EXPECT_EQ(entriesOf(dir).size(), 2u);
  }
  EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"a.cfg"});

  SafeFileWriter file(path);
  file.write("half");
  removePendingTemporaryFile();
  EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"a.cfg"});
  // The temporary is gone, so there is nothing to put in place; the commit must report that and
  // leave the target alone.
  EXPECT_THROW(file.commit(), FileError);
  EXPECT_EQ(readWholeFile(path), "keep");
  // Finished writes are no longer pending: their files stay.
  writeFileSafely(path, "new");
  removePendingTemporaryFile();
  EXPECT_EQ(readWholeFile(path), "new");
}

namespace {

// Leaves by _exit, which runs no destructors, so only the explicit call can delete the temporary.
// Status 1 tells this path from the 0 after a commit.
void removeTemporariesAndExit(int) {
  removePendingTemporaryFile();
  ::_exit(1);
}

} // namespace

TEST_F(SafeFile, TerminationMidWriteLeavesNoTemporary) {
  std::string path = (dir / "a.cfg").string();
  writeFileSafely(path, "keep");
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      struct sigaction action {};
      action.sa_handler = removeTemporariesAndExit;
      ::sigaction(signal, &action, nullptr);
      SafeFileWriter file(path);
      file.write(std::string(1 << 20, 'x'));
      ::raise(signal);
      // Reached only if the signal did not end the child; the target would then lose "keep" and
      // the exit status would be 0, failing the checks below.
      file.commit();
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WIFEXITED is false when the signal's default action kills the child, so this also proves
    // that the handler ran.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"a.cfg"});
    EXPECT_EQ(readWholeFile(path), "keep");
  }
}
