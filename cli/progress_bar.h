// A one-line progress bar on a terminal: bar, percentage, count of total and elapsed time.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kaleidra::cli {

class ProgressBar {
public:
  // Draws nothing unless enabled (standard error is a terminal and --quiet is not given).
  ProgressBar(std::FILE *out, bool enabled);

  // total is the number of iterations the draw reports up to; 0 when it is not known.
  // label: what the bar counts, before the bar ("painting "); a new begin while the bar
  // runs turns the same line over to the next stage of the work.
  void begin(std::uint64_t total, std::string label = {});
  void update(std::uint64_t count);
  // Draws the last state (100 % after a complete draw) and ends the line, so that what
  // follows on standard error starts on a line of its own.
  void end(bool complete);

  // The line as it is drawn (without the carriage return), for a count and an elapsed time.
  std::string line(std::uint64_t count, double seconds) const;

private:
  void draw(std::uint64_t count, bool force);

  std::FILE *out_;
  bool enabled_;
  std::string label_;
  bool unicode_;
  bool started_ = false;
  std::uint64_t total_ = 0, last_ = 0;
  std::chrono::steady_clock::time_point start_, drawn_;
};

// "1,234,567" for 1234567.
std::string groupedCount(std::uint64_t n);
// "0:07", "12:34", "1:02:03".
std::string clockTime(double seconds);

} // namespace kaleidra::cli
