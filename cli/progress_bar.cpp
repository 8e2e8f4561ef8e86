// Drawing the progress bar, at most ten times a second.
#include "cli/progress_bar.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace kaleidra::cli {

namespace {

// Keeps the count, total and start time of the work in progress and redraws them over one terminal
// line. begin comes first, since update and end draw nothing until it has run. update remembers
// its count even when the redraw is skipped, so that end can still show it.
constexpr int barCells = 30;

bool utf8Terminal() {
  // The first variable that is set and not empty decides alone: LC_ALL=C gives the plain bar even
  // when LANG names UTF-8.
  for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char *v = std::getenv(name);
    if (v && *v) return std::strstr(v, "UTF-8") || std::strstr(v, "utf8") || std::strstr(v, "UTF8");
  }
  return false;
}

} // namespace

std::string groupedCount(std::uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma precedes each full group of three still to come: in 1234567 at i = 1 (6 left) and i
    // = 4 (3 left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string clockTime(double seconds) {
  // Rounded before it is split, so 59.6 gives 1:00 and not 0:60.
  long s = std::lround(std::max(0.0, seconds));
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
  return buf;
}

ProgressBar::ProgressBar(std::FILE *out, bool enabled)
    : out_(out), enabled_(enabled), unicode_(utf8Terminal()) {}

void ProgressBar::begin(std::uint64_t total, std::string label) {
  label_ = std::move(label);
  total_ = total;
  last_ = 0;
  started_ = true;
  start_ = drawn_ = std::chrono::steady_clock::now();
  draw(0, true);
}

void ProgressBar::update(std::uint64_t count) {
  last_ = count;
  draw(count, false);
}

void ProgressBar::end(bool complete) {
  if (!started_) return;
  draw(complete && total_ ? total_ : last_, true);
  if (enabled_) {
    std::fputc('\n', out_);
    std::fflush(out_);
  }
  started_ = false;
}

std::string ProgressBar::line(std::uint64_t count, double seconds) const {
  std::string out = label_ + "[";
  if (total_ > 0) {
    if (count > total_) count = total_;
    double fraction = static_cast<double>(count) / static_cast<double>(total_);
    // Eighths of a cell with block characters, whole cells otherwise.
    int steps = unicode_ ? 8 : 1;
    // For 55 of 1000, 0.055 * 30 * 8 is cut to 13 eighths: cell 0 is full, cell 1 gets 13 - 8 = 5,
    // the others the dot. In whole cells it is cut to 1.
    int filled = static_cast<int>(fraction * barCells * steps);
    for (int cell = 0; cell < barCells; ++cell) {
      int part = std::min(steps, std::max(0, filled - cell * steps));
      if (unicode_) {
        static const char *const blocks[] = {" ",      "\u258F", "\u258E", "\u258D", "\u258C",
                                             "\u258B", "\u258A", "\u2589", "\u2588"};
        out += part == 0 ? "\u00B7" : blocks[part];
      } else {
        out += part ? '#' : '.';
      }
    }
    char pct[16];
    std::snprintf(pct, sizeof pct, "] %3d%%  ", static_cast<int>(fraction * 100));
    out += pct;
    out += groupedCount(count) + " / " + groupedCount(total_);
  } else {
    out += "] " + groupedCount(count);
  }
  out += "  " + clockTime(seconds);
  // The estimate assumes the pace so far: 25 of 100 after 10 seconds leaves 10 * 75 / 25 = 30
  // seconds.
  if (total_ > 0 && count > 0 && count < total_ && seconds >= 2) {
    double left = seconds * static_cast<double>(total_ - count) / static_cast<double>(count);
    if (left >= 1) out += ", about " + clockTime(left) + " left";
  }
  return out;
}

void ProgressBar::draw(std::uint64_t count, bool force) {
  if (!enabled_ || !started_) return;
  auto now = std::chrono::steady_clock::now();
  if (!force && now - drawn_ < std::chrono::milliseconds(100)) return;
  drawn_ = now;
  std::string text = line(count, std::chrono::duration<double>(now - start_).count());
  // Back to the line's start, the new state, and the rest of the old line erased.
  std::fprintf(out_, "\r%s\033[K", text.c_str());
  std::fflush(out_);
}

} // namespace kaleidra::cli
