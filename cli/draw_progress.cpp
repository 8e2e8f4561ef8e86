// Progress of the renderer's draw, and SIGINT, SIGTERM and SIGHUP as its abort.
#include "cli/draw_progress.h"

#include <unistd.h>

#include <csignal>

#include "cli/video.h"
#include "files/safe_file.h"

namespace kaleidra::cli {

namespace {

std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// The first signal sets the flag: the draw, the paint and the write stop at their next
// look and the run ends with "Aborted.". A second one ends the process at once, without
// the temporary file of a write in progress.
void onInterrupt(int) {
  if (!interrupted.exchange(true, std::memory_order_relaxed)) return;
  // The encoder first, so that it cannot write again into a file removed here.
  stopEncoderNow();
  removePendingTemporaryFile();
  static const char text[] = "Aborted.\n";
  [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text, sizeof text - 1);
  ::_exit(1);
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

bool wasInterrupted() { return interrupted.load(std::memory_order_relaxed); }

void listenForInterrupt() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old {};
    // A signal the parent chose to ignore (nohup, a shell's background job) stays ignored.
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
  // A reader that goes away makes the write fail with its own message instead of ending
  // the process without a word.
  std::signal(SIGPIPE, SIG_IGN);
}

} // namespace kaleidra::cli
