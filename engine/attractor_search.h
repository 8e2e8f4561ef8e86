// The attractor search: random configurations of one procedure or of all of them (or
// small changes of a given one), each judged by its orbit's measures on every core, the
// kept ones handed over in candidate order, so that a seed gives the same results at any
// thread count.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_request.h"
#include "engine/orbit_measures.h"
#include "engine/search_ranges.h"

namespace kaleidra {

// What a kept orbit and its drawn picture must show.
struct searchCriteria {
  double mapLyapunov = 0.01;  // per step
  double flowLyapunov = 0.02; // per unit time
  // Above these the orbit is a noise cloud rather than an attractor's structure.
  double mapLyapunovMax = 1.2;
  double flowLyapunovMax = 6;
  double fill = 0.08; // share of the 64 x 64 grid over its extents (or the row's own)
  // Below this correlation dimension pictures are dots, cycles or plain curves.
  double leastDimension = 0.85;
  // The drawn picture at the size it is drawn: its lit share of the frame (or the row's
  // own), the larger side of its lit box and how far that box's centre may stray.
  double leastCoverage = 0.03;
  double leastSpan = 0.5;
  double mostOffCentre = 0.12;
};

// A found picture zoomed onto part of its attractor: the centre in orbit coordinates and the
// height of orbit coordinates the picture spans, whatever its size in pixels.
struct zoomedView {
  float xOffset = 0, yOffset = 0;
  double span = 1;
  bool operator==(const zoomedView &) const = default;
};

// A configuration of one procedure row: its frame's texts and its number of points.
struct searchConfiguration {
  int procedureIndex = 0;
  std::array<std::string, 9> params;
  std::string points;
  // The colouring chosen with it: one of the shipped palettes (-1: the one in use), its
  // colour cycles as text and start position.
  int palette = -1;
  std::string colorCycles = "1.0";
  int startPosition = 0;
  // Drawn zoomed (auto resize off) instead of fitted.
  std::optional<zoomedView> zoom = std::nullopt;
};

// How a kept candidate's drawn picture looks (engine/picture_judge.h).
struct drawnLook {
  bool drawn = false;     // the exact draw ended without a failure
  double coverage = 0;    // the share of the frame's pixels lit
  double span = 0;        // the lit box's larger side, as a share of the frame's side
  double offCentre = 0;   // the lit box's centre from the frame's, as a share of its side
  std::uint64_t hash = 0; // 8 x 8 blocks, each set when its lit share is above the median
  // A 16 x 16 thumbnail of the lit pixels' density, 255 the densest block.
  std::array<std::uint8_t, 256> density{};
};

// A found picture's exact draw, kept so that the picture it offers is painted from it
// rather than drawn again: the orbit request it was drawn for and what the driver left.
struct exactDrawing {
  orbitRequest request;
  drawOutcome outcome;
};

struct discovery {
  std::uint64_t candidate = 0; // its number in the search
  searchConfiguration configuration;
  orbitMeasures measures;
  drawnLook preview; // its draft's look, which chose it for the exact draw
  drawnLook look;    // its exact draw's look (the preview's until it is drawn exactly)
  double score = 0;  // interest: higher is better (interestScore)
  // The exact draw of an offered picture (discoverBatch), else empty.
  std::shared_ptr<const exactDrawing> exactDraw;
};

struct searchRequest {
  // The rows searched; empty: every row with search ranges and a model.
  std::vector<int> procedures;
  // "Near this one": small changes of this configuration's varying fields.
  std::optional<searchConfiguration> near;
  double nearShare = 0.03; // a change spans up to this share of the field's range
  std::uint64_t seed = 1;
  int wanted = 12;
  int threads = 0;                      // 0: every core
  std::uint64_t maxCandidates = 200000; // gives up after judging so many
  std::uint64_t firstCandidate = 0;     // the search starts at this candidate number
  searchCriteria criteria;
  // The size the found pictures are drawn at: each kept one is drawn so, exactly, first.
  int pictureWidth = 320, pictureHeight = 320;
  // The shipped palettes to choose among (0: the colouring is left as it is).
  int paletteCount = 0;
  // A batch judges this many times the pictures it offers and offers the best.
  int poolFactor = 3;
  // Each kept candidate is drawn exactly before it is handed over (judgeCandidate); a
  // batch draws exactly only the best of its pool, so its search keeps by the measures and
  // the draft's look alone.
  bool drawKept = true;
};

struct searchStatistics {
  // Candidates from the first up to the last kept one (all, when it gave up).
  std::uint64_t judged = 0;
  std::uint64_t kept = 0;
  bool cancelled = false;
};

// The rows the search can look at: those whose row has a model and search ranges.
std::vector<int> searchableProcedures();

// Candidate `n` of a request, before it is judged: the same for a seed whatever the threads.
searchConfiguration candidateConfiguration(const searchRequest &request, std::uint64_t n);

// Judges a configuration by its measures alone: bounded, exponent between its bounds,
// grid filled, dimension above its floor; the measures in `measures` (with the dimension
// only when it got that far). The orbit measured is the one the picture draws.
bool judgeConfiguration(const searchConfiguration &c, const searchCriteria &criteria,
                        orbitMeasures &measures);
// Judges a candidate whole: its measures, its draft at the request's picture size (which
// also chooses a zoomed row's view), then its exact draw (drawn, covering, centred), then
// its score. Fills d.measures, d.preview, d.look and d.score.
bool judgeCandidate(discovery &d, const searchRequest &request,
                    const std::atomic<bool> *cancel = nullptr);
// The interest of a kept picture, in the manner of Sprott's findings: highest for a
// correlation dimension of 1.2 ... 1.8 (a flow's or a spatial orbit's: 1.6 ... 2.3) and a
// small positive exponent, and more for a picture that covers more of its frame.
double interestScore(const orbitMeasures &m, const drawnLook &look);
// Two pictures so alike that a batch offers only one of them: their density thumbnails
// point the same way (cosine above 0.93) or their hashes differ in few blocks.
bool nearDuplicates(const drawnLook &a, const drawnLook &b);
// Candidate n of a seed for one procedure's ranges: `base` with the varying fields drawn.
std::array<std::string, 9> randomParams(const searchRanges &ranges,
                                        const std::array<std::string, 9> &base, std::uint64_t seed,
                                        std::uint64_t n);

// Runs the search on the calling thread and its workers until `wanted` are kept, the
// candidates run out or `cancel` is set; `found` receives each kept one in candidate order,
// on the calling thread, as soon as every earlier candidate has been judged. `whenKept`,
// when given, runs on the thread that judged a kept one (a worker), before it is handed
// over: work for each result that should share the cores, such as drawing its thumbnail.
searchStatistics runSearch(const searchRequest &request,
                           const std::function<void(const discovery &)> &found,
                           const std::atomic<bool> *cancel = nullptr,
                           const std::function<void(const discovery &)> &whenKept = {});

// A batch of `wanted` pictures to offer. Every searched procedure is equally likely in
// each place of the batch (or the request's procedures, or the one near which it looks);
// each procedure's places are filled from poolFactor times as many kept candidates, the
// best first, leaving out near-duplicates of one already offered while others remain. The
// same seed gives the same batch at any thread count. `progress` (on the calling thread)
// hears the kept count as it grows; the statistics add up all the procedures' searches.
// The procedure each place of such a batch is filled from.
std::vector<int> batchProcedures(const searchRequest &request);
std::vector<discovery> discoverBatch(const searchRequest &request, searchStatistics &stats,
                                     const std::atomic<bool> *cancel = nullptr,
                                     const std::function<void(int kept, int pool)> &progress = {});

} // namespace kaleidra
