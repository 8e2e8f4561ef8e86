// Parsing of the command line: options anywhere before "--", then exactly two files.
#include "cli/arguments.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "cli/frame_pattern.h"

namespace kaleidra::cli {

const char usageText[] =
    "usage: kaleidra-render [options] INPUT OUTPUT\n"
    "       kaleidra-render [options] --frames N [--from K] [--video FILE] INPUT [PATTERN]\n"
    "       kaleidra-render [options] --out-dir DIR [--shard I/N] INPUT...\n"
    "       kaleidra-render [options] --discover N [--procedure NAME] [--near FILE]\n"
    "                       [--seed S] --out-dir DIR\n"
    "       kaleidra-render [options] --parameter-map A,B --range A0,A1,B0,B1 INPUT OUTPUT\n"
    "\n"
    "Draws the configuration INPUT (a .cfg file, or a PNG written by Kaleidra) as the\n"
    "program shows it after loading it, and writes the picture to OUTPUT: PNG when the name\n"
    "ends in \".png\" (carrying its configuration), a Windows bitmap for \".bmp\" or \".dib\".\n"
    "An INPUT of - is read from standard input; an OUTPUT of - goes to standard output.\n"
    "\n"
    "  -s, --size N|WxH      an N x N or W x H image (up to 65535 x 65535)\n"
    "  --format png|bmp      write OUTPUT in this format, whatever its name (- : png)\n"
    "  --no-rotate           do not rotate simple orbits\n"
    "  --threads N           draw on N threads (default: every core; 1: one thread)\n"
    "  --info                print the picture's name, size, view and colour statistics\n"
    "  -q, --quiet           no progress bar\n"
    "  --draft               a quick draft: the orbit in double precision, several at once\n"
    "  --refine SECONDS      in density colouring, add points of independent orbits for\n"
    "                        SECONDS after the draw (the picture records the points)\n"
    "  --frames N            N frames of the animation, each one timer tick further;\n"
    "                        PATTERN holds the frame's number, as in frame-%04d.png\n"
    "  --from K              the first frame is the picture after K ticks (default 1)\n"
    "  --video FILE          encode the frames with ffmpeg into FILE (.mp4, .webm, .gif)\n"
    "  --out-dir DIR         every file is an INPUT; DIR/NAME.png for each\n"
    "  --shard I/N           only inputs I, I+N, I+2N, ... of the list\n"
    "  -j N, --jobs N        draw N pictures at a time (default: the number of cores)\n"
    "  --discover N          search for N striking attractors and draw them into\n"
    "                        --out-dir DIR with a contact sheet DIR/index.html\n"
    "  --procedure NAME      the procedure searched (default: all of them)\n"
    "  --near FILE           search near the configuration in FILE\n"
    "  --seed S              the search's seed: the same seed, the same pictures\n"
    "  --parameter-map A,B   picture the largest Lyapunov exponent of INPUT over its\n"
    "                        coefficients A (across) and B (up), by their names\n"
    "  --range A0,A1,B0,B1   the map's rectangle: A from A0 to A1, B from B0 to B1\n"
    "  -h, --help            this text\n"
    "  -v, -V, --version     the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a drawing fails, 2 for a file that cannot be read\n"
    "or wrong usage.\n";

#ifndef KALEIDRA_VERSION
#define KALEIDRA_VERSION "unknown"
#endif

const char versionText[] = "kaleidra-render " KALEIDRA_VERSION "\n";

const char tryHelpText[] = "Try 'kaleidra-render --help'.\n";

namespace {

// A side of the image: 1 ... 65535 decimal digits, nothing else.
std::optional<int> side(const std::string &text) {
  // Five characters at most keep v within 99999, so the sum cannot overflow. Leading zeros count
  // towards the length: "00800" is 800, but "000800" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::int32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  // Five digits can still spell 0 or 99999, so the range needs its own test.
  if (v < 1 || v > 65535) return std::nullopt;
  return v;
}

// A whole number from `least` to `most`, decimal digits only.
std::optional<std::uint64_t> count(const std::string &text, std::uint64_t least,
                                   std::uint64_t most) {
  // Eighteen digits reach at most 999999999999999999, which fits in 64 bits, so the loop needs no
  // overflow test. A limit passed as `most` above that value could never be reached.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (v < least || v > most) return std::nullopt;
  return v;
}

bool parseShard(const std::string &text, renderArguments &a) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  const auto n = count(text.substr(slash + 1), 1, 1000000);
  const auto i = count(text.substr(0, slash), 1, n ? *n : 0);
  if (!n || !i) return false;
  a.shardIndex = static_cast<int>(*i);
  a.shardCount = static_cast<int>(*n);
  return true;
}

bool hasVideoExtension(const std::string &path) {
  for (const char *extension : {".mp4", ".webm", ".gif"}) {
    const std::string e = extension;
    // The strict comparison wants at least one character before the extension, so a bare ".mp4" is
    // refused. Case matters: "a.MP4" does not match.
    if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

// A thread count: 1 ... 1024 decimal digits.
std::optional<int> threadCount(const std::string &text) {
  // Four characters keep v below 10000. Zero is refused, so every core is asked for by leaving the
  // option out.
  if (text.empty() || text.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < 1 || v > 1024) return std::nullopt;
  return v;
}

// "A0,A1,B0,B1": four finite numbers, each pair of two different values.
std::optional<std::array<double, 4>> mapRangeOf(const std::string &text) {
  std::array<double, 4> v{};
  const char *p = text.data(), *end = text.data() + text.size();
  for (std::size_t i = 0; i < 4; ++i) {
    if (i > 0) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
    if (p != end && *p == '+') ++p;
    const auto [next, error] = std::from_chars(p, end, v[i]);
    if (error != std::errc() || !std::isfinite(v[i])) return std::nullopt;
    p = next;
  }
  if (p != end || v[0] == v[1] || v[2] == v[3]) return std::nullopt;
  return v;
}

bool endsWith(const std::string &text, const std::string &end) {
  // The length test has to come first: with a shorter text the subtraction would wrap round and
  // compare would throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The extensions that name a format; any other needs --format, so that a.jpg is not
// quietly written as a bitmap.
bool namesAFormat(const std::string &output) {
  if (output.find_last_of('.') == std::string::npos ||
      (output.find_last_of('/') != std::string::npos &&
       output.find_last_of('.') < output.find_last_of('/')))
    return false;
  // The match is case-sensitive, so "a.PNG" counts as naming no format and needs --format.
  return endsWith(output, ".png") || endsWith(output, ".bmp") || endsWith(output, ".dib");
}

std::string unnamedFormat(const std::string &output) {
  return "'" + output + "' does not end in .png, .bmp or .dib (give --format png or --format bmp)";
}

// "800" sets both sides to 800, and "800x600" sets 800 and 600. Only the first x splits, so
// "800x600x2" fails on its second half. A failure can leave one side set, so the sizes may be used
// only after a true result.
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

// The option of `arg` that takes a value, given as "--name value", "--name=value" or, for
// -j, "-jN".
std::optional<std::string> valueOption(const std::string &arg) {
  for (const char *option :
       {"--frames", "--from", "--video", "--out-dir", "--shard", "--jobs", "--discover",
        "--procedure", "--near", "--seed", "--parameter-map", "--range"}) {
    const std::string name = option;
    if (arg == name || arg.rfind(name + "=", 0) == 0) return name;
  }
  if (arg.rfind("-j", 0) == 0) return std::string("-j");
  return std::nullopt;
}

} // namespace

parsedArguments parseArguments(const std::vector<std::string> &args) {
  parsedArguments result;
  renderArguments &a = result.arguments;
  std::vector<std::string> files;
  bool optionsEnded = false, fromGiven = false;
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
    } else if (arg == "--quiet" || arg == "-q") {
      a.quiet = true;
    } else if (arg == "--draft") {
      a.draft = true;
    } else if (arg == "--refine") {
      if (i + 1 == args.size()) return {a, "--refine needs a number of seconds"};
      const std::string value = args[++i];
      char *end = nullptr;
      const double seconds = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !(seconds >= 0) || seconds > 1e6)
        return {a, "'" + value + "' is not a number of seconds"};
      a.refineSeconds = seconds;
    } else if (arg == "--size" || arg.rfind("--size=", 0) == 0 || arg.rfind("-s", 0) == 0) {
      std::string value;
      if (arg == "--size" || arg == "-s") {
        if (i + 1 == args.size()) return {a, "--size needs a size (N or WxH)"};
        value = args[++i];
      } else {
        value = arg.substr(arg[1] == 's' ? 2 : 7);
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
      const std::optional<int> threads = threadCount(value);
      if (!threads) return {a, "'" + value + "' is not a number of threads (1 to 1024)"};
      a.threads = *threads;
    } else if (arg == "--version" || arg == "-V" || arg == "-v") {
      a.version = true;
    } else if (arg == "--format" || arg.rfind("--format=", 0) == 0) {
      std::string value;
      if (arg == "--format") {
        if (i + 1 == args.size()) return {a, "--format needs png or bmp"};
        value = args[++i];
      } else {
        value = arg.substr(9);
      }
      if (value == "png")
        a.format = imageFormat::png;
      else if (value == "bmp")
        a.format = imageFormat::bitmap;
      else
        return {a, "'" + value + "' is not a format (png or bmp)"};
    } else if (const std::optional<std::string> name = valueOption(arg)) {
      std::string value;
      if (arg.size() > name->size()) {
        value = arg.substr(name->size() + (arg[name->size()] == '=' ? 1 : 0));
      } else {
        if (i + 1 == args.size()) return {a, *name + " needs a value"};
        value = args[++i];
      }
      if (*name == "--frames") {
        a.frames = count(value, 1, 1000000000);
        if (!a.frames) return {a, "'" + value + "' is not a number of frames (1 or more)"};
      } else if (*name == "--from") {
        const auto k = count(value, 0, 1000000000000);
        if (!k) return {a, "'" + value + "' is not a frame number (0 or more)"};
        a.from = *k;
        fromGiven = true;
      } else if (*name == "--video") {
        if (!hasVideoExtension(value)) return {a, "the video must end in .mp4, .webm or .gif"};
        a.video = value;
      } else if (*name == "--out-dir") {
        if (value.empty()) return {a, "--out-dir needs a folder"};
        a.outDir = value;
      } else if (*name == "--discover") {
        a.discover = count(value, 1, 10000);
        if (!a.discover) return {a, "'" + value + "' is not a number of pictures (1 to 10000)"};
      } else if (*name == "--procedure") {
        if (value.empty()) return {a, "--procedure needs a name"};
        a.procedure = value;
      } else if (*name == "--near") {
        if (value.empty()) return {a, "--near needs a file"};
        a.near = value;
      } else if (*name == "--seed") {
        a.seed = count(value, 0, 999999999999999999ull);
        if (!a.seed) return {a, "'" + value + "' is not a seed (a whole number)"};
      } else if (*name == "--parameter-map") {
        const std::size_t comma = value.find(',');
        if (comma == std::string::npos || comma == 0 || comma + 1 == value.size() ||
            value.find(',', comma + 1) != std::string::npos)
          return {a, "'" + value + "' is not two coefficients (A,B, as in a,b)"};
        a.mapFields = value;
      } else if (*name == "--range") {
        a.mapRange = mapRangeOf(value);
        if (!a.mapRange)
          return {a,
                  "'" + value + "' is not a range (A0,A1,B0,B1, each pair two different numbers)"};
      } else if (*name == "--shard") {
        if (!parseShard(value, a)) return {a, "'" + value + "' is not a shard (I/N, 1 <= I <= N)"};
      } else {
        const auto j = count(value, 1, 4096);
        if (!j) return {a, "'" + value + "' is not a number of jobs (1 to 4096)"};
        a.jobs = static_cast<int>(*j);
      }
    } else {
      return {a, "unknown option '" + arg + "'"};
    }
  }
  if (a.help || a.version) return result;
  if (fromGiven && !a.frames) return {a, "--from needs --frames"};
  if (!a.video.empty() && !a.frames) return {a, "--video needs --frames"};
  if (a.shardCount && !a.outDir) return {a, "--shard needs --out-dir"};
  if (!a.discover && (a.seed || !a.procedure.empty() || !a.near.empty()))
    return {a, "--procedure, --near and --seed need --discover"};
  if (a.mapFields.empty() != !a.mapRange)
    return {a, a.mapRange ? "--range needs --parameter-map" : "--parameter-map needs --range"};
  if (!a.mapFields.empty() &&
      (a.discover || a.outDir || a.frames || a.draft || a.info || a.noRotate))
    return {a, "--parameter-map goes with none of --discover, --out-dir, --frames, --draft, "
               "--info and --no-rotate"};
  if (a.discover) {
    if (!a.outDir) return {a, "--discover needs --out-dir"};
    if (a.frames || a.shardCount) return {a, "--discover goes with neither --frames nor --shard"};
    if (!files.empty()) return {a, "--discover takes no INPUT (--near FILE starts from one)"};
    if (!a.procedure.empty() && !a.near.empty())
      return {a, "--procedure and --near do not go together"};
    // What it would silently ignore: its pictures are PNG, drawn exactly, its report the
    // contact sheet.
    if (a.format) return {a, "--format and --discover do not go together (Discover writes PNG)"};
    if (a.draft) return {a, "--draft and --discover do not go together (found pictures are exact)"};
    if (a.info) return {a, "--info and --discover do not go together (see index.html)"};
    return result;
  }
  if (a.outDir) {
    if (a.frames) return {a, "--frames and --out-dir do not go together"};
    if (a.format) return {a, "--format and --out-dir do not go together (a batch writes PNG)"};
    if (files.empty()) return {a, "at least one INPUT is needed"};
    for (const std::string &file : files)
      if (file == "-") return {a, "standard input (-) cannot be an INPUT of a batch"};
    a.inputs = files;
    return result;
  }
  // With --video the frames need not be kept.
  const std::size_t least = a.frames && !a.video.empty() ? 1 : 2;
  if (files.size() < least || files.size() > 2)
    return {a, files.size() < least ? "INPUT.cfg and OUTPUT are needed" : "too many files"};
  a.input = files[0];
  if (files.size() == 2) a.output = files[1];
  if (a.frames && a.output == standardOutputName)
    return {a, "frames cannot go to standard output; give a PATTERN or --video"};
  if (a.frames && !a.output.empty() && !parseFramePattern(a.output))
    return {a, "the frame pattern '" + a.output +
                   "' must hold one number such as %d or %04d (and %% for a percent sign)"};
  if (!a.output.empty() && a.output != standardOutputName && !a.format && !namesAFormat(a.output))
    return {a, unnamedFormat(a.output)};
  return result;
}

// An explicit format wins over everything, even for "-". Any name savesAsPng does not accept
// becomes a bitmap, so this relies on parseArguments having refused names such as "a.jpg" that
// come without --format.
imageFormat outputFormat(const std::string &output, std::optional<imageFormat> format) {
  if (format) return *format;
  if (output == standardOutputName) return imageFormat::png;
  return savesAsPng(output) ? imageFormat::png : imageFormat::bitmap;
}

} // namespace kaleidra::cli
