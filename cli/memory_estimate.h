// What a draw of the renderer will need in memory, what the machine has, and a budget that
// lets pictures drawn side by side share it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "document/document.h"

namespace kaleidra::cli {

// The peak of one draw of the document as it stands and the writing of its file: the
// buffer (oversampled where the document oversamples), the picture filled before the draw,
// the painted picture, the encoded file and a margin for the rest.
std::uint64_t drawMemoryNeeded(const Document &document);

// The memory this process can still take: the least of the system's available memory,
// the room under its control group's limit and its address-space limit.
std::uint64_t availableMemory();

// "750 MiB", "12.3 GiB".
std::string memoryAmount(std::uint64_t bytes);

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
