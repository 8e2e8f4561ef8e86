// A shared counter hands out the pieces; the results go wherever `work` puts them, so the
// order in which threads finish changes nothing.
#include "cli/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "cli/draw_progress.h"

namespace kaleidra::cli {

void runSideBySide(std::size_t count, int jobs, const std::function<void(std::size_t)> &work) {
  std::atomic<std::size_t> next{0};
  auto worker = [&] {
    for (std::size_t i; !interruptFlag().load() && (i = next.fetch_add(1)) < count;) work(i);
  };
  const std::size_t threads =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(jobs, 1)), count);
  if (threads <= 1) {
    worker();
    return;
  }
  std::vector<std::jthread> pool;
  for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(worker);
}

int defaultJobs() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace kaleidra::cli
