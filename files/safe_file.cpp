// Temporary file plus rename, with the target's permissions kept; links written through,
// devices and FIFOs written directly, and a registry of the temporaries being written that
// a signal handler can clear.
#include "files/safe_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "numbers/errors.h"

namespace kaleidra {

namespace {

[[noreturn]] void fail(const std::string &path, const std::string &reason) {
  throw FileError("Cannot write \"" + path + "\": " + reason);
}

[[noreturn]] void fail(const std::string &path, int err) { fail(path, std::strerror(err)); }

// The temporaries being written, each armed only while its file may exist. Lock-free
// atomics and fixed buffers, so that a signal handler may read them. Entries come in
// blocks taken as needed (never given back), enough for every write that can run at once:
// the renderer's pictures side by side (up to 4096) and the few writes around them.
struct pendingEntry {
  std::atomic<int> state{0}; // 0 free, 1 claimed, 2 armed (path names a file to remove)
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<pendingEntry *>::is_always_lock_free);
constexpr int entriesPerBlock = 64;
constexpr int pendingBlocks = 80;
std::atomic<pendingEntry *> pendingTemporaries[pendingBlocks];

// The one folder of temporary files of a run (the renderer's frames for a video), emptied
// and removed with the temporaries.
struct pendingFolderEntry {
  std::atomic<int> state{0}; // 0 none, 1 being set, 2 armed
  char path[PATH_MAX];
};
pendingFolderEntry pendingFolder;

pendingEntry *blockAt(int b) {
  pendingEntry *block = pendingTemporaries[b].load(std::memory_order_acquire);
  if (block) return block;
  auto *fresh = new (std::nothrow) pendingEntry[entriesPerBlock];
  if (!fresh) return nullptr;
  if (pendingTemporaries[b].compare_exchange_strong(block, fresh, std::memory_order_acq_rel))
    return fresh;
  delete[] fresh; // another thread put its block there first
  return block;
}

// Arms a free entry with path; -1 when none is free or the path does not fit (the write
// still goes ahead, only unguarded against signals).
int armPending(const std::string &path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int b = 0; b < pendingBlocks; ++b) {
    pendingEntry *block = blockAt(b);
    if (!block) return -1;
    for (int i = 0; i < entriesPerBlock; ++i) {
      int expected = 0;
      pendingEntry &e = block[i];
      if (e.state.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
        std::memcpy(e.path, path.c_str(), path.size() + 1);
        e.state.store(2, std::memory_order_release);
        return b * entriesPerBlock + i;
      }
    }
  }
  return -1;
}

void disarmPending(int &slot) {
  if (slot >= 0)
    pendingTemporaries[slot / entriesPerBlock]
        .load(std::memory_order_acquire)[slot % entriesPerBlock]
        .state.store(0, std::memory_order_release);
  slot = -1;
}

// Empties and removes a folder of plain files with system calls alone (no allocation, no
// stdio), as a signal handler may.
void removeFolderNow(const char *path) noexcept {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buf[4096];
    // Entries removed while the folder is read may be passed over: it is read again from
    // the start while a pass removes anything.
    for (int pass = 0; pass < 16; ++pass) {
      bool removed = false;
      ::lseek(fd, 0, SEEK_SET);
      for (long n; (n = ::syscall(SYS_getdents64, fd, buf, sizeof buf)) > 0;)
        for (long at = 0; at < n;) {
          // struct linux_dirent64: inode, offset, record length, type, name.
          unsigned short length;
          std::memcpy(&length, buf + at + 16, sizeof length);
          const char *name = buf + at + 19;
          if (!(name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))))
            removed = ::unlinkat(fd, name, 0) == 0 || removed;
          at += length;
        }
      if (!removed) break;
    }
    ::close(fd);
  }
  ::rmdir(path);
}

// The folder part of path, with its final slash ("" for a bare name).
std::string folderOf(const std::string &path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links to the file they finally name, which need not exist yet (a
// dangling link creates its target, as editors do).
std::string resolveLinks(const std::string &path) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    char buf[PATH_MAX];
    ssize_t n = ::readlink(p.c_str(), buf, sizeof buf);
    if (n < 0) fail(path, errno);
    if (static_cast<std::size_t>(n) == sizeof buf) fail(path, ENAMETOOLONG);
    std::string link(buf, static_cast<std::size_t>(n));
    p = !link.empty() && link.front() == '/' ? link : folderOf(p) + link;
  }
  fail(path, ELOOP);
}

// Six letters or digits, different for every call, so that names rarely collide.
std::string randomSuffix() {
  static std::atomic<std::uint64_t> counter{0};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::uint64_t x = (static_cast<std::uint64_t>(::getpid()) << 32) ^
                    static_cast<std::uint64_t>(now.tv_nsec) ^
                    (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                    (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s(6, '0');
  for (char &c : s) {
    c = letters[x % 62];
    x /= 62;
  }
  return s;
}

mode_t modeForNewFile() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

} // namespace

SafeFileWriter::SafeFileWriter(const std::string &path) : path_(path) {
  struct stat st;
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) fail(path, "it is a folder");
    if (!S_ISREG(st.st_mode)) {
      // A device, FIFO or terminal cannot be replaced; it takes the bytes as they come.
      fd_ = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) fail(path, errno);
      return;
    }
    // An existing target we may not write is refused, as writing it in place would be.
    if (::access(path.c_str(), W_OK) != 0) fail(path, errno);
    mode = st.st_mode & 07777;
  } else {
    if (errno != ENOENT) fail(path, errno);
    mode = modeForNewFile();
  }
  target_ = resolveLinks(path);

  // A short name of fixed length fits beside any name the file system allows.
  std::string folder = folderOf(target_);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temporary_ = folder + ".kaleidra-" + randomSuffix();
    // Armed before the file exists, so that no moment leaves it unregistered.
    pendingSlot_ = armPending(temporary_);
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ >= 0) break;
    int err = errno;
    disarmPending(pendingSlot_);
    if (err != EEXIST || attempt == 100) {
      temporary_.clear();
      if (err == ENOENT) {
        // Some file systems (/proc, /sys) refuse a new name with the same error as a
        // missing folder does.
        struct stat folderState;
        const std::string named = folder.empty() ? std::string(".") : folder;
        if (::stat(named.c_str(), &folderState) == 0 && S_ISDIR(folderState.st_mode))
          fail(path, "its folder does not accept new files");
        fail(path, "the folder does not exist");
      }
      fail(path, "cannot create a file in its folder: " + std::string(std::strerror(err)));
    }
  }
  if (::fchmod(fd_, mode) != 0) abandon(errno);
}

SafeFileWriter::SafeFileWriter(int openDescriptor, const std::string &name)
    : path_(name), fd_(openDescriptor), closesFd_(false) {}

SafeFileWriter::~SafeFileWriter() {
  if (fd_ >= 0 && closesFd_) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  disarmPending(pendingSlot_);
}

void SafeFileWriter::abandon(int err) {
  if (fd_ >= 0 && closesFd_) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  disarmPending(pendingSlot_);
  fail(path_, err);
}

void SafeFileWriter::write(std::string_view bytes) {
  if (fd_ < 0) fail(path_, EBADF);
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

void SafeFileWriter::commit() {
  if (fd_ < 0) fail(path_, EBADF);
  if (temporary_.empty()) {
    int fd = fd_;
    fd_ = -1;
    if (closesFd_ && ::close(fd) != 0) fail(path_, errno);
    return;
  }
  if (::fsync(fd_) != 0) abandon(errno);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) abandon(errno);
  // Fails when a signal handler removed the temporary: the target stays as it was.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) abandon(errno);
  temporary_.clear();
  disarmPending(pendingSlot_);
}

void writeFileSafely(const std::string &path, std::string_view bytes) {
  SafeFileWriter file(path);
  file.write(bytes);
  file.commit();
}

void removePendingTemporaryFile() noexcept {
  int savedErrno = errno;
  for (std::atomic<pendingEntry *> &b : pendingTemporaries) {
    pendingEntry *block = b.load(std::memory_order_acquire);
    if (!block) break;
    for (int i = 0; i < entriesPerBlock; ++i)
      if (block[i].state.load(std::memory_order_acquire) == 2) ::unlink(block[i].path);
  }
  if (pendingFolder.state.load(std::memory_order_acquire) == 2) removeFolderNow(pendingFolder.path);
  errno = savedErrno;
}

void setPendingTemporaryFolder(const std::string &path) noexcept {
  pendingFolder.state.store(1, std::memory_order_release);
  if (path.empty() || path.size() >= PATH_MAX) {
    pendingFolder.state.store(0, std::memory_order_release);
    return;
  }
  std::memcpy(pendingFolder.path, path.c_str(), path.size() + 1);
  pendingFolder.state.store(2, std::memory_order_release);
}

const std::string &SafeFileWriter::temporaryPath() const { return temporary_; }

std::string readWholeFile(const std::string &path, std::size_t maxBytes) {
  std::FILE *f = std::fopen(path.c_str(), "rb");
  if (!f) throw FileError("Cannot read \"" + path + "\": " + std::strerror(errno));
  std::string data;
  struct stat st;
  if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
      std::fclose(f);
      throw FileError("Cannot read \"" + path + "\": the file is too large");
    }
    data.reserve(static_cast<std::size_t>(st.st_size));
  }
  char buf[65536];
  std::size_t n;
  bool tooLarge = false;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    if (n > maxBytes - data.size()) {
      tooLarge = true;
      break;
    }
    data.append(buf, n);
  }
  bool bad = std::ferror(f);
  std::fclose(f);
  if (tooLarge) throw FileError("Cannot read \"" + path + "\": the file is too large");
  if (bad) throw FileError("Cannot read \"" + path + "\"");
  return data;
}

} // namespace kaleidra
