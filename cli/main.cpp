// kaleidra-render: draws a configuration file into a PNG or bitmap file without a window;
// also batches of inputs and the frames of an animation.
#include <cstdio>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "cli/arguments.h"
#include "cli/discover_run.h"
#include "cli/draw_progress.h"
#include "cli/parameter_map_run.h"
#include "cli/picture_runs.h"
#include "cli/render_job.h"
#include "render/draw_memory.h"

using namespace kaleidra;

namespace {

// Under an address-space limit every thread's own malloc arena reserves 64 MiB that the
// limit counts, one for each thread that starts while the others run, and those can take
// the room the paint's threads need for their stacks, so that a picture that fits the
// estimate fails or not by the luck of where the limit falls. One arena keeps the process
// to what it allocates.
void oneArenaUnderAnAddressSpaceLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) mallopt(M_ARENA_MAX, 1);
}

int run(const cli::renderArguments &args) {
  cli::ProgressBar bar(stderr, !args.quiet && ::isatty(STDERR_FILENO));
  cli::listenForInterrupt();
  cli::memoryBudget budget(availableMemory());
  const cli::pictureOutcome o =
      cli::runPictureJob({args.input, args.output, 0},
                         {args.width, args.height, args.noRotate, args.info, args.threads,
                          args.format, args.draft, args.refineSeconds},
                         bar, budget);
  if (o.exitCode != cli::success) {
    if (!o.reason.empty()) std::fprintf(stderr, "kaleidra-render: %s\n", o.reason.c_str());
    std::fprintf(stderr, "%s\n", o.message.c_str());
    return o.exitCode;
  }
  std::fputs(o.info.c_str(), stdout);
  return cli::success;
}

} // namespace

int main(int argc, char **argv) {
  oneArenaUnderAnAddressSpaceLimit();
  cli::parsedArguments parsed =
      cli::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.problem.empty()) {
    std::fprintf(stderr, "kaleidra-render: %s\n%s", parsed.problem.c_str(), cli::tryHelpText);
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
  if (!a.mapFields.empty()) return cli::runParameterMap(a);
  if (a.discover) return cli::runDiscover(a);
  if (a.outDir) return cli::runBatch(a);
  if (a.frames) return cli::runFrames(a);
  return run(a);
}
