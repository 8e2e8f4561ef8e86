// Writing a whole file safely: into a temporary file beside the target, then renamed
// over it, so a failed or interrupted write never leaves a half-written file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kaleidra {

// One file being written. A regular file (or a new one) is written to a short temporary
// name in the folder of the file it replaces and renamed over it by commit(), keeping its
// permissions; a symbolic link is written through (its final target replaced, the link
// kept); a device or FIFO is written directly. Raises FileError, naming the reason, when
// the destination cannot be written (a folder, a missing folder, no permission ...).
// Destroyed without commit(), the temporary file is removed and the target stays as it was.
class SafeFileWriter {
public:
  explicit SafeFileWriter(const std::string &path);
  // Writes straight into a descriptor that is already open (standard output), which stays
  // open; `name` is the file's name in messages.
  SafeFileWriter(int openDescriptor, const std::string &name);
  ~SafeFileWriter();
  SafeFileWriter(const SafeFileWriter &) = delete;
  SafeFileWriter &operator=(const SafeFileWriter &) = delete;

  void write(std::string_view bytes);
  void commit();
  // The temporary file that commit() renames, for a program that writes it by name (ffmpeg);
  // empty when the destination is written directly (a device or FIFO).
  const std::string &temporaryPath() const;

private:
  [[noreturn]] void abandon(int err);

  std::string path_;      // as the caller named it, for messages
  std::string target_;    // the file replaced (links resolved)
  std::string temporary_; // empty when writing directly
  int fd_ = -1;
  bool closesFd_ = true;
  int pendingSlot_ = -1; // the temporary's entry in the pending registry
};

// Writes bytes to path through a SafeFileWriter.
void writeFileSafely(const std::string &path, std::string_view bytes);

// Removes every temporary file being written at this moment. Async-signal-safe: meant for
// a handler of SIGTERM, SIGHUP or SIGINT that ends the process, so that an interrupted
// write leaves no temporary file behind. A write whose temporary was removed fails when it
// commits, leaving the target as it was.
void removePendingTemporaryFile() noexcept;

// A folder of temporary files (the renderer's frames) that removePendingTemporaryFile
// empties and removes as well; an empty path: none.
void setPendingTemporaryFolder(const std::string &path) noexcept;

// Reads a whole file; FileError when it cannot be opened or read, or when it holds more
// than maxBytes (found out before more than that is read).
std::string readWholeFile(const std::string &path, std::size_t maxBytes = SIZE_MAX);

} // namespace kaleidra
