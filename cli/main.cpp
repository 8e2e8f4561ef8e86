// kaleidra-render: draws a configuration file into a PNG or bitmap file without a window.
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "cli/arguments.h"
#include "cli/draw_progress.h"
#include "cli/render_session.h"
#include "files/configuration_file.h"
#include "files/image_file.h"

using namespace kaleidra;

namespace {

enum exitCode { success = 0, drawFailed = 1, usageOrInput = 2 };

int run(const cli::renderArguments &args) {
  cli::renderSession session;
  if (!session.loadInput(args.input)) {
    std::fprintf(stderr, "%s\n", unableToReadFile);
    return usageOrInput;
  }
  Document &doc = session.document;
  if (args.width) {
    doc.geometry.imageWidth = static_cast<std::uint16_t>(*args.width);
    doc.geometry.imageHeight = static_cast<std::uint16_t>(*args.height);
  }
  if (args.noRotate) doc.setDoNotRotate(true);
  doc.drawThreads = args.threads;

  cli::ProgressBar bar(stderr, !args.quiet && ::isatty(STDERR_FILENO));
  cli::listenForInterrupt();
  const std::string failure = session.drawPicture(bar);
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return drawFailed;
  }
  try {
    writeImageFile(args.output, doc.mainImage);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return drawFailed;
  }
  if (args.info) session.printInfo(stdout);
  return success;
}

} // namespace

int main(int argc, char **argv) {
  cli::parsedArguments parsed =
      cli::parseArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.problem.empty()) {
    std::fprintf(stderr, "kaleidra-render: %s\n%s", parsed.problem.c_str(), cli::usageText);
    return usageOrInput;
  }
  if (parsed.arguments.help) {
    std::fputs(cli::usageText, stdout);
    return success;
  }
  return run(parsed.arguments);
}
