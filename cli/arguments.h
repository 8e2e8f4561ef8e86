// The command line of kaleidra-render and its usage text.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kaleidra::cli {

extern const char usageText[];

struct renderArguments {
  std::optional<int> width, height; // --size: replaces the file's image width
  bool noRotate = false;
  int threads = 0; // --threads: 0 every core
  bool info = false;
  bool quiet = false;
  bool help = false;
  std::string input, output;
};

// The parsed arguments, or the reason they are wrong in `problem` (then nothing else counts).
struct parsedArguments {
  renderArguments arguments;
  std::string problem;
};

parsedArguments parseArguments(const std::vector<std::string> &args);

} // namespace kaleidra::cli
