// Temporary file plus rename, with the target's permissions kept.
#include "files/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "numbers/errors.h"

namespace kaleidra {

namespace {

[[noreturn]] void fail(const std::string &path, int err) {
  throw FileError("Cannot write \"" + path + "\": " + std::strerror(err));
}

} // namespace

safeFileWriter::safeFileWriter(const std::string &path) : path_(path) {
  struct stat target;
  bool exists = ::stat(path.c_str(), &target) == 0;
  if (exists && !S_ISREG(target.st_mode)) fail(path, EISDIR);
  // An existing target we may not write is refused, as writing it in place would be.
  if (exists && ::access(path.c_str(), W_OK) != 0) fail(path, errno);

  std::string pattern = path + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) fail(path, errno);
  temporary_ = name.data();

  mode_t mode = exists ? (target.st_mode & 07777) : 0666 & ~[] {
    mode_t m = ::umask(0);
    ::umask(m);
    return m;
  }();
  if (::fchmod(fd_, mode) != 0) abandon(errno);
}

safeFileWriter::~safeFileWriter() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

void safeFileWriter::abandon(int err) {
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
  fail(path_, err);
}

void safeFileWriter::write(std::string_view bytes) {
  const char *p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      abandon(errno);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void safeFileWriter::commit() {
  if (::fsync(fd_) != 0) abandon(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(temporary_.c_str());
    fail(path_, err);
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    int err = errno;
    ::unlink(temporary_.c_str());
    fail(path_, err);
  }
}

void writeFileSafely(const std::string &path, std::string_view bytes) {
  safeFileWriter writer(path);
  writer.write(bytes);
  writer.commit();
}

std::string readWholeFile(const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) throw FileError("Cannot read \"" + path + "\": " + std::strerror(errno));
  std::string data;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool bad = std::ferror(f);
  std::fclose(f);
  if (bad) throw FileError("Cannot read \"" + path + "\"");
  return data;
}

} // namespace kaleidra
