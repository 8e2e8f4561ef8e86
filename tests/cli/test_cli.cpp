// kaleidra-render run as a user runs it: exit codes, the last line of standard error, no
// file after a failure, a small render whose picture and --info agree, pictures that carry
// their configuration, batches, animation frames, the memory check and signals.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/parameter_map.h"
#include "engine/procedure_registry.h"
#include "files/configuration_file.h"
#include "files/png_configuration.h"
#include "files/safe_file.h"
#include "render/parameter_map_picture.h"
#include "renderer_process.h"
#include "temporary_folder.h"

namespace fs = std::filesystem;
using kaleidra::readWholeFile;
using kaleidra::writeFileSafely;

using renderertest::catches;
using renderertest::outcome;

// Runs the built renderer as a child process and judges it from outside: by exit code, captured
// streams and the files it leaves. The fixture keeps inputs, outputs and both captured streams in
// one temporary folder; start spawns the child, finish waits for it and reads the streams back,
// and run chains the two. Since each start truncates the same two stream files, a child has to be
// finished before the next one is started. Pictures are compared as whole files where the bytes
// must match, and decoded with libpng where the pixels alone matter.
extern char **environ;

namespace {

// A decoded picture with its rows packed without padding, so rgb.size() / 3 is the number of
// pixels. The sizes are set after a complete decode, so a width of 0 tells the tests that decoding
// failed.
struct picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// Decodes a PNG file with libpng; an empty picture when it does not decode.
picture decodePng(const std::string &path) {
  // libpng's simplified interface wants the structure zeroed and its version set before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  // p already holds a sized buffer at this point, so a failed read returns a fresh empty picture
  // instead of p.
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

// Waits until the renderer has set up its signal handlers, the point from which a signal is
// its abort; false when it ended first or took more than a minute.
bool waitUntilCatching(pid_t pid, int signal) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!catches(pid, signal)) {
    // Zeroed because WNOHANG reports a child that is still running as success with si_pid 0.
    // WNOWAIT leaves an ended child to be collected, so finish can still read its exit status
    // afterwards.
    siginfo_t ended{};
    if (waitid(P_PID, pid, &ended, WEXITED | WNOHANG | WNOWAIT) != 0 || ended.si_pid == pid)
      return false;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

} // namespace

// The folder, and with it the input and output files, is set up anew for each test. Within one
// test, names are shared between runs: a second run replaces the captured streams of the first, so
// an outcome holds copies of the text rather than paths.
class Renderer : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (dir / name).string(); }
  // A copy of an example configuration, each "key=value" of `changes` replacing its key's
  // line (or added to the Display section).
  std::string example(const std::string &name, const std::vector<std::string> &changes) const {
    std::string text = readWholeFile(std::string(KALEIDRA_EXAMPLES) + "/" + name + ".cfg");
    for (const std::string &change : changes) {
      // The key keeps its equals sign, and the search below puts a line break before it:
      // "points=3000" looks for a line starting with "points=", so a longer key that merely ends
      // or begins with the same letters is not hit. A key on the very first line would not be
      // found, but that line is not preceded by a break.
      const std::string key = change.substr(0, change.find('=') + 1);
      const std::size_t at = text.find("\n" + key);
      // The 9 is the length of "[Display]", so a new key goes directly below the section header.
      // Otherwise the text from the key to the end of its line is replaced and the line's own
      // ending stays.
      if (at == std::string::npos)
        text.insert(text.find("[Display]") + 9, "\r\n" + change);
      else
        text.replace(at + 1, text.find_first_of("\r\n", at + 1) - at - 1, change);
    }
    // The copy takes the example's own name, so a second call for the same example overwrites the
    // first copy. A test that needs two variants at once has to save one under another name
    // through config.
    return config(name + ".cfg", text);
  }
  std::string config(const std::string &name, const std::string &text) const {
    writeFileSafely(path(name), text);
    return path(name);
  }

  // `environment`: the variables the renderer sees (nullptr: this process's).
  // renderer = false: args[0] is the program to run (a wrapper of the renderer).
  outcome run(std::vector<std::string> args, char **environment = environ,
              bool renderer = true) const {
    return finish(start(std::move(args), environment, {}, renderer));
  }

  // The renderer started without waiting for it (-1 when it could not be started);
  // `ignored`: signals it inherits as ignored.
  pid_t start(std::vector<std::string> args, char **environment = environ,
              std::initializer_list<int> ignored = {}, bool renderer = true) const {
    // Inserted before the pointers are taken, because inserting moves the strings. args is passed
    // by value so that data() gives writable text that lives until the spawn is done.
    if (renderer) args.insert(args.begin(), KALEIDRA_RENDER);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out = path("stdout"), err = path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Truncating clears the output of an earlier run, so finish does not read stale text behind a
    // shorter new one.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, ignoring;
    sigemptyset(&defaults);
    // The test runner may itself have been started with some of these signals ignored, and a child
    // would inherit that. Resetting them to their default action gives the child a known start;
    // those listed in ignored are taken out of the set again below, as the reset would undo them.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    sigemptyset(&ignoring);
    for (int signal : ignored) {
      sigdelset(&defaults, signal);
      sigaddset(&ignoring, signal);
    }
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    // Ignored dispositions are inherited: set them here for the child and put them back.
    struct sigaction ignore {
    }, saved[64];
    ignore.sa_handler = SIG_IGN;
    // An ignored signal stays ignored across an exec, while a caught one goes back to its default.
    // So the test process ignores the signals just for the length of the spawn, and saved, indexed
    // by signal number, brings its own dispositions back afterwards.
    for (int signal : ignored) sigaction(signal, &ignore, &saved[signal]);
    pid_t pid = -1;
    // posix_spawn returns an error number and does not promise a usable pid on failure, so pid is
    // set back to -1. It does not search PATH either, so argv[0] has to be a path.
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environment) != 0) pid = -1;
    for (int signal : ignored) sigaction(signal, &saved[signal], nullptr);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  // Collects the child and its output. A child killed by a signal yields -1, as does one that
  // could not be started, so an expected exit code of 1 after a signal also proves that the
  // renderer caught it and ended by itself.
  outcome finish(pid_t pid) const {
    outcome o;
    if (pid > 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    o.out = readWholeFile(path("stdout"));
    o.err = readWholeFile(path("stderr"));
    return o;
  }

  // The names in the folder that start with ".kaleidra-": temporary files of a write.
  std::vector<std::string> temporaryFiles() const {
    std::vector<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(dir))
      if (e.path().filename().string().rfind(".kaleidra-", 0) == 0)
        names.push_back(e.path().filename().string());
    return names;
  }

  // Members are initialised in the order they are declared, so folder must stay ahead of dir,
  // which takes its path.
  TemporaryFolder folder;
  fs::path dir = folder.path();
};

TEST_F(Renderer, WrongUsageIsOneLineAndAPointerToTheHelpAndExits2) {
  // The test creates none of these files, yet expects the pointer to the help rather than "Unable
  // to read file.": the arguments are judged before an input is opened. 65536 is just past the
  // largest accepted size, as 65535 passes the argument check in a later test.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{},
                                             {"only.cfg"},
                                             {"a.cfg", "b.png", "c.png"},
                                             {"--bogus", "a.cfg", "b.png"},
                                             {"--size", "0", "a.cfg", "b.png"},
                                             {"--size", "12x", "a.cfg", "b.png"},
                                             {"--size", "65536", "a.cfg", "b.png"},
                                             {"a.cfg", "b.png", "--size"},
                                             {"a.cfg", "b.jpg"},
                                             {"a.cfg", "noext"},
                                             {"--format", "jpg", "a.cfg", "b.png"}}) {
    outcome o = run(args);
    EXPECT_EQ(o.exitCode, 2) << testing::PrintToString(args);
    // rfind with position 0 tests for a prefix. Two line breaks mean one line for the message and
    // one for the pointer to the help.
    EXPECT_EQ(o.err.rfind("kaleidra-render: ", 0), 0u) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    EXPECT_EQ(o.lastErrorLine(), "Try 'kaleidra-render --help'.");
    EXPECT_EQ(o.out, "");
  }
  EXPECT_NE(run({"a.cfg", "b.jpg"}).err.find("'b.jpg' does not end in .png, .bmp or .dib"),
            std::string::npos);
  outcome help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: kaleidra-render", 0), 0u);
}

TEST_F(Renderer, InputThatCannotBeReadExits2) {
  fs::create_directories(dir / "folder.cfg");
  std::string refused =
      config("refused.cfg",
             "[Name]\r\nprocedureIndex=" + std::to_string(kaleidra::procedureCount + 1) + "\r\n");
  std::string badPalette = config("palette.cfg", "[Display]\r\npalette=GG0000, 0|000000\r\n");
  // The window's load fails in its draw limit check on a count that is no integer.
  std::string badCount = config("count.cfg", "[Display]\r\npoints=1e6\r\n");
  // Files that are no configuration at all: nothing of theirs is drawn as Hopalong.
  const std::string foreign = kaleidra::notAConfiguration;
  const std::string readme = config("README.md", "# Kaleidra\n\nColoured [images].\n");
  const std::string empty = config("empty.cfg", "");
  const std::string noise = config("noise.cfg", std::string("\xfe\x00\x13[]=\x81\r\x7f", 9));
  // The line before the status names the file and why.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {path("missing.cfg"), "No such file or directory"},
      {path("folder.cfg"), "Is a directory"},
      {readme, foreign},
      {empty, foreign},
      {noise, foreign},
      {refused, "not a configuration Kaleidra can load"},
      {badPalette, "not a configuration Kaleidra can load"},
      {badCount, "not a configuration Kaleidra can load"}};
  for (const auto &[input, reason] : cases) {
    outcome o = run({"--quiet", input, path("out.png")});
    EXPECT_EQ(o.exitCode, 2) << input;
    EXPECT_EQ(o.err, "kaleidra-render: " + input + ": " + reason + "\nUnable to read file.\n");
    EXPECT_FALSE(fs::exists(path("out.png")));
  }
}

TEST_F(Renderer, StandardInputAndOutput) {
  const std::string cfg = example("02-hopalong-lace", {"points=3000"});
  ASSERT_EQ(run({"-q", "-s", "40", cfg, path("file.png")}).exitCode, 0);
  ASSERT_EQ(run({"-q", "-s40", cfg, path("file.bmp")}).exitCode, 0);
  const std::string png = readWholeFile(path("file.png")), bmp = readWholeFile(path("file.bmp"));
  // "-" is standard output, PNG unless --format says otherwise; the picture is the file's.
  outcome o = run({"-q", "-s", "40", cfg, "-"});
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, png);
  EXPECT_EQ(run({"-q", "--size=40", "--format", "bmp", cfg, "-"}).out, bmp);
  // --format outranks the name.
  ASSERT_EQ(run({"-q", "-s", "40", "--format=png", cfg, path("named.bmp")}).exitCode, 0);
  EXPECT_EQ(readWholeFile(path("named.bmp")), png);
  ASSERT_EQ(run({"-q", "-s", "40", "--format", "bmp", cfg, path("picture.jpg")}).exitCode, 0);
  EXPECT_EQ(readWholeFile(path("picture.jpg")), bmp);
  ASSERT_EQ(run({"-q", "-s", "40", cfg, path("file.dib")}).exitCode, 0);
  EXPECT_EQ(readWholeFile(path("file.dib")), bmp);

  // "-" as input: a configuration or a PNG piped in, once for every frame too.
  auto piped = [&](const std::string &input, const std::string &args) {
    const std::string command = std::string(KALEIDRA_RENDER) + " " + args + " < '" + input +
                                "' > '" + path("piped") + "' 2> '" + path("piped.err") + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(piped(cfg, "-q -s 40 - -"), 0);
  EXPECT_EQ(readWholeFile(path("piped")), png);
  EXPECT_EQ(piped(path("file.png"), "-q - -"), 0);
  EXPECT_EQ(readWholeFile(path("piped")), png);
  EXPECT_EQ(piped(cfg, "-q -s 20 --frames 2 - '" + path("frame-%d.png") + "'"), 0);
  EXPECT_TRUE(fs::exists(path("frame-1.png")) && fs::exists(path("frame-2.png")));
  EXPECT_EQ(piped(config("refused.cfg", "[Name]\r\nprocedureIndex=" +
                                            std::to_string(kaleidra::procedureCount + 1) + "\r\n"),
                  "-q - -"),
            2);
  EXPECT_EQ(readWholeFile(path("piped.err")),
            "kaleidra-render: standard input: not a configuration Kaleidra can load\n"
            "Unable to read file.\n");
  for (const std::string &foreign : {config("empty.cfg", ""), config("text.md", "# notes\n")}) {
    EXPECT_EQ(piped(foreign, "-q - -"), 2) << foreign;
    EXPECT_EQ(readWholeFile(path("piped.err")),
              "kaleidra-render: standard input: " + std::string(kaleidra::notAConfiguration) +
                  "\nUnable to read file.\n");
    EXPECT_EQ(readWholeFile(path("piped")), "");
  }
}

TEST_F(Renderer, DrawFailureIsTheLastLineExits1AndWritesNothing) {
  std::string bad = config("bad.cfg", "[Name]\r\nprocedureIndex=2\r\n[Parameters]\r\na=abc\r\n");
  outcome o = run({"--info", bad, path("out.png")});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.lastErrorLine(), "Invalid parameter.");
  EXPECT_FALSE(fs::exists(path("out.png")));
  EXPECT_EQ(o.out, "");

  // An existing picture is left as it was.
  writeFileSafely(path("kept.bmp"), "keep");
  EXPECT_EQ(run({bad, path("kept.bmp")}).exitCode, 1);
  EXPECT_EQ(readWholeFile(path("kept.bmp")), "keep");

  // Too many points to count are named on the line before.
  const std::string many = config("many.cfg", "[Name]\r\nprocedureIndex=17\r\n[Display]\r\n"
                                              "points=1000000000\r\noversample=True\r\n");
  o = run({many, path("many.png")});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find("points: '1000000000', 16 times over with oversampling, are more than "
                       "4294967295 to count\nInvalid parameter.\n"),
            std::string::npos)
      << o.err;
}

TEST_F(Renderer, SmallPlanarRenderDecodesAndAgreesWithItsInfo) {
  // Just the procedure and the number of points are given, so the values checked below, such as
  // the colour count, rest on the defaults.
  std::string cfg = config("hop.cfg", "[Name]\r\nprocedureIndex=2\r\n"
                                      "[Display]\r\npoints=3000\r\n");
  outcome o = run({"--info", "--size", "64", cfg, path("hop.png")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.info("name"), "Hopalong");
  EXPECT_EQ(o.info("width"), "64");
  EXPECT_EQ(o.info("height"), "64");
  EXPECT_EQ(o.info("maxValue"), "3000"); // the number of points
  EXPECT_EQ(o.info("hitMax"), "0");
  EXPECT_EQ(o.info("median"), "0");
  EXPECT_EQ(o.info("colorCount"), "1536"); // the default palette
  EXPECT_GT(std::stod(o.info("imageScale")), 0);
  // The orbit's measures come after every other key: Hopalong's defaults are chaotic.
  EXPECT_NE(o.out.find("colorCount=1536\nlyapunov="), std::string::npos);
  EXPECT_GT(std::stod(o.info("lyapunov")), 0.01);
  EXPECT_GT(std::stod(o.info("dimension")), 1.0);

  picture p = decodePng(path("hop.png"));
  ASSERT_EQ(p.width, 64);
  ASSERT_EQ(p.height, 64);
  std::size_t lit = 0;
  // Adds 1 for a pixel with at least one component above zero, so lit counts pixels, not bytes.
  // The upper bound below is 64 * 64 = 4096, which fails a picture without a single background
  // pixel.
  for (std::size_t i = 0; i < p.rgb.size(); i += 3) lit += p.rgb[i] || p.rgb[i + 1] || p.rgb[i + 2];
  EXPECT_GT(lit, 50u); // the orbit is there, on the black background
  EXPECT_LT(lit, p.rgb.size() / 3);

  // W x H, and a bitmap of that size.
  o = run({"--info", "--quiet", "--size", "40x30", cfg, path("hop.bmp")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.info("width"), "40");
  EXPECT_EQ(o.info("height"), "30");
  std::string bmp = readWholeFile(path("hop.bmp"));
  // The two size fields are 32-bit little-endian numbers at offsets 18 and 22, so they end at byte
  // 26. Both sizes are below 256 and show in the lowest byte alone.
  ASSERT_GT(bmp.size(), 26u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[18]), 40); // width in the information header
  EXPECT_EQ(static_cast<unsigned char>(bmp[22]), 30);
}

TEST_F(Renderer, TheClassicFlowExamplesShowTheirAttractors) {
  // Halvorsen's example is chaotic, not a loop: a clearly positive exponent and a figure
  // thicker than a curve.
  outcome o = run({"--info", "--size", "160", std::string(KALEIDRA_EXAMPLES) + "/30-halvorsen.cfg",
                   path("halvorsen.png")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_GE(std::stod(o.info("lyapunov")), 0.05);
  EXPECT_GE(std::stod(o.info("dimension")), 1.3);

  // Chen's example is framed whole: nothing reaches the picture's border, which keeps the
  // palette's background.
  o = run({"--size", "200", std::string(KALEIDRA_EXAMPLES) + "/31-chen.cfg", path("chen.png")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const picture p = decodePng(path("chen.png"));
  ASSERT_EQ(p.width, 200);
  const unsigned char *corner = &p.rgb[0];
  int lit = 0, borderLit = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned char *c = &p.rgb[3 * (std::size_t(y) * p.width + x)];
      const bool background = c[0] == corner[0] && c[1] == corner[1] && c[2] == corner[2];
      if (background) continue;
      ++lit;
      if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) ++borderLit;
    }
  EXPECT_GT(lit, 2000);
  EXPECT_EQ(borderLit, 0);
}

TEST_F(Renderer, NoRotateReachesTheDriver) {
  // Scale, offsets and width are fixed in the file and the two runs differ in --no-rotate alone,
  // so the difference in pixels is put down to that option. The width of 64 comes from the file,
  // as no --size is given.
  std::string cfg = config("hop.cfg", "[Display]\r\npoints=3000\r\nautoResize=False\r\n"
                                      "[Size&Position]\r\nimageWidth=64\r\nimageScale=10\r\n"
                                      "xOffset=0\r\nyOffset=0\r\n");
  ASSERT_EQ(run({cfg, path("turned.png")}).exitCode, 0);
  ASSERT_EQ(run({"--no-rotate", cfg, path("straight.png")}).exitCode, 0);
  picture turned = decodePng(path("turned.png")), straight = decodePng(path("straight.png"));
  ASSERT_EQ(turned.width, 64);
  ASSERT_EQ(straight.width, 64);
  EXPECT_NE(turned.rgb, straight.rgb);
}

// --draft draws the same figure quickly in double precision; without it the picture is the
// exact one, the same bytes as before. The draft's PNG carries the same configuration.
TEST_F(Renderer, DraftIsAskedForAndNeverTheDefault) {
  const std::string cfg = example("07-lorenz-two-lobe", {"points=20000"});
  ASSERT_EQ(run({"--size", "96", cfg, path("exact.png")}).exitCode, 0);
  // The second exact run shows that drawing is repeatable. Without it, the difference between
  // draft and exact further down could be mere variation between runs.
  ASSERT_EQ(run({"--size", "96", cfg, path("again.png")}).exitCode, 0);
  const outcome drafted = run({"--draft", "--info", "--size", "96", cfg, path("draft.png")});
  ASSERT_EQ(drafted.exitCode, 0) << drafted.err;
  EXPECT_NE(drafted.out.find("name=Lorenz two lobe\n"), std::string::npos);
  const picture exact = decodePng(path("exact.png")), again = decodePng(path("again.png")),
                draft = decodePng(path("draft.png"));
  ASSERT_EQ(draft.width, 96);
  EXPECT_EQ(exact.rgb, again.rgb);
  EXPECT_NE(draft.rgb, exact.rgb);
  // The same attractor: most pixels agree on being background or not.
  std::size_t agree = 0;
  for (std::size_t i = 0; i + 2 < exact.rgb.size(); i += 3) {
    const bool e = exact.rgb[i] || exact.rgb[i + 1] || exact.rgb[i + 2];
    const bool d = draft.rgb[i] || draft.rgb[i + 1] || draft.rgb[i + 2];
    agree += e == d;
  }
  // 96 * 96 = 9216 pixels, and nine tenths in integer arithmetic is 82944 / 10 = 8294, so at least
  // 8295 pixels must agree. Colours are left out of this comparison, since a draft may shade the
  // same figure differently.
  EXPECT_GT(agree, exact.rgb.size() / 3 * 9 / 10);
  EXPECT_EQ(readWholeFile(path("draft.png")).find("kaleidra-configuration") != std::string::npos,
            true);
}

TEST_F(Renderer, FileScaleAndCentreAreKeptWithoutAutoResize) {
  std::string cfg = config("view.cfg", "[Display]\r\npoints=1000\r\nautoResize=False\r\n"
                                       "autoCenter=False\r\n[Size&Position]\r\n"
                                       "imageWidth=32\r\nimageScale=1.21\r\nxOffset=-0.5\r\n"
                                       "yOffset=0.25\r\n");
  outcome o = run({"--info", cfg, path("view.bmp")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.info("width"), "32");
  // 1.21 has no exact binary form; the single nearest to it prints like this with 15 significant
  // digits. The offsets -0.5 and 0.25 are exact in binary and come back as they were written.
  EXPECT_EQ(o.info("imageScale"), "1.21000003814697");
  EXPECT_EQ(o.info("xOffset"), "-0.5");
  EXPECT_EQ(o.info("yOffset"), "0.25");
}

TEST_F(Renderer, HitCountRenderHonoursOversamplingAndEqualization) {
  // A Latoocarfian orbit seen at an angle; `display` holds further keys of its Display section.
  auto latoocarfian = [](const std::string &display) {
    // The Display section comes last, so the caller's keys fall into it simply by being appended.
    return "[Name]\r\nprocedureIndex=12\r\n[Parameters]\r\nx=0.3\r\ny=0.4\r\na=1.6\r\n"
           "b=3.0\r\nc=0.5\r\nd=0.8\r\n[Display]\r\n" +
           display;
  };
  std::string plain = config("plain.cfg", latoocarfian("points=5000\r\nhistogram=False\r\n"));
  std::string equalized =
      config("equalized.cfg", latoocarfian("points=5000\r\nhistogram=True\r\n"));
  std::string oversampled = config("over.cfg", latoocarfian("points=5000\r\noversample=True\r\n"));

  outcome p = run({"--info", "--size", "48", plain, path("plain.png")});
  outcome e = run({"--info", "--size", "48", equalized, path("equalized.png")});
  outcome o = run({"--info", "--size", "48", oversampled, path("over.png")});
  for (const outcome *r : {&p, &e, &o}) {
    ASSERT_EQ(r->exitCode, 0) << r->err;
    EXPECT_EQ(r->info("name"), "Latoocarfian");
    EXPECT_EQ(r->info("maxValue"), "0"); // hit-count drivers leave it alone
    // stoul throws on text that is no number, so a key that was not printed, read as "<missing>",
    // fails the test here rather than passing as zero.
    std::uint32_t hitMax = std::stoul(r->info("hitMax")), median = std::stoul(r->info("median"));
    EXPECT_GE(hitMax, 2u);
    EXPECT_GE(median, 1u);
    EXPECT_LE(median, hitMax);
  }
  // Equalization changes the colours, not the counts.
  EXPECT_EQ(p.info("hitMax"), e.info("hitMax"));
  EXPECT_EQ(p.info("median"), e.info("median"));
  picture plainPicture = decodePng(path("plain.png"));
  picture equalizedPicture = decodePng(path("equalized.png"));
  ASSERT_EQ(plainPicture.width, 48);
  EXPECT_NE(plainPicture.rgb, equalizedPicture.rgb);
  // Oversampling counts into 4 x 4 cells per pixel; the picture stays 48 x 48.
  EXPECT_EQ(o.info("width"), "48");
  EXPECT_EQ(decodePng(path("over.png")).width, 48);
  // It also counts 16 times the points: too many for 32 bits here, refused before drawing.
  std::string tooMany = config("many.cfg", latoocarfian("points=300000000\r\noversample=True\r\n"));
  outcome m = run({tooMany, path("many.png")});
  EXPECT_EQ(m.exitCode, 1);
  EXPECT_EQ(m.lastErrorLine(), "Invalid parameter.");
}

namespace {

// The chunks of a PNG file other than the configuration's text chunk, in order.
std::string withoutConfigurationChunk(const std::string &png) {
  // The first 8 bytes are the PNG signature. A chunk is a 4-byte length, a 4-byte type, the data
  // and a 4-byte checksum, hence length + 12; the closing chunk has no data and takes exactly 12
  // bytes, which is the least the loop accepts.
  std::string out = png.substr(0, 8);
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::size_t length = 0;
    // PNG stores lengths with the highest byte first. The cast to unsigned char keeps bytes of
    // 0x80 and above from turning negative.
    for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(png[at + i]);
    const std::string chunk = png.substr(at, length + 12);
    // Comparison starts behind the length field: 4 letters of chunk type and 22 of keyword make
    // the 26. Other text chunks stay in the result, so a difference in them still counts.
    if (chunk.compare(4, 26, "iTXtkaleidra-configuration") != 0) out += chunk;
    at += length + 12;
  }
  return out;
}

} // namespace

TEST_F(Renderer, APngItWroteDrawsTheSamePictureAgain) {
  // A planar orbit with palette cycling's start position, a flow seen from a fixed view,
  // and an oversampled, equalized hit count: each family's settings travel in the chunk.
  const std::string cases[] = {
      example("02-hopalong-lace", {"points=3000", "startPosition=1.2"}),
      example("07-lorenz-two-lobe", {"points=4000", "autoResize=False", "autoCenter=False",
                                     "imageScale=2.5", "xOffset=1", "yOffset=-2"}),
      example("12-latoocarfian-ribbons", {"points=5000"})};
  int n = 0;
  for (const std::string &cfg : cases) {
    const std::string text = cfg;
    const std::string first = path("first" + std::to_string(n) + ".png");
    const std::string second = path("second" + std::to_string(n) + ".png");
    outcome o1 = run({"--quiet", "--info", "--size", "56", cfg, first});
    ASSERT_EQ(o1.exitCode, 0) << o1.err;
    // The second run gets the first picture as its input and no --size, so the 56 pixels have to
    // come from the chunk. The --info text is compared too, which covers values that the pixels
    // may not reveal.
    outcome o2 = run({"--quiet", "--info", first, second});
    ASSERT_EQ(o2.exitCode, 0) << o2.err;
    EXPECT_EQ(o2.out, o1.out) << text;
    // The same picture and the same configuration: the same file, byte for byte.
    EXPECT_EQ(readWholeFile(second), readWholeFile(first)) << text;
    // A bitmap from the PNG has the PNG's pixels.
    ASSERT_EQ(run({"--quiet", first, path("again.bmp")}).exitCode, 0);
    // A bitmap made from the PNG and one made from the configuration must be the same file, so the
    // detour through the PNG loses nothing that the picture depends on.
    ASSERT_EQ(run({"--quiet", "--size", "56", cfg, path("direct.bmp")}).exitCode, 0);
    EXPECT_EQ(readWholeFile(path("again.bmp")), readWholeFile(path("direct.bmp")));
    ++n;
  }
  EXPECT_NE(readWholeFile(path("first0.png")).find("kaleidra-configuration"), std::string::npos);
  // --size still replaces the size the chunk holds.
  outcome resized =
      run({"--quiet", "--info", "--size", "30", path("first0.png"), path("small.png")});
  EXPECT_EQ(resized.info("width"), "30");
}

TEST_F(Renderer, APngWithoutTheConfigurationIsUnreadable) {
  std::string cfg = config("hop.cfg", "[Display]\r\npoints=500\r\n");
  ASSERT_EQ(run({"--quiet", "--size", "20", cfg, path("with.png")}).exitCode, 0);
  writeFileSafely(path("without.png"), withoutConfigurationChunk(readWholeFile(path("with.png"))));
  // Guards the test itself: if the helper had removed nothing, the file would still hold its
  // configuration. The equal pixels below then show that the shortened file is a valid PNG, so the
  // refusal comes from the missing configuration and not from damage.
  ASSERT_LT(readWholeFile(path("without.png")).size(), readWholeFile(path("with.png")).size());
  EXPECT_EQ(decodePng(path("without.png")).rgb, decodePng(path("with.png")).rgb);
  outcome o = run({"--quiet", path("without.png"), path("out.png")});
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.lastErrorLine(), "Unable to read file.");
  EXPECT_FALSE(fs::exists(path("out.png")));
}

TEST_F(Renderer, HelpAndVersion) {
  outcome version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out.rfind("kaleidra-render ", 0), 0u);
  // The help is printed even with file names that do not exist, so the option is handled before
  // they are used.
  outcome help = run({"--help", "x.cfg", "y.png"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char *option : {"--frames", "--from", "--video", "--out-dir", "--shard", "-j N"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  // The lists cover options that need a partner (--from, --shard), numbers outside their range
  // such as shard 3/2 or 0/2, and output patterns that lack a number field, have two or use
  // another conversion like %s or %n. The rest combine a batch or frames with something that has
  // no meaning there, such as standard output as the target of several frames.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"--from", "3", "a.cfg", "b.png"},
                                             {"--frames", "0", "a.cfg", "f%d.png"},
                                             {"--frames", "2", "a.cfg", "no-number.png"},
                                             {"--frames", "2", "a.cfg", "two-%d-%d.png"},
                                             {"--frames", "2", "a.cfg", "text-%s.png"},
                                             {"--frames", "2", "a.cfg", "text-%n.png"},
                                             {"--frames", "2", "a.cfg"},
                                             {"--frames", "2", "--video", "a.avi", "a.cfg"},
                                             {"--shard", "1/2", "a.cfg", "b.png"},
                                             {"--out-dir", "d", "--shard", "3/2", "a.cfg"},
                                             {"--out-dir", "d", "--shard", "0/2", "a.cfg"},
                                             {"--out-dir", "d"},
                                             {"-j", "0", "a.cfg", "b.png"},
                                             {"--frames", "2", "a.cfg", "-"},
                                             {"--out-dir", "d", "-"},
                                             {"--out-dir", "d", "--format", "bmp", "a.cfg"}}) {
    outcome o = run(args);
    EXPECT_EQ(o.exitCode, 2) << testing::PrintToString(args);
    EXPECT_EQ(o.lastErrorLine(), "Try 'kaleidra-render --help'.");
  }
  EXPECT_EQ(run({"-V"}).out, version.out);
  EXPECT_EQ(run({"-h"}).out, help.out);
}

TEST_F(Renderer, DiscoverWritesTheSamePicturesForASeedAtAnyThreadCount) {
  const std::vector<std::string> common = {
      "--quiet", "--discover", "3", "--procedure", "Martin", "--seed", "11", "--size", "48"};
  auto args = [&](const std::string &outDir, const char *threads) {
    std::vector<std::string> a = common;
    a.insert(a.end(), {"--threads", threads, "--out-dir", path(outDir)});
    return a;
  };
  outcome one = run(args("one", "1")), many = run(args("many", "4"));
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_EQ(many.exitCode, 0) << many.err;
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(path("one")))
    names.insert(entry.path().filename().string());
  ASSERT_EQ(names, (std::set<std::string>{"001-martin.png", "002-martin.png", "003-martin.png",
                                          "index.html"}));
  for (const std::string &name : names)
    EXPECT_EQ(readWholeFile(path("one/" + name)), readWholeFile(path("many/" + name))) << name;
  const std::string sheet = readWholeFile(path("one/index.html"));
  EXPECT_NE(sheet.find("<img src=\"002-martin.png\""), std::string::npos);
  EXPECT_NE(sheet.find("per step"), std::string::npos);
  EXPECT_NE(sheet.find("dimension"), std::string::npos);

  // A picture carries its configuration: drawn again it is the same, and it is chaotic.
  outcome again = run({"--quiet", "--info", path("one/001-martin.png"), path("again.png")});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(readWholeFile(path("again.png")), readWholeFile(path("one/001-martin.png")));
  EXPECT_GT(std::stod(again.info("lyapunov")), 0.01);
  // Near it: pictures of the same procedure.
  outcome near = run({"--quiet", "--discover", "2", "--near", path("one/001-martin.png"), "--size",
                      "32", "--out-dir", path("near")});
  ASSERT_EQ(near.exitCode, 0) << near.err;
  EXPECT_TRUE(fs::exists(path("near/002-martin.png")));

  outcome unknown = run({"--discover", "2", "--procedure", "Nothing", "--out-dir", path("x")});
  EXPECT_EQ(unknown.exitCode, 2);
  // The message lists the names to choose from.
  EXPECT_NE(unknown.err.find("Discover searches Chip, Hopalong, Martin"), std::string::npos)
      << unknown.err;
  // A name with an accent gives an ASCII file name.
  outcome henon = run({"--quiet", "--discover", "1", "--procedure", "HENON", "--seed", "3",
                       "--size", "24", "--out-dir", path("henon")});
  ASSERT_EQ(henon.exitCode, 0) << henon.err;
  EXPECT_TRUE(fs::exists(path("henon/001-henon.png")));
  // A Hénon picture is found zoomed onto its leaves and written at that view, the one it
  // was judged at: its file keeps the view, and drawn again it is the same picture.
  const std::optional<std::string> zoomed =
      kaleidra::readPngConfiguration(path("henon/001-henon.png"));
  ASSERT_TRUE(zoomed);
  EXPECT_NE(zoomed->find("autoResize=False"), std::string::npos) << *zoomed;
  outcome henonAgain = run({"--quiet", path("henon/001-henon.png"), path("henon-again.png")});
  ASSERT_EQ(henonAgain.exitCode, 0) << henonAgain.err;
  EXPECT_EQ(readWholeFile(path("henon-again.png")), readWholeFile(path("henon/001-henon.png")));
  // The KAM torus is searched over its angle.
  outcome torus = run({"--quiet", "--discover", "2", "--procedure", "KAM Torus", "--size", "32",
                       "--out-dir", path("torus")});
  EXPECT_EQ(torus.exitCode, 0) << torus.err;
}

// What --discover cannot do is said before the search: a picture too small to judge, a
// folder that cannot be written, a --near file whose fields the search keeps do not draw.
TEST_F(Renderer, DiscoverSaysWhatIsWrongBeforeItSearches) {
  const std::string plain = config("plain.cfg", "[Display]\r\npoints=100\r\n");
  outcome flat = run({"--discover", "2", "--size", "64x1", "--out-dir", path("flat")});
  EXPECT_EQ(flat.exitCode, 2);
  EXPECT_EQ(flat.lastErrorLine(),
            "kaleidra-render: --discover draws pictures of at least 16 x 16 pixels");
  EXPECT_FALSE(fs::exists(path("flat")));
  // Beneath a file: the folder cannot be made, and the message says why.
  outcome blocked = run({"--discover", "2", "--out-dir", plain + "/pictures"});
  EXPECT_EQ(blocked.exitCode, 2);
  EXPECT_NE(blocked.lastErrorLine().find("Not a directory"), std::string::npos) << blocked.err;
  // A flow's dt is kept by "near": a dt that is no number fails at once, as its draw does.
  const std::string lorenz = example("07-lorenz-two-lobe", {"d=abc"});
  outcome near = run({"--discover", "2", "--near", lorenz, "--out-dir", path("near")});
  EXPECT_EQ(near.exitCode, 1);
  EXPECT_EQ(near.lastErrorLine(), "Invalid parameter.");
  EXPECT_FALSE(fs::exists(path("near/index.html")));
}

// Near a Sprott quadratic map every picture differs from the input; found ones of a
// procedure whose exact draw can overflow (Icon 2) all draw.
TEST_F(Renderer, DiscoverOffersOnlyWhatDrawsAndNeverTheInputItself) {
  outcome icons = run({"--quiet", "--discover", "8", "--procedure", "Icon 2", "--seed", "11",
                       "--size", "48", "--out-dir", path("icons")});
  EXPECT_EQ(icons.exitCode, 0) << icons.err;
  EXPECT_TRUE(fs::exists(path("icons/008-icon-2.png")));
  const std::string sprott = example("27-sprott-quadratic", {"points=20000"});
  outcome input = run({"--quiet", "--size", "48", sprott, path("input.png")});
  ASSERT_EQ(input.exitCode, 0) << input.err;
  outcome near = run({"--quiet", "--discover", "4", "--near", sprott, "--seed", "3", "--size", "48",
                      "--out-dir", path("sprott")});
  ASSERT_EQ(near.exitCode, 0) << near.err;
  int pictures = 0;
  for (const auto &entry : fs::directory_iterator(path("sprott"))) {
    if (entry.path().extension() != ".png") continue;
    ++pictures;
    EXPECT_NE(readWholeFile(entry.path().string()), readWholeFile(path("input.png")))
        << entry.path().filename();
  }
  EXPECT_EQ(pictures, 4);
}

TEST_F(Renderer, AParameterMapIsTheMapOfTheFilesConfiguration) {
  const int clifford = kaleidra::procedureIndexOf("Clifford1");
  const std::string input =
      config("clifford.cfg", "[Name]\r\nprocedureIndex=" + std::to_string(clifford) +
                                 "\r\nprocedureName=Clifford1\r\n[Parameters]\r\nx=0.1\r\ny=0.1\r\n"
                                 "a=-1.4\r\nb=1.6\r\nc=1.0\r\nd=0.7\r\n");
  outcome o = run({"--quiet", "--threads", "3", "--parameter-map", "a,d", "--range", "-2,2,-1,1",
                   "--size", "24", input, path("map.png")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const picture shown = decodePng(path("map.png"));
  ASSERT_EQ(shown.width, 24);
  ASSERT_EQ(shown.height, 24);
  // The same picture as the window's map of that configuration.
  kaleidra::parameterMapRequest r;
  r.procedureIndex = clifford;
  r.params = {"0.1", "0.1", "-1.4", "1.6", "1.0", "0.7", "", "", ""};
  r.points = kaleidra::procedureAt(clifford).points;
  r.fieldA = 3;
  r.fieldB = 6;
  r.lowA = -2;
  r.highA = 2;
  r.lowB = -1;
  r.highB = 1;
  r.width = r.height = 24;
  const kaleidra::RgbImage expected = kaleidra::paintParameterMap(kaleidra::computeParameterMap(r));
  for (int y = 0; y < 24; ++y)
    ASSERT_EQ(0, std::memcmp(expected.row(y), shown.rgb.data() + 3 * 24 * y, 3 * 24)) << y;

  outcome unknown = run({"--parameter-map", "a,q", "--range", "0,1,0,1", input, path("x.png")});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(unknown.lastErrorLine(), "kaleidra-render: Clifford has no coefficient 'q' to map");
  EXPECT_FALSE(fs::exists(path("x.png")));
  outcome missing =
      run({"--parameter-map", "a,b", "--range", "0,1,0,1", path("none.cfg"), path("x.png")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.lastErrorLine(), "Unable to read file.");
}

TEST_F(Renderer, ABatchReportsTheBadInputAndDrawsTheOthers) {
  const std::string good1 = config("one.cfg", "[Display]\r\npoints=800\r\n");
  const std::string bad = config("bad.cfg", "[Parameters]\r\na=abc\r\n");
  // The output takes its name from the input's stem, so the example is saved again as two.cfg to
  // get two.png.
  const std::string good2 =
      config("two.cfg", readWholeFile(example("17-icon-trefoil", {"points=900"})));
  const std::string out = path("pictures");
  // Two of the four inputs fail in different ways, one in its draw and one in its load. The exit
  // code reports the failures although both good pictures are written.
  outcome o = run({"--quiet", "-j", "3", "--size", "24", "--out-dir", out, good1, bad,
                   path("missing.cfg"), good2});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.err.find(bad + ": Invalid parameter."), std::string::npos) << o.err;
  // An unreadable input gives two lines: the reason with the program's name in front, then the
  // status with the input's name in front, which tells in a batch whose status it is.
  EXPECT_NE(o.err.find("kaleidra-render: " + path("missing.cfg") + ": No such file or directory\n" +
                       path("missing.cfg") + ": Unable to read file."),
            std::string::npos)
      << o.err;
  EXPECT_FALSE(fs::exists(out + "/bad.png"));
  EXPECT_FALSE(fs::exists(out + "/missing.png"));
  for (const std::string &input : {good1, good2}) {
    const std::string name = fs::path(input).stem().string();
    ASSERT_TRUE(fs::exists(out + "/" + name + ".png")) << name;
    // Each is the picture a run of its own writes.
    ASSERT_EQ(run({"--quiet", "--size", "24", input, path(name + "-alone.png")}).exitCode, 0);
    EXPECT_EQ(readWholeFile(out + "/" + name + ".png"), readWholeFile(path(name + "-alone.png")));
  }

  // Shards 1/2 and 2/2 take every other input, and together all of them.
  const std::string sharded = path("sharded");
  // Shard 1/2 takes the first and third input, both good, so it exits with 0. Shard 2/2 is left
  // with the bad one and exits with 1, which shows that a shard does not look at inputs outside
  // its share.
  EXPECT_EQ(
      run({"--quiet", "--size", "24", "--out-dir", sharded, "--shard", "1/2", good1, bad, good2})
          .exitCode,
      0);
  EXPECT_TRUE(fs::exists(sharded + "/one.png"));
  EXPECT_TRUE(fs::exists(sharded + "/two.png"));
  EXPECT_FALSE(fs::exists(sharded + "/bad.png"));
  outcome second =
      run({"--quiet", "--size", "24", "--out-dir", sharded, "--shard", "2/2", good1, bad, good2});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.lastErrorLine(), bad + ": Invalid parameter.");

  // Two inputs of one name would overwrite each other's picture: refused before drawing.
  fs::create_directories(dir / "other");
  // Both inputs have the stem "one" and would be written to one.png. The output folder must not
  // even be created.
  const std::string twin = config("other/one.cfg", "[Display]\r\npoints=10\r\n");
  EXPECT_EQ(run({"--quiet", "--out-dir", path("twins"), good1, twin}).exitCode, 2);
  EXPECT_FALSE(fs::exists(path("twins")));
}

TEST_F(Renderer, FramesOfOneRunEqualSeparateRunsAndDoNotDependOnTheJobs) {
  // One procedure of each animation: palette cycling, the torus angle, turning the view.
  const std::string inputs[] = {example("02-hopalong-lace", {"points=2000"}),
                                example("06-kam-torus-swirl", {"points=60"}),
                                example("07-lorenz-two-lobe", {"points=3000"})};
  constexpr int frames = 5;
  for (const std::string &input : inputs) {
    const std::string name = fs::path(input).stem().string();
    // This run uses four jobs and a padded pattern, the next one a single job and a plain %d.
    // Frame 3 is therefore "003" here and "3" there, with the same bytes expected in both.
    outcome many = run({"--quiet", "--size", "40", "-j", "4", "--frames", std::to_string(frames),
                        "--info", input, path(name + "-many-%03d.png")});
    ASSERT_EQ(many.exitCode, 0) << many.err;
    ASSERT_EQ(run({"--quiet", "--size", "40", "-j", "1", "--frames", std::to_string(frames), input,
                   path(name + "-one-%d.png")})
                  .exitCode,
              0);
    std::set<std::string> pictures;
    for (int k = 1; k <= frames; ++k) {
      char number[8];
      std::snprintf(number, sizeof number, "%03d", k);
      const std::string many_k = readWholeFile(path(name + "-many-" + number + ".png"));
      EXPECT_EQ(many_k, readWholeFile(path(name + "-one-" + std::to_string(k) + ".png")));
      // Draws frame k alone, without the frames before it. Equal bytes show that a frame depends
      // on its number and not on what was drawn earlier, which is what allows frames to be spread
      // over jobs.
      ASSERT_EQ(run({"--quiet", "--size", "40", "--frames", "1", "--from", std::to_string(k), input,
                     path("alone-%d.png")})
                    .exitCode,
                0);
      EXPECT_EQ(readWholeFile(path("alone-" + std::to_string(k) + ".png")), many_k)
          << name << " frame " << k;
      // The configuration is taken out first, since frames with equal pixels could still differ in
      // their stored settings and would then pass as different pictures. A set drops duplicates,
      // so five entries mean five distinct pictures.
      pictures.insert(withoutConfigurationChunk(many_k));
    }
    // Every tick moves the picture on.
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(frames)) << name;
    // With --info, the values of a frame follow a line with its number, so the output of several
    // frames can be told apart.
    EXPECT_NE(many.out.find("frame 5\nname="), std::string::npos);
  }
  // Frame 0 is the loaded picture itself; frame 50 of palette cycling is back at the start.
  ASSERT_EQ(run({"--quiet", "--size", "40", inputs[0], path("still.png")}).exitCode, 0);
  ASSERT_EQ(run({"--quiet", "--size", "40", "--frames", "1", "--from", "0", inputs[0],
                 path("zero%d.png")})
                .exitCode,
            0);
  ASSERT_EQ(run({"--quiet", "--size", "40", "--frames", "1", "--from", "50", inputs[0],
                 path("fifty%d.png")})
                .exitCode,
            0);
  EXPECT_EQ(readWholeFile(path("zero0.png")), readWholeFile(path("still.png")));
  // Pixels are compared here, not files: the start position stored in the chunk may differ after a
  // full cycle even though the picture is the same. Frame 0 above has to match the still picture
  // byte for byte.
  EXPECT_EQ(decodePng(path("fifty50.png")).rgb, decodePng(path("still.png")).rgb);
}

TEST_F(Renderer, AFrameThatFailsIsReportedAndNoVideoIsMade) {
  const std::string bad = config("bad.cfg", "[Name]\r\nprocedureIndex=7\r\n[Parameters]\r\n"
                                            "x=abc\r\n");
  outcome o = run({"--quiet", "--frames", "2", bad, path("f%d.png")});
  EXPECT_EQ(o.exitCode, 1);
  // The message names the frame. A configuration that cannot be read fails before there is a
  // frame, so the next case has exit code 2 and the plain status line.
  EXPECT_NE(o.err.find("frame 1: "), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(path("f1.png")));
  outcome missing = run({"--quiet", "--frames", "2", path("nothing.cfg"), path("f%d.png")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.lastErrorLine(), "Unable to read file.");
}

TEST_F(Renderer, VideoNeedsFfmpegAndSaysSo) {
  const std::string cfg = config("hop.cfg", "[Display]\r\npoints=500\r\n");
  // The child sees this one variable, and the folder it names does not exist, so a search for
  // programs finds nothing. The renderer itself still starts, as it is run by its path. A named
  // string is needed because the environment array holds pointers into it.
  std::string emptyPath = "PATH=" + path("no-programs-here");
  char *environment[] = {emptyPath.data(), nullptr};
  outcome o =
      run({"--quiet", "--size", "16", "--frames", "2", "--video", path("a.gif"), cfg}, environment);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.lastErrorLine().find("ffmpeg"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(path("a.gif")));
}

TEST_F(Renderer, VideoFromTheFrames) {
  if (system("command -v ffmpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string cfg = config("hop.cfg", "[Display]\r\npoints=500\r\n");
  // Names that ffmpeg would otherwise take for options or protocols stay files.
  fs::create_directories(dir / "http:");
  for (const std::string &video : {path("-clip.gif"), path("http:/clip.webm"), path("clip.mp4")}) {
    // Three frames from number 4 on are frames 4, 5 and 6. The width of 33 brings in an odd size,
    // which video formats with 4:2:0 chroma sampling commonly do not take as it is.
    outcome o =
        run({"--quiet", "--size", "33x20", "--frames", "3", "--from", "4", "--video", video, cfg});
    ASSERT_EQ(o.exitCode, 0) << video << o.err;
    // The size limit just rules out an empty or barely started file; the content is checked for
    // the GIF alone, by its signature.
    EXPECT_GT(fs::file_size(video), 100u) << video;
  }
  EXPECT_EQ(readWholeFile(path("-clip.gif")).substr(0, 6), "GIF89a");
  // Kept frames as well, under their pattern.
  ASSERT_EQ(run({"--quiet", "--size", "16", "--frames", "2", "--video", path("kept.gif"), cfg,
                 path("kept-%02d.png")})
                .exitCode,
            0);
  EXPECT_TRUE(fs::exists(path("kept-01.png")));
  EXPECT_TRUE(fs::exists(path("kept-02.png")));
  EXPECT_TRUE(fs::exists(path("kept.gif")));
}

TEST_F(Renderer, APictureTooLargeForTheMemoryIsRefusedBeforeDrawing) {
  // Oversampled hit counts at 65535 x 65535: about 340 GB of cells; a bitmap of that size
  // is beyond the format's 4 GB before memory is even looked at.
  const std::string cfg = config("poster.cfg", "[Name]\r\nprocedureIndex=12\r\n[Display]\r\n"
                                               "points=1000\r\noversample=True\r\n");
  // The two escaped bytes are the multiplication sign in UTF-8. The text stops before the amount,
  // and the comparison below is by prefix, so the estimate can change without breaking the test.
  const std::string notEnough = "Not enough memory for a 65535 \xc3\x97 65535 picture (needs ";
  struct Case {
    // expected points into notEnough for the first case, so that string has to outlive the array.
    const char *output, *expected;
  } cases[] = {{"poster.png", notEnough.c_str()},
               {"poster.bmp", "The picture is too large for a bitmap file."}};
  for (const Case &c : cases) {
    outcome o = run({"--size", "65535", cfg, path(c.output)});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.lastErrorLine().rfind(c.expected, 0), 0u) << o.err;
    EXPECT_FALSE(fs::exists(path(c.output)));
  }
  // The three entries are poster.cfg and the files stdout and stderr, so a temporary file left
  // behind would show up in the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3)
      << "only the input and the captured output streams";
}

TEST_F(Renderer, ALoweredAddressSpaceLimitRefusesWhatWouldNotFit) {
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  // The rows go into the file as they are painted: 16000 x 16000 needs about 1.1 GB for its
  // grid, 8000 x 8000 a quarter of it.
  const std::string cfg = example("01-chip-lattice", {"points=20000"});
  struct Case {
    const char *size;
    int exitCode;
  } cases[] = {{"16000", 1}, {"8000", 0}};
  // The limit of 800,000,000 bytes lies between the two needs: about 1.1 GB does not fit, a
  // quarter of it, some 275 MB, does. The larger picture has to end with the memory message rather
  // than a failed allocation or a crash.
  for (const Case &c : cases) {
    const std::string output = path(std::string("limited-") + c.size + ".png");
    // args[0] is prlimit here, which sets the limit and then runs the renderer in its place, so
    // run is told not to put the renderer in front.
    const outcome o = run({"/usr/bin/prlimit", "--as=800000000", "--", KALEIDRA_RENDER, "--quiet",
                           "--size", c.size, cfg, output},
                          environ, false);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.size << ": " << o.err;
    EXPECT_EQ(fs::exists(output), c.exitCode == 0) << c.size;
    if (c.exitCode != 0) {
      EXPECT_EQ(o.lastErrorLine().rfind(std::string("Not enough memory for a ") + c.size +
                                            " \xc3\x97 " + c.size + " picture (needs ",
                                        0),
                0u)
          << o.err;
    }
  }
}

TEST_F(Renderer, SignalsAbortTheDrawAndTheWriteCleanly) {
  // A poster-sized bitmap: seconds of drawing (long) or a quick draw, then 192 MB written
  // to a temporary file.
  const std::string quickDraw =
      config("quick.cfg", readWholeFile(example("01-chip-lattice", {"points=20000"})));
  // Both inputs come from the same example, and this call writes its copy under the example's
  // name. The quick variant was saved as quick.cfg above and is not overwritten.
  const std::string longDraw = example("01-chip-lattice", {"points=20000000"});
  struct Case {
    int signal;
    bool duringWrite; // false: while it draws
  } cases[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false},
               {SIGINT, true},  {SIGTERM, true},  {SIGHUP, true}};
  const std::string output = path("poster.bmp");
  // The size of 8000 * 8000 * 3 = 192,000,000 bytes gives the signal time to arrive during the
  // write. The old picture is put back for each case, so a case that damaged it cannot affect the
  // next.
  for (const Case &c : cases) {
    const std::string label = std::to_string(c.signal) + (c.duringWrite ? " writing" : " drawing");
    writeFileSafely(output, "the picture before");
    const pid_t pid =
        start({"--quiet", "--size", "8000", c.duringWrite ? quickDraw : longDraw, output});
    ASSERT_GT(pid, 0);
    if (c.duringWrite) {
      // Sent once the temporary file is there.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // A file with the temporary prefix marks the start of the write. Polling at short intervals
      // keeps the signal close to it, and the deadline ends the wait if the renderer fails early.
      while (temporaryFiles().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      EXPECT_FALSE(temporaryFiles().empty()) << label << ": the write was not seen";
    } else {
      // Twenty million points take seconds once the handlers are set up.
      EXPECT_TRUE(waitUntilCatching(pid, c.signal)) << label;
      EXPECT_TRUE(temporaryFiles().empty()) << label << ": still drawing";
    }
    // The clock starts before the signal is sent and stops once the child is collected, so the
    // time includes stopping the work and removing the temporary file.
    const auto sent = std::chrono::steady_clock::now();
    kill(pid, c.signal);
    const outcome o = finish(pid);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_EQ(o.exitCode, 1) << label;
    EXPECT_EQ(o.lastErrorLine(), "Aborted.") << label;
    // The old content must survive a signal during the write as well, so the finished file may
    // replace the target just at the very end.
    EXPECT_EQ(readWholeFile(output), "the picture before") << label;
    EXPECT_TRUE(temporaryFiles().empty()) << label;
    EXPECT_LT(ms, 2000) << label; // generous; the figure is printed
    std::printf("[ signal   ] %s: ended %.1f ms after the signal\n", label.c_str(), ms);
  }
}

TEST_F(Renderer, ASignalWhileTheColourTableIsBuiltAbortsTheLoad) {
  // 4,096 rows 16 apart: a colour table of 2^16 x 256 entries, built as the file loads.
  std::string palette = "palette=";
  // The multiplier is odd, so the low 24 bits differ for all 4096 values of i, and no two rows
  // share a colour. Unsigned arithmetic wraps around by definition. The last position is 4095 * 16
  // = 65520, and the longest row, "FFFFFF, 65520|", is 14 characters, well within the buffer.
  for (unsigned i = 0; i < 4096; ++i) {
    char row[32];
    std::snprintf(row, sizeof row, "%06X, %u|", (i * 2654435761u) & 0xFFFFFFu, i * 16);
    palette += row;
  }
  // The colour behind the last bar ends the palette text, in the same form as the short palette
  // used for the load failures. With 1000 points the draw itself is short, which leaves the load
  // as the long part.
  const std::string cfg = example("01-chip-lattice", {palette + "000000", "points=1000"});
  const pid_t pid = start({"--quiet", "--size", "100", cfg, path("palette.png")});
  ASSERT_GT(pid, 0);
  // The handlers are set up before the file is read, so the signal comes during the load.
  EXPECT_TRUE(waitUntilCatching(pid, SIGTERM));
  kill(pid, SIGTERM);
  const outcome o = finish(pid);
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(o.lastErrorLine(), "Aborted.");
  EXPECT_FALSE(fs::exists(path("palette.png")));
}

TEST_F(Renderer, ASignalInheritedAsIgnoredStaysIgnored) {
  const std::string cfg = example("01-chip-lattice", {"points=3000000"});
  // start leaves SIGINT out of the signals it resets, so the renderer begins with it ignored, as a
  // program does that a shell script runs in the background.
  const pid_t pid = start({"--quiet", "--size", "2000", cfg, path("kept.png")}, environ, {SIGINT});
  ASSERT_GT(pid, 0);
  // Once it catches SIGTERM it has looked at SIGINT and left it ignored.
  EXPECT_TRUE(waitUntilCatching(pid, SIGTERM));
  // Checking this before the kill matters: a caught SIGINT would abort the draw, and the exit code
  // alone would not show which step went wrong.
  EXPECT_FALSE(catches(pid, SIGINT));
  kill(pid, SIGINT);
  const outcome o = finish(pid);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_TRUE(fs::exists(path("kept.png")));
}

TEST_F(Renderer, AClosedPipeIsAWriteErrorNotASilentEnd) {
  const std::string cfg = example("01-chip-lattice", {"points=20000"});
  const std::string fifo = path("pipe.bmp");
  // Opening a pipe for reading waits until the other side opens it for writing, so the open below
  // returns once the renderer has got as far as its output. That saves this test a polling loop.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // 2000 * 2000 * 3 is 12 million bytes, far more than a pipe buffers by default, so the renderer
  // is still writing when the reader closes. start gives it the default action for SIGPIPE, which
  // would kill it and yield -1; an exit code of 1 with a message means that the failed write was
  // reported instead.
  const pid_t pid = start({"--quiet", "--size", "2000", cfg, fifo});
  ASSERT_GT(pid, 0);
  // A reader that goes away after the first bytes.
  const int reader = ::open(fifo.c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  char first[16];
  EXPECT_GT(::read(reader, first, sizeof first), 0);
  ::close(reader);
  const outcome o = finish(pid);
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_NE(o.lastErrorLine().find("Broken pipe"), std::string::npos) << o.err;
}

namespace {

// UTF-8 text (code points below U+10000) as UTF-16 LE with its byte-order mark.
std::string utf16LittleEndian(const std::string &utf8) {
  // These two bytes are the byte-order mark in little-endian order.
  std::string out = "\xff\xfe";
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte tells the length: below 0x80 it stands alone, below 0xE0 one byte follows,
    // otherwise two. For the bytes C3 97 the lead gives 3, and 3 << 6 | 0x17 is 0xD7, written out
    // as D7 00. Four-byte sequences would need surrogate pairs, which this does not produce.
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : 2;
    unsigned code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : lead & 0x0F;
    for (int k = 1; k <= extra; ++k) code = code << 6 | (utf8[i + k] & 0x3F);
    out += static_cast<char>(code & 0xFF);
    out += static_cast<char>(code >> 8);
    i += 1 + extra;
  }
  return out;
}

} // namespace

TEST_F(Renderer, AUtf16ConfigurationDrawsTheSamePictureAsUtf8) {
  for (const char *name : {"02-hopalong-lace", "12-latoocarfian-ribbons", "17-icon-pentagon"}) {
    const std::string source = example(name, {"points=20000"});
    const std::string utf8 = readWholeFile(source);
    // Saved under a different name, because source already occupies the example's own name and is
    // drawn as well.
    const std::string wide = config(std::string(name) + "-utf16.cfg", utf16LittleEndian(utf8));
    const outcome a = run({"--quiet", "--info", "--size", "120", source, path("utf8.bmp")});
    const outcome b = run({"--quiet", "--info", "--size", "120", wide, path("utf16.bmp")});
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    // The --info text has to match too, which would reveal a value that was read differently
    // without changing the picture.
    EXPECT_EQ(a.out, b.out) << name;
    EXPECT_EQ(readWholeFile(path("utf8.bmp")), readWholeFile(path("utf16.bmp"))) << name;
  }
}
