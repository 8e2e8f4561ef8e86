// The estimate follows what the drivers, the paint and the encoders allocate; the room comes
// from /proc (meminfo, the process's own sizes), the control group and the resource limits.
#include "render/draw_memory.h"

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "engine/planar_parallel.h"
#include "engine/worker_threads.h"
#include "numbers/number_text.h"
#include "render/hit_histogram.h"

namespace kaleidra {

namespace {

constexpr std::uint64_t margin = 64ull << 20;
constexpr std::uint64_t unlimited = std::numeric_limits<std::uint64_t>::max();

// A "Key:   N kB" line of a /proc file, in bytes.
std::uint64_t procValue(const char *file, const std::string &wanted) {
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(wanted, 0) != 0) continue;
    try {
      return std::stoull(line.substr(wanted.size())) << 10;
    } catch (...) {
      return unlimited;
    }
  }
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

std::uint64_t pointsOf(const pictureRequest &request) {
  try {
    const std::int32_t n = textToInteger(request.draw.points);
    return n > 0 ? std::uint64_t(n) : 0;
  } catch (...) {
    return 0; // the draw fails before it allocates
  }
}

} // namespace

std::uint64_t drawMemoryNeeded(const pictureRequest &request, encodedFile file) {
  const drawRequest &d = request.draw;
  const std::uint64_t width = d.geometry.imageWidth, height = d.geometry.imageHeight;
  const std::uint64_t pixels = width * height;
  const std::uint64_t pictureBytes = ((width * 3 + 3) & ~std::uint64_t{3}) * height;
  const std::uint64_t points = pointsOf(request);
  const unsigned threads = drawThreads(d.threads);
  // The picture filled before the draw and the painted one; streamed, three bands of rows
  // (a megabyte or four rows a thread each) and the encoder's buffers: a PNG's deflate
  // threads hold a segment of two megabytes and its output each and two more, with their
  // own state and stack.
  std::uint64_t bytes = margin;
  if (file == encodedFile::streamed)
    bytes += 3 * std::max<std::uint64_t>(1u << 20, 4ull * threads * width * 3) +
             std::uint64_t{threads} * (5u << 20) + (8u << 20);
  else
    bytes += 2 * pictureBytes;
  const procedureDefinition *row =
      isProcedureIndex(d.procedureIndex) ? &procedureAt(d.procedureIndex) : nullptr;
  switch (paintKindOf(row ? row->family : procedureFamily::valueGrid)) {
  case paintKind::valueGrid:
    bytes += pixels * sizeof(float);
    if ((!row || row->keepsOrbitPoints) && threads > 1)
      bytes += std::min(points, planar::keptPointsCap(pixels)) * 8;
    if (d.keepsHitCounts) bytes += pixels * 4;
    break;
  case paintKind::depthGrid:
    bytes += pixels * (sizeof(depthCell) + (d.keepsHitCounts ? 4 : 0));
    break;
  case paintKind::hitGrid: {
    const std::uint64_t cells = pixels * (d.oversample ? 16 : 1);
    bytes += cells * sizeof(depthCell);
    // Bins (and, past the dense table, a sorted copy) for every filled cell.
    bytes += std::min(cells, points * (d.oversample ? 16 : 1)) * (sizeof(hitBin) + 4);
    // The table of every count, or on threads the tables of all of them.
    bytes +=
        threads > 1 ? std::uint64_t(histogramTablesBudget) : std::uint64_t(denseHistogramLimit) * 4;
    break;
  }
  }
  if (request.coloring.palette)
    bytes += request.coloring.palette->colorTable.size() * sizeof(colorEntry);
  return bytes;
}

std::uint64_t availableMemory() {
  std::uint64_t room = procValue("/proc/meminfo", "MemAvailable:");
  const std::uint64_t limit = cgroupValue("memory.max");
  if (limit != unlimited) {
    const std::uint64_t used = std::min(cgroupValue("memory.current"), limit);
    room = std::min(room, limit - used);
  }
  // The limits count what the process holds already.
  const std::pair<int, const char *> limits[] = {{RLIMIT_AS, "VmSize:"}, {RLIMIT_DATA, "VmData:"}};
  for (const auto &[resource, held] : limits) {
    rlimit l{};
    if (::getrlimit(resource, &l) != 0 || l.rlim_cur == RLIM_INFINITY) continue;
    std::uint64_t used = procValue("/proc/self/status", held);
    if (used == unlimited) used = 0;
    room = std::min<std::uint64_t>(room, l.rlim_cur > used ? l.rlim_cur - used : 0);
  }
  return room;
}

std::string notEnoughMemoryMessage(const pictureRequest &request, encodedFile file) {
  const std::uint64_t megabytes = (drawMemoryNeeded(request, file) + 999999) / 1000000;
  return "Not enough memory for a " + std::to_string(request.draw.geometry.imageWidth) +
         " \xc3\x97 " + std::to_string(request.draw.geometry.imageHeight) + " picture (needs " +
         std::to_string(megabytes) + " MB).";
}

std::optional<std::string> memoryRefusal(const pictureRequest &request, std::uint64_t available,
                                         encodedFile file) {
  const std::uint64_t held = request.coloring.palette
                                 ? request.coloring.palette->colorTable.size() * sizeof(colorEntry)
                                 : 0;
  if (drawMemoryNeeded(request, file) <= available + std::min(held, unlimited - available))
    return std::nullopt;
  return notEnoughMemoryMessage(request, file);
}

} // namespace kaleidra
