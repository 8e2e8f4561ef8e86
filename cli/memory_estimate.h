// A budget that lets the renderer's pictures drawn side by side share the memory the
// process can take (render/draw_memory estimates each draw).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace kaleidra::cli {

// The available memory shared out among pictures drawn at the same time: a picture waits
// until its share is free, and one that needs more than all of it is refused at once.
class memoryBudget {
public:
  explicit memoryBudget(std::uint64_t total) : total_(total), free_(total) {}
  std::uint64_t total() const { return total_; }
  // False at once when `bytes` exceed the whole budget; otherwise waits for them.
  bool acquire(std::uint64_t bytes);
  void release(std::uint64_t bytes);

private:
  std::mutex mutex_;
  std::condition_variable freed_;
  const std::uint64_t total_;
  std::uint64_t free_;
};

} // namespace kaleidra::cli
