// The copy lives in a folder of its own under the temporary folder.
#include "cli/standard_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "files/safe_file.h"
#include "numbers/errors.h"

namespace fs = std::filesystem;

namespace kaleidra::cli {

namespace {

// Reads standard input to its end into a file in a new temporary folder and gives each caller the
// same path. One static inputCopy holds the outcome, and its destructor removes the folder.
struct inputCopy {
  std::string folder, path, problem;
  ~inputCopy() {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
};

void copyStandardInput(inputCopy &copy) {
  std::string pattern = (fs::temp_directory_path() / "kaleidra-input-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    copy.problem = std::string("cannot make a temporary folder: ") + std::strerror(errno);
    return;
  }
  // Recorded before the copying starts, so the folder is removed even when a read or write fails.
  copy.folder = pattern;
  const std::string path = copy.folder + "/standard-input";
  try {
    SafeFileWriter out(path);
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        copy.problem = std::strerror(errno);
        return;
      }
      out.write(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    out.commit();
  } catch (const FileError &e) {
    copy.problem = e.what();
    return;
  }
  // Set only after the commit: a path that is not empty means a complete copy.
  copy.path = path;
}

} // namespace

std::string standardInputCopy(std::string &problem) {
  static inputCopy copy;
  static std::once_flag made;
  // The stream can be consumed only once, so threads arriving together wait for one copy, and a
  // recorded failure is repeated to later callers.
  std::call_once(made, [] { copyStandardInput(copy); });
  problem = copy.problem;
  return copy.path;
}

} // namespace kaleidra::cli
