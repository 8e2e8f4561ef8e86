// Progress of the renderer's draw, and Ctrl-C as its abort.
#include "cli/draw_progress.h"

#include <csignal>

namespace kaleidra::cli {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onInterrupt(int) {
  interrupted.store(true, std::memory_order_relaxed);
  std::signal(SIGINT, SIG_DFL);
}

} // namespace

void barProgress::progress(std::uint32_t count) {
  if (bar_) bar_->update(count);
}

void paintProgress::progress(std::uint32_t rowsPainted) {
  if (!started_) {
    started_ = true;
    bar_.begin(rows_, "painting ");
  }
  bar_.update(rowsPainted);
}

const std::atomic<bool> &interruptFlag() { return interrupted; }

void listenForInterrupt() { std::signal(SIGINT, onInterrupt); }

} // namespace kaleidra::cli
