// kaleidra-render: draws a configuration file into a PNG or bitmap file without a window;
// also batches of inputs and the frames of an animation.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/arguments.h"
#include "cli/draw_progress.h"
#include "cli/picture_runs.h"
#include "cli/render_job.h"
#include "render/draw_memory.h"

using namespace kaleidra;

namespace {

int run(const cli::renderArguments &args) {
  cli::ProgressBar bar(stderr, !args.quiet && ::isatty(STDERR_FILENO));
  cli::listenForInterrupt();
  cli::memoryBudget budget(availableMemory());
  const cli::pictureOutcome o = cli::runPictureJob(
      {args.input, args.output, 0},
      {args.width, args.height, args.noRotate, args.info, args.threads}, bar, budget);
  if (o.exitCode != cli::success) {
    std::fprintf(stderr, "%s\n", o.message.c_str());
    return o.exitCode;
  }
  std::fputs(o.info.c_str(), stdout);
  return cli::success;
}

} // namespace

int main(int argc, char **argv) {
  cli::parsedArguments parsed =
      cli::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.problem.empty()) {
    std::fprintf(stderr, "kaleidra-render: %s\n%s", parsed.problem.c_str(), cli::usageText);
    return cli::usageOrInput;
  }
  const cli::renderArguments &a = parsed.arguments;
  if (a.help) {
    std::fputs(cli::usageText, stdout);
    return cli::success;
  }
  if (a.version) {
    std::fputs(cli::versionText, stdout);
    return cli::success;
  }
  if (a.outDir) return cli::runBatch(a);
  if (a.frames) return cli::runFrames(a);
  return run(a);
}
