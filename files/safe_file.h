// Writing a whole file safely: into a temporary file beside the target, then renamed
// over it, so a failed or interrupted write never leaves a half-written file.
#pragma once

#include <string>
#include <string_view>

namespace kaleidra {

// Writes bytes to path; keeps the permissions of an existing target. Raises FileError
// with a readable reason when the file cannot be written.
void writeFileSafely(const std::string &path, std::string_view bytes);

// The same write in pieces, for files too large to hold in memory twice: open() creates
// the temporary file, write() appends, commit() renames it over the target. A writer that
// ends without commit() removes its temporary file.
class safeFileWriter {
public:
  explicit safeFileWriter(const std::string &path);
  ~safeFileWriter();
  safeFileWriter(const safeFileWriter &) = delete;
  safeFileWriter &operator=(const safeFileWriter &) = delete;

  void write(std::string_view bytes);
  void commit();

private:
  [[noreturn]] void abandon(int err);
  std::string path_, temporary_;
  int fd_ = -1;
};

// Reads a whole file; FileError when it cannot be opened or read.
std::string readWholeFile(const std::string &path);

} // namespace kaleidra
