// The search ranges of every searchable procedure. They belong in the procedure's registry
// row; until the rows carry their behaviour they are matched here by the row's `name`.
// Bounds were chosen where the share of chaotic, well-spread orbits is worth searching
// and the pictures stay varied (bench/bench_discover prints the shares).
#include "engine/search_ranges.h"

namespace kaleidra {

namespace {

using K = searchFieldKind;

constexpr searchField real(int field, double low, double high, int decimals = 3) {
  return {field, K::real, low, high, decimals, nullptr, 0};
}
constexpr searchField whole(int field, int low, int high) {
  return {field, K::integer, double(low), double(high), 0, nullptr, 0};
}
constexpr searchField code(int field, const char *alphabet, int length) {
  return {field, K::code, 0, 0, 0, alphabet, length};
}

// clang-format off
constexpr searchRanges ranges[] = {
    // The planar maps: the start point and the three coefficients (Hopalong's exponent too).
    {"Chip", {real(1, -1, 1), real(2, -1, 1), real(3, -20, 20), real(4, -20, 20),
              real(5, -20, 20)}, 5, "100000", 100000},
    {"Hopalong", {real(1, -1, 1), real(2, -1, 1), real(3, -10, 10), real(4, -10, 10),
                  real(5, -10, 10), real(6, 0.3, 1.2, 2)}, 6, "100000", 100000},
    {"Martin", {real(1, -1, 1), real(2, -1, 1), real(3, -10, 10), real(4, -3, 3),
                real(5, -3, 3)}, 5, "100000", 100000},
    {"Quadruptwo", {real(1, -1, 1), real(2, -1, 1), real(3, -40, 40), real(4, -10, 10),
                    real(5, -10, 10)}, 5, "100000", 100000},
    {"Threeply", {real(1, -1, 1), real(2, -1, 1), real(3, -10, 10), real(4, -10, 10),
                  real(5, -10, 10)}, 5, "100000", 100000},
    // The flows: the coefficients; dt and the view stay as they are.
    {"Lorenz two lobe", {real(3, 2, 16), real(4, 10, 60), real(5, 0.5, 4)}, 3, "100000", 20000},
    {"Lorenz three lobe", {real(3, 2, 8), real(4, 5, 20), real(5, 0.3, 2)}, 3, "100000", 20000},
    {"Lorenz four lobe", {real(3, 2, 8), real(4, 5, 20), real(5, 0.3, 2)}, 3, "100000", 20000},
    {"Lorenz one lobe", {real(3, 2, 8), real(4, 5, 20), real(5, 0.3, 2)}, 3, "100000", 20000},
    {"Rossler", {real(3, 0.1, 0.4), real(4, 0.1, 2), real(5, 3, 12)}, 3, "100000", 20000},
    // The spatial maps.
    {"Latoocarfian", {real(3, -3, 3), real(4, -3, 3), real(5, 0.5, 1.5), real(6, 0.5, 1.5)}, 4,
     "100000", 20000},
    {"Latoocarfian mutation alpha", {real(3, -3, 3), real(4, -3, 3), real(5, -3, 3)}, 3,
     "100000", 20000},
    {"Latoocarfian mutation beta", {real(3, -3, 3), real(4, -3, 3)}, 2, "100000", 20000},
    {"Latoocarfian mutation gamma", {real(3, -3, 3), real(4, -3, 3)}, 2, "100000", 20000},
    {"Pickover", {real(3, -3, 3), real(4, -3, 3), real(5, -3, 3), real(6, -3, 3)}, 4, "100000",
     20000},
    // The icons: their coefficients and degree (Icon 2 keeps its p, which sets its cost).
    {"Icon", {real(3, -2.5, 2.5), real(4, -1, 1), real(5, -1, 1), real(6, -2.5, 2.5),
              real(7, -0.3, 0.3), whole(8, 3, 7)}, 6, "100000", 20000},
    {"Icon 2", {real(3, -2.5, 2.5), real(4, -0.5, 0.5), real(5, -1, 1), real(6, -0.2, 0.2),
                real(7, -2.5, 2.5), whole(8, 3, 6)}, 6, "100000", 20000},
    // The classic attractors, searched once their rows are in the registry.
    {"Clifford", {real(3, -2, 2), real(4, -2, 2), real(5, -2, 2), real(6, -2, 2)}, 4, "100000",
     20000},
    {"de Jong", {real(3, -3, 3), real(4, -3, 3), real(5, -3, 3), real(6, -3, 3)}, 4, "100000",
     20000},
    {"H\xc3\xa9non", {real(3, 1.0, 1.45), real(4, 0.1, 0.35)}, 2, "100000", 20000},
    {"Ikeda", {real(3, 0.7, 0.95)}, 1, "100000", 20000},
    {"Tinkerbell", {real(3, 0.3, 0.9), real(4, -0.7, -0.4, 4), real(5, 1.5, 2.5), real(6, 0.2, 0.6)},
     4, "100000", 20000},
    {"Gumowski\xe2\x80\x93Mira", {real(1, -2, 2), real(2, -2, 2), real(3, -1, 1),
                                   real(4, 0, 0.05), real(5, 0, 0.1)}, 5, "100000", 20000},
    {"Bedhead", {real(3, -1, 1), real(4, -1, 1)}, 2, "100000", 20000},
    {"Svensson", {real(3, -3, 3), real(4, -3, 3), real(5, -3, 3), real(6, -3, 3)}, 4, "100000",
     20000},
    {"Sprott quadratic", {code(3, "ABCDEFGHIJKLMNOPQRSTUVWXY", 12)}, 1, "100000", 20000},
    {"Thomas", {real(3, 0.1, 0.25, 4)}, 1, "100000", 20000},
    {"Aizawa", {real(3, 0.6, 1.0), real(4, 0.5, 0.9), real(5, 0.4, 0.8), real(6, 2.5, 4),
                real(7, 0.1, 0.4), real(8, 0.05, 0.15)}, 6, "100000", 20000},
    {"Halvorsen", {real(3, 1.3, 2.2)}, 1, "100000", 20000},
    {"Chen", {real(3, 30, 40), real(4, 2, 4), real(5, 20, 30)}, 3, "100000", 20000},
};
// clang-format on

} // namespace

const searchRanges *searchRangesFor(const std::string &procedureName) {
  for (const searchRanges &r : ranges)
    if (procedureName == r.name) return &r;
  return nullptr;
}

std::span<const searchRanges> allSearchRanges() { return ranges; }

} // namespace kaleidra
