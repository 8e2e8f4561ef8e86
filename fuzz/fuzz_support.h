// What the fuzz targets share: the input as text, a scratch folder of this process for
// targets that read files, and a check that stops the run with a message.
#pragma once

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

// A file named `name` in a folder of this process holding `bytes`; the folder stays when
// the run ends (by a time limit or a finding), for the system's clean-up of temporaries.
inline std::string scratchFile(const std::string &name, const std::string &bytes) {
  static const std::filesystem::path folder = [] {
    // In memory where there is one: every write is synced, which a disk makes slow.
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    auto p = base / ("kaleidra-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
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
