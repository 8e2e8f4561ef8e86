// Density colouring: each pixel coloured through the palette by how often the orbit reached
// it, through a tone curve (log, gamma or equalized ranks); the 3-D procedures keep their
// depth shading, so that the near side of an attractor stays the brighter.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "render/paint.h"
#include "render/paint_rows.h"
#include "render/paint_support.h"

namespace kaleidra {

namespace {

// Where each count lies on the colour range, 0 ... 1, from what the whole picture holds:
// its number of cells, its largest count, the sum of its counts and, for the equalized
// curve, its census.
class densityCurve {
public:
  densityCurve(const coloringOptions &options, std::uint64_t size, std::uint32_t top,
               std::uint64_t total, const std::function<hitCensus()> &censusOf)
      : top_(top) {
    if (options.densityCurve == "gamma") {
      kind_ = kind::gamma;
      const long double g = textToNumber(options.densityGamma);
      if (!(g > 0) || !std::isfinite(static_cast<double>(g)))
        throw ConversionError("The density gamma must be a positive number.");
      exponent_ = static_cast<double>(1 / g);
    } else if (options.densityCurve == "equalize") {
      kind_ = kind::equalize;
      // The runs of filled cells of each count, in increasing order, with the cells below.
      std::uint64_t below = 0;
      for (const hitCensus::count &c : censusOf().counts) {
        if (c.hits == 0) continue;
        runs_.push_back({c.hits, below, c.cells});
        below += c.cells;
      }
      if (!runs_.empty()) {
        lowestRun_ = double(runs_.front().cells) / 2;
        rankSpan_ = double(below) - lowestRun_ - double(runs_.back().cells) / 2;
      }
    }
    // The log curve reads counts against the mean count of a cell, so that a picture of
    // fewer points (a draft, a refinement under way) takes the colours of a fuller one.
    perMean_ = total ? double(size) / double(total) : 1;
    logTop_ = std::log1p(top_ * perMean_);
  }

  float operator()(std::uint32_t h) const {
    if (top_ <= 1) return 1;
    switch (kind_) {
    case kind::log: return static_cast<float>(std::log1p(h * perMean_) / logTop_);
    case kind::gamma: return static_cast<float>(std::pow(double(h) / top_, exponent_));
    case kind::equalize: {
      // The middle of this count's run among the filled cells ordered by count, from the
      // middle of the sparsest run (0) to the middle of the densest (1).
      const auto at = std::lower_bound(runs_.begin(), runs_.end(), h,
                                       [](const run &r, std::uint32_t v) { return r.hits < v; });
      const bool held = at != runs_.end() && at->hits == h;
      const double below = double(at != runs_.end() ? at->below : runs_.empty() ? 0 : total());
      const double middle = below + (held ? double(at->cells) : 0.0) / 2.0 - lowestRun_;
      return rankSpan_ > 0 ? static_cast<float>(middle / rankSpan_) : 1.0f;
    }
    }
    return 0;
  }

private:
  enum class kind { log, gamma, equalize };
  struct run {
    std::uint32_t hits;
    std::uint64_t below, cells;
  };
  std::uint64_t total() const { return runs_.back().below + runs_.back().cells; }
  kind kind_ = kind::log;
  std::uint32_t top_;
  double logTop_ = 1, exponent_ = 1, perMean_ = 1, lowestRun_ = 0, rankSpan_ = 0;
  std::vector<run> runs_;
};

} // namespace

bool paintsDensity(const paintInputs &inputs) {
  if (!inputs.options.density || !inputs.buffers) return false;
  const drawBuffers &b = *inputs.buffers;
  return b.hitCounts || (inputs.kind == paintKind::hitGrid && b.depthGrid);
}

void paintDensity(const paintInputs &inputs, paintedPicture &out) {
  const drawBuffers &b = *inputs.buffers;
  // The counts: kept beside a last-visit buffer, or the hit-count rows' grid itself.
  const Grid<depthCell> *depth = b.depthGrid.get();
  std::size_t rows, columns;
  std::vector<std::uint32_t> fromGrid;
  const std::uint32_t *counts;
  if (b.hitCounts) {
    rows = b.hitCounts->rows();
    columns = b.hitCounts->columns();
    counts = b.hitCounts->data();
    if (depth && (depth->rows() != rows || depth->columns() != columns)) depth = nullptr;
  } else {
    rows = depth->rows();
    columns = depth->columns();
    fromGrid.resize(rows * columns);
    for (std::size_t i = 0; i < fromGrid.size(); ++i) fromGrid[i] = depth->data()[i].hits;
    counts = fromGrid.data();
  }
  // A window of a larger picture is painted whatever its height.
  if (rows < 2 && !inputs.census) return;
  const int k = std::max<int>(b.oversampleFactor, 1);
  const int width = static_cast<int>(columns / k), height = static_cast<int>(rows / k);
  if (width == 0 || height == 0) return;

  // The whole picture's figures: the census given, or those of the counts here.
  std::uint32_t top = 0;
  std::uint64_t total = 0, size = rows * columns;
  std::function<hitCensus()> censusOf = [&] { return hitCensus::of(counts, rows * columns); };
  if (const hitCensus *census = inputs.census) {
    top = census->largest();
    total = census->totalHits();
    size = census->cells();
    censusOf = [census] { return *census; };
  } else {
    for (std::size_t i = 0; i < rows * columns; ++i) {
      top = std::max(top, counts[i]);
      total += counts[i];
    }
  }
  const densityCurve curve(inputs.options, size, top, total, censusOf);
  const colorMapping colors = colorsOf(inputs);
  // The densest cells take the last entry of one run through the table, not the first.
  const float span = static_cast<float>((colors.count - 1.0L) / colors.count);
  const colorEntry background = paletteOf(inputs).paletteBackground;
  const float *shade = shadeFactors().data();
  const depthCell *shades = depth ? depth->data() : nullptr;
  const double cellsPerPixel = static_cast<double>(k) * k;

  paintPictureRows(inputs, out, width, height, background, [&](int r, std::uint8_t *row) {
    paintRow(row, width, background, [&](int c, std::uint8_t *p) {
      if (k == 1) {
        const std::size_t i = static_cast<std::size_t>(r) * columns + c;
        if (counts[i] == 0) return;
        const colorEntry &e = colors(curve(counts[i]) * span, 1.0f);
        if (shades)
          putShadedPixel(p, e, shade[shades[i].shade]);
        else
          putPixel(p, e);
        return;
      }
      std::uint32_t red = 0, green = 0, blue = 0;
      for (int a = 0; a < k; ++a)
        for (int d = 0; d < k; ++d) {
          const std::size_t i =
              (static_cast<std::size_t>(k) * r + a) * columns + static_cast<std::size_t>(k) * c + d;
          const colorEntry &e = counts[i] ? colors(curve(counts[i]) * span, 1.0f) : background;
          red += e.red;
          green += e.green;
          blue += e.blue;
        }
      p[0] = static_cast<std::uint8_t>(std::nearbyint(red / cellsPerPixel));
      p[1] = static_cast<std::uint8_t>(std::nearbyint(green / cellsPerPixel));
      p[2] = static_cast<std::uint8_t>(std::nearbyint(blue / cellsPerPixel));
    });
  });
  if (inputs.kind == paintKind::hitGrid) {
    hitStatistics stats;
    stats.hitMax = std::max(top, b.hitMax);
    stats.median = stats.hitMax;
    out.hits = stats;
  }
}

} // namespace kaleidra
