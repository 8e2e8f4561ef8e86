// The estimate follows the buffers the drivers and the paint allocate; the machine's room
// comes from /proc/meminfo, the control group and the resource limits.
#include "cli/memory_estimate.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>

namespace kaleidra::cli {

namespace {

constexpr std::uint64_t margin = 64ull << 20;
constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

std::uint64_t memAvailable() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t kib = 0;
  std::string unit;
  while (in >> key >> kib >> unit)
    if (key == "MemAvailable:") return kib << 10;
  return unlimited;
}

// A control-group (version 2) file holding a number of bytes or "max".
std::uint64_t cgroupValue(const std::string &name) {
  std::ifstream in("/sys/fs/cgroup/" + name);
  std::string text;
  if (!(in >> text) || text == "max") return unlimited;
  try {
    return std::stoull(text);
  } catch (...) {
    return unlimited;
  }
}

} // namespace

std::uint64_t drawMemoryNeeded(const Document &doc) {
  const std::uint64_t width = doc.geometry.imageWidth, height = doc.geometry.imageHeight;
  const procedureDefinition *p = doc.current();
  std::uint64_t cellBytes = 4; // a single-precision value per pixel
  std::uint64_t cellsPerPixel = 1;
  if (p && paintKindOf(p->family) != paintKind::valueGrid) {
    cellBytes = sizeof(depthCell);
    if (doc.oversample) cellsPerPixel = 16;
  }
  const std::uint64_t pictureBytes = ((width * 3 + 3) & ~std::uint64_t{3}) * height;
  return width * height * cellsPerPixel * cellBytes + 3 * pictureBytes + margin;
}

std::uint64_t availableMemory() {
  std::uint64_t room = memAvailable();
  const std::uint64_t limit = cgroupValue("memory.max");
  if (limit != unlimited) {
    const std::uint64_t used = std::min(cgroupValue("memory.current"), limit);
    room = std::min(room, limit - used);
  }
  for (int resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit l{};
    if (::getrlimit(resource, &l) == 0 && l.rlim_cur != RLIM_INFINITY)
      room = std::min<std::uint64_t>(room, l.rlim_cur);
  }
  return room;
}

std::string memoryAmount(std::uint64_t bytes) {
  char text[32];
  if (bytes >= 1ull << 30)
    std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1ull << 30));
  else
    std::snprintf(text, sizeof text, "%llu MiB",
                  static_cast<unsigned long long>((bytes + (1ull << 20) - 1) >> 20));
  return text;
}

bool memoryBudget::acquire(std::uint64_t bytes) {
  if (bytes > total_) return false;
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return free_ >= bytes; });
  free_ -= bytes;
  return true;
}

void memoryBudget::release(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    free_ += bytes;
  }
  freed_.notify_all();
}

} // namespace kaleidra::cli
