// The spread measures of an orbit: grid fill and correlation dimension.
#include "engine/orbit_measures.h"

#include <algorithm>
#include <cstdio>

namespace kaleidra {

double gridFill(const std::vector<float> &xy, int side) {
  if (xy.empty() || side < 1) return 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (std::size_t i = 0; i < xy.size(); i += 2) {
    minX = std::min(minX, xy[i]);
    maxX = std::max(maxX, xy[i]);
    minY = std::min(minY, xy[i + 1]);
    maxY = std::max(maxY, xy[i + 1]);
  }
  // Square cells, as the picture keeps the aspect: the larger extent spans the grid.
  const double span = std::max(double(maxX) - minX, double(maxY) - minY);
  const std::size_t cells = static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  if (!(span > 0)) return 1.0 / static_cast<double>(cells);
  const double cx = (double(maxX) + minX) / 2, cy = (double(maxY) + minY) / 2;
  const double perCell = side / span;
  std::vector<unsigned char> seen(cells, 0);
  std::size_t visited = 0;
  for (std::size_t i = 0; i < xy.size(); i += 2) {
    const long col = std::clamp(static_cast<long>(std::floor((xy[i] - cx) * perCell + side / 2.0)),
                                0L, long(side) - 1);
    const long row = std::clamp(
        static_cast<long>(std::floor((xy[i + 1] - cy) * perCell + side / 2.0)), 0L, long(side) - 1);
    unsigned char &c = seen[static_cast<std::size_t>(row * side + col)];
    visited += c == 0;
    c = 1;
  }
  return static_cast<double>(visited) / static_cast<double>(cells);
}

double correlationDimension(const std::vector<double> &points, int dimension) {
  const std::size_t n = points.size() / static_cast<std::size_t>(dimension);
  if (n < 10) return 0;
  // The pairs' squared distances, binned by their binary exponent: bins a factor sqrt 2
  // apart in distance. Bin 0 holds coincident pairs.
  constexpr int bins = 2200;
  constexpr int offset = 1100;
  std::vector<std::uint64_t> histogram(bins, 0);
  std::uint64_t pairs = 0, coincident = 0;
  const std::size_t dim = static_cast<std::size_t>(dimension);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      double d2 = 0;
      for (std::size_t k = 0; k < dim; ++k) {
        const double e = points[i * dim + k] - points[j * dim + k];
        d2 += e * e;
      }
      ++pairs;
      if (d2 == 0) {
        ++coincident;
        continue;
      }
      const int e = std::ilogb(d2);
      histogram[static_cast<std::size_t>(std::clamp(e + offset, 1, bins - 1))]++;
    }
  // C(r) at the upper edge of each bin; fit log C against log r where C is between these
  // shares of the pairs: small radii, yet enough pairs to count.
  const double low = std::max(1e-3, 50.0 / static_cast<double>(pairs)), high = 0.05;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  int used = 0;
  std::uint64_t cumulative = coincident;
  for (int b = 1; b < bins; ++b) {
    cumulative += histogram[static_cast<std::size_t>(b)];
    const double c = static_cast<double>(cumulative) / static_cast<double>(pairs);
    if (c < low || c > high) continue;
    // log r = (exponent + 1) / 2 · ln 2; the factor ln 2 cancels in the slope.
    const double x = (b - offset + 1) / 2.0;
    const double y = std::log2(c);
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
    ++used;
  }
  if (used < 2) return 0;
  const double denominator = used * sxx - sx * sx;
  if (!(denominator > 0)) return 0;
  return std::max(0.0, (used * sxy - sx * sy) / denominator);
}

std::string measureInfoLines(const orbitMeasures &m) {
  const bool measured = m.verdict == measureVerdict::measured;
  auto figure = [&](const char *key, double value) {
    char buf[64];
    if (measured && std::isfinite(value))
      std::snprintf(buf, sizeof buf, "%s=%.6g\n", key, value);
    else
      std::snprintf(buf, sizeof buf, "%s=none\n", key);
    return std::string(buf);
  };
  return figure("lyapunov", m.lyapunov) + figure("dimension", m.dimension);
}

} // namespace kaleidra
