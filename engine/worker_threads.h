// The threads of one draw: how many a request asks for, and a small group of threads that
// is always joined (also when the code that started it leaves by an exception).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace kaleidra {

// The number of threads for a requested count: 0 means every core, 1 the serial path.
inline unsigned drawThreads(int requested) {
  if (requested > 0) return static_cast<unsigned>(requested);
  return std::max(1u, std::thread::hardware_concurrency());
}

// Threads started one by one and joined when the group ends. The first exception that
// escapes any of them is kept for rethrowFirst(); the others are dropped.
class threadGroup {
public:
  threadGroup() = default;
  threadGroup(const threadGroup &) = delete;
  threadGroup &operator=(const threadGroup &) = delete;
  ~threadGroup() { join(); }

  template <class Fn> void start(Fn fn) {
    threads_.emplace_back([this, fn = std::move(fn)]() mutable {
      try {
        fn();
      } catch (...) {
        keep(std::current_exception());
      }
    });
  }

  void join() {
    for (std::thread &t : threads_)
      if (t.joinable()) t.join();
    threads_.clear();
  }

  // After join(): the exception that ended a thread first, if any.
  void rethrowFirst() {
    if (first_) std::rethrow_exception(std::exchange(first_, nullptr));
  }

private:
  void keep(std::exception_ptr e) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!first_) first_ = std::move(e);
  }

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::exception_ptr first_;
};

// Sets the flag when the scope is left, so that workers stop before they are joined.
struct stopOnExit {
  std::atomic<bool> &flag;
  ~stopOnExit() { flag.store(true, std::memory_order_relaxed); }
};

// The stages of a pipeline's slots: a thread waits until a slot's counter holds the stage
// it needs, or until the pipeline is stopped (then false). Stopping moves every counter
// to a value no one waits for, so that every waiter wakes.
inline constexpr std::uint64_t stoppedStage = ~std::uint64_t(0);

inline bool awaitStage(const std::atomic<std::uint64_t> &stage, std::uint64_t wanted,
                       const std::atomic<bool> &stopped) {
  for (;;) {
    const std::uint64_t seen = stage.load(std::memory_order_acquire);
    if (seen == wanted) return true;
    if (stopped.load(std::memory_order_acquire)) return false;
    stage.wait(seen, std::memory_order_acquire);
  }
}

inline void advanceStage(std::atomic<std::uint64_t> &stage, std::uint64_t value) {
  stage.store(value, std::memory_order_release);
  stage.notify_all();
}

inline void stopStage(std::atomic<std::uint64_t> &stage) { advanceStage(stage, stoppedStage); }

} // namespace kaleidra
