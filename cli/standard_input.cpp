// The copy is an anonymous file in memory (or, where there is none, a temporary file
// unlinked as soon as it is made), reached by its /proc/self/fd name: nothing of it is left
// behind, however the process ends, SIGKILL included.
#include "cli/standard_input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "cli/draw_progress.h"
#include "files/ini_file.h"

namespace fs = std::filesystem;

namespace kaleidra::cli {

namespace {

struct inputCopy {
  int fd = -1;
  std::string path, problem;
  ~inputCopy() {
    if (fd >= 0) ::close(fd);
  }
};

int anonymousFile() {
  const int fd = ::memfd_create("kaleidra-standard-input", MFD_CLOEXEC);
  if (fd >= 0) return fd;
  std::string pattern = (fs::temp_directory_path() / "kaleidra-input-XXXXXX").string();
  const int file = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (file >= 0) ::unlink(pattern.c_str());
  return file;
}

bool writeAll(int fd, const char *bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

void copyStandardInput(inputCopy &copy) {
  copy.fd = anonymousFile();
  if (copy.fd < 0) {
    copy.problem = std::string("cannot make a temporary file: ") + std::strerror(errno);
    return;
  }
  char buffer[1 << 16];
  std::size_t total = 0;
  for (;;) {
    // A signal may reach another thread, leaving a blocked read to wait for the writer:
    // the wait looks at the interrupt ten times a second instead.
    if (wasInterrupted()) {
      copy.problem = "interrupted";
      return;
    }
    pollfd waiting{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, 100);
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      copy.problem = std::strerror(errno);
      return;
    }
    total += static_cast<std::size_t>(n);
    // The rule of configuration files: anything larger is none, and reading on would only
    // fill the memory (a /dev/zero gives gigabytes a second).
    if (total > iniFileSizeLimit) {
      copy.problem = "more than 16 MiB, too large to be a configuration";
      return;
    }
    if (!writeAll(copy.fd, buffer, static_cast<std::size_t>(n))) {
      copy.problem = std::string("cannot keep a copy: ") + std::strerror(errno);
      return;
    }
  }
  const std::string path = "/proc/self/fd/" + std::to_string(copy.fd);
  if (::access(path.c_str(), R_OK) != 0) {
    copy.problem = "cannot read its copy (" + path + ": " + std::strerror(errno) + ")";
    return;
  }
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
