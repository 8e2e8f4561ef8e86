// The renderer's listener on a draw's progress: it moves the progress bar, and an
// interrupt (Ctrl-C) becomes the user's abort of the running draw.
#pragma once

#include <atomic>
#include <cstdint>

#include "cli/progress_bar.h"
#include "engine/draw_request.h"

namespace kaleidra::cli {

// Moves `bar` (nullptr: no bar) with the count of the draw.
class barProgress : public progressSink {
public:
  explicit barProgress(ProgressBar *bar) : bar_(bar) {}
  void progress(std::uint32_t count) override;

private:
  ProgressBar *bar_;
};

// Turns `bar` over to the paint's rows at the paint's first report and moves it with them.
class paintProgress : public progressSink {
public:
  paintProgress(ProgressBar &bar, std::uint64_t rows) : bar_(bar), rows_(rows) {}
  void progress(std::uint32_t rowsPainted) override;

private:
  ProgressBar &bar_;
  std::uint64_t rows_;
  bool started_ = false;
};

// The flag that SIGINT, SIGTERM or SIGHUP raises once listenForInterrupt has installed
// the handler (a signal inherited as ignored stays ignored). A second signal ends the
// program at once with "Aborted.", removing the temporary file of a write in progress.
// SIGPIPE is ignored: a write to a closed pipe fails as an unwritable file.
const std::atomic<bool> &interruptFlag();
bool wasInterrupted();
void listenForInterrupt();

} // namespace kaleidra::cli
