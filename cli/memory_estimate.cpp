// The budget of the pictures drawn at once.
#include "cli/memory_estimate.h"

namespace kaleidra::cli {

bool memoryBudget::acquire(std::uint64_t bytes) {
  if (bytes > total_) return false;
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return free_ >= bytes; });
  free_ -= bytes;
  return true;
}

void memoryBudget::release(std::uint64_t bytes) {
  {
    std::lock_guard lock(mutex_);
    free_ += bytes;
  }
  freed_.notify_all();
}

} // namespace kaleidra::cli
