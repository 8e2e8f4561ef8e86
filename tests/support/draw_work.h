// Waits until a draw on other threads has done some work, measured in the process's CPU
// time: that advances only while its threads run, so on a busy machine the wait grows
// instead of the draw being caught before it started.
#pragma once

#include <chrono>
#include <thread>
#include <time.h>

inline double processCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Returns once the process has spent `seconds` more CPU time, or as soon as `ended()`.
template <class Ended> void waitForDrawWork(double seconds, Ended ended) {
  const double start = processCpuSeconds();
  while (!ended() && processCpuSeconds() - start < seconds)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
