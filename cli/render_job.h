// One picture of the renderer from start to file: load the input, apply the options and
// the animation ticks, check the memory, draw, and write the image with its configuration.
// Every mode (one picture, a batch, the frames of an animation) runs its pictures so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/memory_estimate.h"
#include "cli/progress_bar.h"
#include "files/image_file.h"

namespace kaleidra {
class Document;
}

namespace kaleidra::cli {

// The options that shape every picture of a run.
struct pictureOptions {
  std::optional<int> width, height; // --size
  bool noRotate = false;
  bool info = false;
  int threads = 0;                   // --threads: 0 every core
  std::optional<imageFormat> format; // --format
  bool draft = false;                // --draft
  double refineSeconds = 0;          // --refine
};

struct pictureJob {
  std::string input, output;
  std::uint64_t ticks = 0; // animation ticks before the draw
};

// The renderer's exit codes.
enum exitCode { success = 0, drawFailed = 1, usageOrInput = 2 };

struct pictureOutcome {
  int exitCode = success;
  std::string message; // the failure's text; empty on success
  std::string info;    // the --info lines on success
  // "FILE: why" when an input could not be read, shown on a line before the message.
  std::string reason = {};
};

// Writes the picture's background alone into `file` (a draw that left nothing to paint);
// raises AbortSignal on a signal and what the file raises.
void writeBackground(imageFileSink &file, const Document &doc);

// Runs the job; `budget` holds the memory shared with pictures drawn at the same time.
pictureOutcome runPictureJob(const pictureJob &job, const pictureOptions &options, ProgressBar &bar,
                             memoryBudget &budget);

} // namespace kaleidra::cli
