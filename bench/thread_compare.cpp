// Draws a set of configurations on one thread and on N threads and compares every byte:
// the buffers, the painted picture and graph, the readouts, the fitted view and the
// failure; the threaded picture is in turn kept whole or streamed as a file takes it. The set is
// the gallery (examples/*.cfg, loaded as the program loads them) and randomly varied requests of
// every procedure: parameters, points, sizes, oversampling, colouring, equalization and the view
// switches.
//
//   thread_compare [--threads N] [--random COUNT] [--seed S] [--gallery DIR]
//
// Exit status 0 when every configuration matched, 1 otherwise.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "document/document.h"
#include "engine/procedure_registry.h"
#include "numbers/number_text.h"
#include "render/draw_picture.h"

namespace {

using namespace kaleidra;

// A document whose draws are only captured.
struct capturingHost : drawHost {
  std::optional<pictureRequest> request;
  void startDraw(pictureRequest r) override { request = std::move(r); }
  void abortDraw() override {}
  void cancelDraw() override { request.reset(); }
};

template <class Cell> void appendGrid(std::string &out, const Grid<Cell> *grid) {
  if (!grid) return;
  out.append(reinterpret_cast<const char *>(grid->data()),
             grid->rows() * grid->columns() * sizeof(Cell));
}

void appendImage(std::string &out, const RgbImage &image) {
  for (int y = 0; y < image.height(); ++y)
    out.append(reinterpret_cast<const char *>(image.row(y)), std::size_t(image.width()) * 3);
}

template <class T> void appendValue(std::string &out, const T &v) {
  out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

// Takes the rows of a streamed picture into a whole one.
struct collectingSink : pictureRowSink {
  bool fromBottom;
  RgbImage picture;
  explicit collectingSink(bool bottomUpOrder) : fromBottom(bottomUpOrder) {}
  bool bottomUp() const override { return fromBottom; }
  void start(int width, int height) override { picture.resize(width, height); }
  void takeRows(int top, int count, const std::uint8_t *rows, std::size_t stride) override {
    for (int k = 0; k < count; ++k)
      std::memcpy(picture.row(top + k), rows + std::size_t(k) * stride,
                  std::size_t(picture.width()) * 3);
  }
};

// How the picture leaves the paint: kept whole, or streamed top down or bottom up.
enum class pictureWay { whole, topDown, bottomUp };

// Everything a draw leaves, as bytes.
std::string drawnBytes(pictureRequest request, int threads, pictureWay way = pictureWay::whole) {
  request.draw.threads = threads;
  const std::atomic<bool> cancel{false};
  collectingSink sink(way == pictureWay::bottomUp);
  if (way != pictureWay::whole) request.rowSink = &sink;
  const pictureResult r = drawPicture(request, drawContext{&cancel, nullptr});
  std::string out;
  out += r.failure ? char('0' + int(*r.failure)) : '-';
  appendGrid(out, r.outcome.buffers.valueGrid.get());
  appendGrid(out, r.outcome.buffers.depthGrid.get());
  appendValue(out, r.outcome.buffers.maxValue);
  appendValue(out, r.outcome.buffers.hitMax);
  appendValue(out, r.outcome.geometry.imageScale);
  appendValue(out, r.outcome.geometry.xOffset);
  appendValue(out, r.outcome.geometry.yOffset);
  out += r.picture.painted ? 'p' : 'u';
  appendImage(out, way == pictureWay::whole ? r.picture.image : sink.picture);
  if (r.picture.graph) appendImage(out, *r.picture.graph);
  if (r.picture.hits) {
    appendValue(out, r.picture.hits->median);
    appendValue(out, r.picture.hits->rankMax);
    appendValue(out, r.picture.hits->filledCells);
  }
  return out;
}

struct tally {
  int compared = 0, failedDraws = 0, mismatches = 0;
};

// The threaded draw's picture is kept whole, streamed top down or bottom up, in turn.
void compare(const std::string &what, const pictureRequest &request, int threads, tally &t) {
  const std::string serial = drawnBytes(request, 1);
  const std::string threaded = drawnBytes(request, threads, pictureWay(t.compared % 3));
  ++t.compared;
  if (serial[0] != '-') ++t.failedDraws;
  if (serial != threaded) {
    ++t.mismatches;
    std::printf("MISMATCH %s\n", what.c_str());
  }
}

std::optional<pictureRequest> galleryRequest(const std::string &path) {
  capturingHost host;
  Document doc(host);
  doc.setStartingRow(procedureIndexOf("Hopalong1")); // the program starts on Hopalong
  if (!doc.loadConfiguration(path, false, std::string())) return std::nullopt;
  doc.fillImage();
  doc.drawImage();
  return host.request;
}

// A number text near `text`: scaled by a factor within 1 +- spread.
std::string varied(const std::string &text, double spread, std::mt19937_64 &random) {
  long double v;
  try {
    v = textToNumber(text);
  } catch (...) {
    return text;
  }
  std::uniform_real_distribution<double> factor(1 - spread, 1 + spread);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.12Lg", v * factor(random));
  return buffer;
}

pictureRequest randomRequest(int row, std::mt19937_64 &random, std::string &what) {
  procedureTable table;
  setDefaultParameters(table, 0);
  const procedureDefinition &definition = procedureAt(row);
  const procedureRow &defaults = table[static_cast<std::size_t>(row)];
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };

  pictureRequest r;
  drawRequest &d = r.draw;
  d.procedureIndex = row;
  d.params = defaults.params;
  // Small changes keep most orbits alive; now and then a large one tries the failures.
  const double spread = chance(0.1) ? 0.5 : 0.02;
  for (int k = 1; k <= definition.fieldCount; ++k) {
    const parameterField &field = definition.field(k);
    std::string &text = d.params[static_cast<std::size_t>(k - 1)];
    if (field.role == fieldRole::code) {
      // A letter or two of the code changed; now and then a text that is no code.
      for (int changes = between(0, 2); changes > 0; --changes)
        text[static_cast<std::size_t>(between(0, int(text.size()) - 1))] =
            char('A' + between(0, 24));
      if (chance(0.05)) text.pop_back();
    } else if (!field.integerOnly && chance(0.6)) {
      text = varied(text, spread, random);
    }
  }
  d.oversample = definition.hitCounts() && chance(0.3);
  const bool torus = definition.limitRule == drawLimitRule::countPerTorusStep;
  const double logPoints =
      std::uniform_real_distribution<double>(std::log(2000.0), std::log(250000.0))(random);
  std::uint32_t points = std::uint32_t(std::exp(logPoints));
  if (d.oversample) points /= 16;
  // The torus runs some 250 orbits of up to that many points; its extent pass takes a
  // thread for about every 1,000 of them.
  if (torus) points = std::min<std::uint32_t>(points, 24000);
  d.points = std::to_string(points);
  d.rotation = defaults.rotation;
  d.geometry.imageWidth = std::uint16_t(between(16, 640));
  d.geometry.imageHeight = std::uint16_t(between(16, 480));
  d.autoResize = !chance(0.1);
  d.autoCenter = d.autoResize || chance(0.5);
  if (!d.autoResize) d.geometry.imageScale = float(std::exp(between(-2, 12)));
  d.doNotRotate = chance(0.2);
  r.coloring.colorCycles = varied("1.0", 0.9, random);
  r.coloring.startPosition = between(0, startPositionMax);
  r.coloring.stretch = chance(0.5) ? "0.0" : varied("2.0", 0.9, random);
  r.coloring.equalize = chance(0.7);
  what = std::string(definition.name) + " points=" + d.points +
         " size=" + std::to_string(d.geometry.imageWidth) + "x" +
         std::to_string(d.geometry.imageHeight) + (d.oversample ? " oversampled" : "") +
         (d.autoResize ? "" : " fixed view") + " params=";
  for (int k = 1; k <= definition.fieldCount; ++k)
    what += d.params[static_cast<std::size_t>(k - 1)] + (k < definition.fieldCount ? "," : "");
  return r;
}

} // namespace

int main(int argc, char **argv) {
  int threads = int(std::max(2u, std::thread::hardware_concurrency()));
  int randomCount = 1008;
  std::uint64_t seed = 12;
  std::string gallery = KALEIDRA_EXAMPLES_DIR;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--threads")
      threads = std::atoi(argv[i + 1]);
    else if (option == "--random")
      randomCount = std::atoi(argv[i + 1]);
    else if (option == "--seed")
      seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (option == "--gallery")
      gallery = argv[i + 1];
  }
  const auto start = std::chrono::steady_clock::now();
  tally t;
  std::vector<std::filesystem::path> files;
  for (const auto &entry : std::filesystem::directory_iterator(gallery))
    if (entry.path().extension() == ".cfg") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto &file : files) {
    const std::optional<pictureRequest> request = galleryRequest(file.string());
    if (!request) {
      std::printf("UNREADABLE %s\n", file.string().c_str());
      ++t.mismatches;
      continue;
    }
    compare(file.filename().string(), *request, threads, t);
  }
  const int galleryCount = t.compared;
  std::mt19937_64 random(seed);
  for (int i = 0; i < randomCount; ++i) {
    const int row = 1 + i % procedureCount;
    std::string what;
    const pictureRequest request = randomRequest(row, random, what);
    compare("random #" + std::to_string(i) + " " + what, request, threads, t);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("threads=%d gallery=%d random=%d (seed %llu) failing draws=%d mismatches=%d "
              "in %.1f s\n",
              threads, galleryCount, t.compared - galleryCount, (unsigned long long)seed,
              t.failedDraws, t.mismatches, seconds);
  return t.mismatches == 0 ? 0 : 1;
}
