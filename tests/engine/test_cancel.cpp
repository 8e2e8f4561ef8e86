// A cancel reaches the loops that can run for minutes on one input: the icons' complex
// powers of a huge degree, the spatial transient and extent passes, the torus's orbits of
// billions of steps (serial and threaded). Each draw is started on a thread, cancelled
// while it runs, and must stop with the silent abort.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>
#include <thread>

#include "draw_work.h"
#include "engine/draw_request.h"
#include "engine/procedure_registry.h"
#include "numbers/errors.h"

namespace kaleidra {
namespace {

using clock = std::chrono::steady_clock;

struct slowDraw {
  const char *what;
  const char *item; // the row's Equation menu item
  std::initializer_list<const char *> params;
  const char *points;
  int threads;
};

// Runs the request, sets the flag once the draw has done `work` seconds of CPU time and
// returns the time from the flag to the draw's end; the draw must end by the silent abort.
double secondsToStop(const drawRequest &request, double work) {
  std::atomic<bool> cancel{false};
  std::exception_ptr failure;
  std::atomic<bool> finished{false};
  std::thread drawing([&] {
    drawOutcome outcome{{}, request.geometry, {}};
    try {
      runDriver(request, outcome, drawContext{&cancel, nullptr});
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  });
  waitForDrawWork(work, [&] { return finished.load(); });
  const bool stillRunning = !finished;
  const clock::time_point set = clock::now();
  cancel = true;
  drawing.join();
  const double seconds = std::chrono::duration<double>(clock::now() - set).count();
  EXPECT_TRUE(stillRunning) << "the draw must still run when it is cancelled";
  EXPECT_TRUE(failure);
  if (failure) {
    EXPECT_THROW(std::rethrow_exception(failure), AbortSignal);
  }
  return seconds;
}

TEST(Cancel, StopsEveryLongLoopSoonAfterTheFlagIsSet) {
  // Degree 2,000,000,000: about 4 billion complex multiplications a point, so the first
  // point of the transient pass alone runs for many seconds.
  const slowDraw cases[] = {
      {"Icon, huge degree",
       "Icon1",
       {"0", "0", "-2.5", "0", "0.9", "2.5", "0", "2000000000"},
       "1000",
       1},
      {"Icon, huge degree, threads",
       "Icon1",
       {"0", "0", "-2.5", "0", "0.9", "2.5", "0", "2000000000"},
       "100000",
       4},
      {"Icon 2, huge n p",
       "Icon2",
       {"0", "0", "-1", "-0.02", "-0.75", "0.04", "1.5", "3", "700000000"},
       "1000",
       1},
      // With b = 0 the power's base is c on every step: 65,535 factors that keep changing.
      {"Hopalong, large exponent",
       "Hopalong1",
       {"0.5", "0", "0.2", "0", "1.00001", "65535"},
       "4000000",
       1},
      {"Hopalong, large exponent, threads",
       "Hopalong1",
       {"0.5", "0", "0.2", "0", "1.00001", "65535"},
       "4000000",
       4},
      // The orbit at r = 0 stays at the origin: 2 billion steps of the extent pass.
      {"KAM torus, huge count", "KAMTorus1", {"1.3", "1", "1", "100"}, "2000000000", 1},
      {"KAM torus, huge count, threads", "KAMTorus1", {"1.3", "1", "0.5", "100"}, "2000000000", 4},
  };
  for (const slowDraw &c : cases) {
    drawRequest request;
    request.procedureIndex = procedureIndexOf(c.item);
    std::size_t k = 0;
    for (const char *p : c.params) request.params[k++] = p;
    request.points = c.points;
    request.geometry.imageWidth = request.geometry.imageHeight = 64;
    request.threads = c.threads;
    const double seconds = secondsToStop(request, 0.2);
    // Generous against a loaded machine; the figure itself is printed below.
    EXPECT_LT(seconds, 2.0) << c.what;
    std::printf("[ cancel   ] %s: stopped %.1f ms after the flag\n", c.what, seconds * 1e3);
  }
}

} // namespace
} // namespace kaleidra
