// The renderer's listener on the engine's progress hook: it moves the progress bar and
// turns an interrupt (Ctrl-C) into the user's abort of the running draw.
#pragma once

#include <cstdint>

#include "cli/progress_bar.h"

namespace kaleidra::cli {

// Installs the progress hook for `bar` (nullptr: no bar) and the interrupt handler; a second
// interrupt ends the program at once.
void listenToProgress(ProgressBar *bar);

// The number of iterations the current draw reports up to, from its points text: 16 times
// the points when a hit-count row oversamples; 0 when the text is no number.
std::uint64_t progressTotal();

} // namespace kaleidra::cli
