// The command line of kaleidra-render and its usage text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/image_file.h"

namespace kaleidra::cli {

extern const char usageText[];
// The line after a usage error's own.
extern const char tryHelpText[];
// --version: the program's name and version.
extern const char versionText[];

struct renderArguments {
  std::optional<int> width, height; // --size: replaces the file's image width
  bool noRotate = false;
  int threads = 0; // --threads: 0 every core
  bool info = false;
  bool quiet = false;
  bool help = false;
  // --format: the output's format whatever its name says; without it the name's
  // extension (.png, .bmp or .dib) decides, and standard output ("-") gets PNG.
  std::optional<imageFormat> format;
  std::string input, output; // "-": standard input, standard output

  bool version = false;
  // Animation: --frames N [--from K] writes frames K ... K+N-1, `output` being the pattern
  // (empty with --video alone); --video FILE encodes them.
  std::optional<std::uint64_t> frames;
  std::uint64_t from = 1;
  std::string video;
  // Batch: --out-dir DIR with every file an input; --shard I/N keeps inputs I, I+N, ...
  std::optional<std::string> outDir;
  std::vector<std::string> inputs;
  std::optional<int> shardIndex, shardCount;
  std::optional<int> jobs; // -j N: pictures drawn side by side
  // Discover: --discover N [--procedure NAME] [--near FILE] [--seed S] with --out-dir DIR.
  std::optional<std::uint64_t> discover;
  std::string procedure, near;
  std::optional<std::uint64_t> seed;
  bool draft = false;       // --draft: a draft picture instead of the exact one
  double refineSeconds = 0; // --refine SECONDS: density pictures refined that long
  // The parameter map: --parameter-map A,B --range A0,A1,B0,B1 INPUT OUTPUT.
  std::string mapFields; // "A,B" as given
  std::optional<std::array<double, 4>> mapRange;
};

// The parsed arguments, or the reason they are wrong in `problem` (then nothing else counts).
struct parsedArguments {
  renderArguments arguments;
  std::string problem;
};

parsedArguments parseArguments(const std::vector<std::string> &args);

// The format a picture named `output` is written in.
imageFormat outputFormat(const std::string &output, std::optional<imageFormat> format);

} // namespace kaleidra::cli
