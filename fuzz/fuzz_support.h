// What the fuzz targets share: the input as text, a scratch folder of this process for
// targets that read files, and a check that stops the run with a message.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "files/safe_file.h"

namespace kaleidra::fuzz {

inline std::string inputText(const std::uint8_t *data, std::size_t size) {
  return std::string(reinterpret_cast<const char *>(data), size);
}

// The scratch folders of runs whose process is gone (killed, or ended by a finding before
// it could tidy up): "kaleidra-fuzz-PID" in `base`.
inline void removeFoldersOfEndedRuns(const std::filesystem::path &base) {
  std::error_code ignored;
  const std::string prefix = "kaleidra-fuzz-";
  for (const auto &entry : std::filesystem::directory_iterator(base, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::strtol(digits.c_str(), nullptr, 10);
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
      std::filesystem::remove_all(entry.path(), ignored);
  }
}

// A file named `name` in a folder of this process holding `bytes`. The folder goes when the
// process exits, and a later run removes those that a killed or crashed one left.
inline std::string scratchFile(const std::string &name, const std::string &bytes) {
  static const std::filesystem::path folder = [] {
    // In memory where there is one: every write is synced, which a disk makes slow.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    removeFoldersOfEndedRuns(base);
    auto p = base / ("kaleidra-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    static std::filesystem::path removed;
    removed = p;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return p;
  }();
  std::string path = (folder / name).string();
  writeFileSafely(path, bytes);
  return path;
}

// A broken round-trip property is a finding: print what broke and stop.
inline void require(bool holds, const char *property, const std::string &detail = {}) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
  std::abort();
}

} // namespace kaleidra::fuzz
