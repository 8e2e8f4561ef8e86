// Parsing of the command line: options anywhere before "--", then exactly two files.
#include "cli/arguments.h"

#include <cstdint>

namespace kaleidra::cli {

const char usageText[] =
    "usage: kaleidra-render [--size N | --size WxH] [--no-rotate] [--threads N] [--info] "
    "[--quiet] INPUT.cfg OUTPUT\n"
    "\n"
    "Draws the configuration INPUT.cfg as the program shows it after loading it, and writes\n"
    "the picture to OUTPUT: PNG when the name ends in \".png\", otherwise a Windows bitmap.\n"
    "\n"
    "  --size N, --size WxH  an N x N or W x H image instead of the file's image width\n"
    "  --no-rotate           do not rotate simple orbits\n"
    "  --threads N           draw on N threads (default: every core; 1: one thread)\n"
    "  --info                print the picture's name, size, view and colour statistics\n"
    "  --quiet               no progress bar\n"
    "\n"
    "Exit status: 0 on success, 1 when the drawing fails, 2 for a file that cannot be read\n"
    "or wrong usage.\n";

namespace {

// A side of the image: 1 ... 65535 decimal digits, nothing else.
std::optional<int> side(const std::string &text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 65535) return std::nullopt;
  return v;
}

// A thread count: 1 ... 1024 decimal digits.
std::optional<int> threadCount(const std::string &text) {
  if (text.empty() || text.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 1024) return std::nullopt;
  return v;
}

bool parseSize(const std::string &text, renderArguments &a) {
  std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) {
    a.width = a.height = side(text);
  } else {
    a.width = side(text.substr(0, x));
    a.height = side(text.substr(x + 1));
  }
  return a.width && a.height;
}

} // namespace

parsedArguments parseArguments(const std::vector<std::string> &args) {
  parsedArguments result;
  renderArguments &a = result.arguments;
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      a.help = true;
    } else if (arg == "--no-rotate") {
      a.noRotate = true;
    } else if (arg == "--info") {
      a.info = true;
    } else if (arg == "--quiet") {
      a.quiet = true;
    } else if (arg == "--size" || arg.rfind("--size=", 0) == 0) {
      std::string value;
      if (arg == "--size") {
        if (i + 1 == args.size()) return {a, "--size needs a size (N or WxH)"};
        value = args[++i];
      } else {
        value = arg.substr(7);
      }
      if (!parseSize(value, a))
        return {a, "'" + value + "' is not a size (N or WxH, each 1 to 65535)"};
    } else if (arg == "--threads" || arg.rfind("--threads=", 0) == 0) {
      std::string value;
      if (arg == "--threads") {
        if (i + 1 == args.size()) return {a, "--threads needs a number of threads"};
        value = args[++i];
      } else {
        value = arg.substr(10);
      }
      const std::optional<int> count = threadCount(value);
      if (!count) return {a, "'" + value + "' is not a number of threads (1 to 1024)"};
      a.threads = *count;
    } else {
      return {a, "unknown option '" + arg + "'"};
    }
  }
  if (a.help) return result;
  if (files.size() != 2)
    return {a, files.size() < 2 ? "INPUT.cfg and OUTPUT are needed" : "too many files"};
  a.input = files[0];
  a.output = files[1];
  return result;
}

} // namespace kaleidra::cli
