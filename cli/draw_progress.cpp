// The engine reports progress with the iteration count as the label shows it ("1,200,000");
// an interrupt only raises a flag, which the next report turns into drawState "aborted".
#include "cli/draw_progress.h"

#include <csignal>
#include <string>

#include "numbers/number_text.h"
#include "engine/ProcUnit1.h"
#include "numbers/errors.h"

namespace kaleidra::cli {

namespace {

ProgressBar *activeBar = nullptr;
volatile std::sig_atomic_t interrupted = 0;

void onInterrupt(int) {
  interrupted = 1;
  std::signal(SIGINT, SIG_DFL);
}

void onProgressLabel(const std::string &text) {
  if (interrupted) drawState = drawStateKind::aborted;
  if (!activeBar) return;
  std::uint64_t count = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') count = count * 10 + static_cast<std::uint64_t>(c - '0');
  activeBar->update(count);
}

} // namespace

void listenToProgress(ProgressBar *bar) {
  activeBar = bar;
  setProgressHooks(onProgressLabel, nullptr);
  std::signal(SIGINT, onInterrupt);
}

std::uint64_t progressTotal() {
  try {
    std::int32_t points = textToInteger(currentInputs.points);
    if (points < 0) return 0;
    bool oversampled = procedureTable[currentIndex].hitCounts && oversample;
    return static_cast<std::uint64_t>(points) * (oversampled ? 16 : 1);
  } catch (const ConversionError &) {
    return 0;
  }
}

} // namespace kaleidra::cli
