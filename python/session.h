// The Python module's core, without Python: a configuration held as a document in the
// program's initial state (as kaleidra-render starts), its draws run on the calling thread,
// and the hit counts of independent orbits that the Dask front end sums chunk by chunk.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "engine/draft_driver.h"
#include "files/image_file.h"
#include "render/hit_histogram.h"
#include "render/rgb_image.h"

namespace kaleidra::python {

// A failure carrying the program's own message; `kind` says which Python exception it is.
struct sessionError : std::runtime_error {
  enum class kind { read, draw, abort, value, file };
  kind which;
  sessionError(kind k, const std::string &message) : std::runtime_error(message), which(k) {}
};

// One configuration: a document whose draws run at once, when asked.
class session : public drawHost {
public:
  session();
  session(const session &) = delete;
  session &operator=(const session &) = delete;

  Document document;

  // Loads a ".cfg", ".ini" or Kaleidra PNG as File > Load Configuration does; raises
  // sessionError(read, "Unable to read file.") with nothing changed.
  void load(const std::string &path);
  // The text a ".cfg" saved now holds, and its reverse (raises as load does).
  std::string text() const;
  void loadText(const std::string &text);
  // A fresh session holding the same configuration.
  std::unique_ptr<session> clone() const;

  // The request the redraw button would run now.
  pictureRequest request();

  void startDraw(pictureRequest request) override { pending_ = std::move(request); }
  void abortDraw() override {}
  void cancelDraw() override { pending_.reset(); }

private:
  std::optional<pictureRequest> pending_;
};

// What a draw is asked for beyond the configuration.
struct drawOptions {
  int width = 0, height = 0; // 0: the configuration's size
  std::string points;        // empty: the configuration's
  int threads = 0;           // 0: every core
  std::uint64_t ticks = 0;   // animation ticks before the draw (frame k has k)
};

// Applies the options to the session (size, points, threads, ticks).
void applyOptions(session &s, const drawOptions &options);

// The picture kaleidra-render draws of the session; raises sessionError(draw, message) or
// (abort) when `cancel` was set.
RgbImage renderPicture(session &s, const std::atomic<bool> &cancel);

// Draws the session into `path` exactly as kaleidra-render writes its OUTPUT (a PNG
// carrying its configuration when the name ends in ".png", else a bitmap), through a
// temporary file renamed into place.
void renderFile(session &s, const std::string &path, const std::atomic<bool> &cancel);

// ---- Hit counts of independent orbits ---------------------------------------------------
// The orbits of `points` points are cut into blocks by a rule that depends on the number
// of points and cells alone; block b holds the draft engine's independent orbits of the
// seed blockSeed(seed, b). Any split of the blocks, on any threads or machines, sums to
// the same grid.
struct hitPlan {
  std::uint64_t points = 0, blockPoints = 0, blocks = 0;
  std::uint64_t pointsOf(std::uint64_t block) const;
};
hitPlan hitPlanFor(std::uint64_t points, std::uint64_t cells);

// The view hit counts at width x height are placed in: imageScale, xOffset, yOffset as the
// configuration's own orbits fit them (seed 0, its own points, at most 2^24).
struct hitView {
  float imageScale = 0, xOffset = 0, yOffset = 0;
};
hitView hitViewOf(const session &s, int width, int height, const std::atomic<bool> &cancel);

// The hit counts of blocks [first, last) at width x height (rows top to bottom), summed on
// `threads` threads (0: every core). Raises sessionError(draw, "Overflow.") when a cell's
// count passes 2^32 - 1; a procedure without a draft raises sessionError(value). With a
// window, only its cells, rows top to bottom: that window of the whole grid's counts, and
// only its memory (a poster's tile). With a view (hitViewOf's, at that size), the view's
// fit is not run again: the same counts, without its cost in every tile.
std::vector<std::uint32_t> hitCounts(const session &s, int width, int height, std::uint64_t points,
                                     std::uint64_t seed, std::uint64_t first, std::uint64_t last,
                                     int threads, const std::atomic<bool> &cancel,
                                     const std::optional<cellWindow> &window = std::nullopt,
                                     const std::optional<hitView> &view = std::nullopt);

// Colours hit counts (rows top to bottom) with the configuration's palette and colouring,
// as the program paints a hit-count buffer.
RgbImage shadeHits(const session &s, const std::uint32_t *hits, int width, int height, int threads);

// The hit counts of a window of a picture `pictureHeight` rows high whose census is
// `census`, coloured as shadeHits colours the whole picture: the window of its pixels.
RgbImage shadeHitWindow(const session &s, const std::uint32_t *hits, int width, int height,
                        const hitCensus &census, int pictureHeight, int threads);

// A poster's PNG file, carrying the configuration at the poster's size, written band by
// band as its rows come (top to bottom), so that no one holds the whole picture; its bytes
// are those writeShadedHits writes of the same pixels. In place once commit() succeeds.
class posterFile {
public:
  posterFile(const session &s, int width, int height, const std::string &path, int threads);
  // The next `count` rows, each `stride` bytes after the one before.
  void write(const std::uint8_t *rows, int count, std::size_t stride);
  int width() const { return width_; }
  int height() const { return height_; }
  int rowsWritten() const { return written_; }
  // Raises sessionError(value) while rows are missing, and what writing met.
  void commit();

private:
  imageFileSink file_;
  int width_, height_, written_ = 0;
};
// The same, straight into a PNG file carrying the configuration, row by row.
void writeShadedHits(const session &s, const std::uint32_t *hits, int width, int height,
                     const std::string &path, int threads);

} // namespace kaleidra::python
