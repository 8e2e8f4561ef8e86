// kaleidra-render against hostile inputs and signals: memory that follows the picture drawn
// and not the numbers in a file, input files of bounded cost, and an interrupt honoured in
// every phase (animation ticks, long powers, the ffmpeg encode, many writes at once) without
// debris and without touching the destination.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "files/safe_file.h"
#include "renderer_process.h"

namespace fs = std::filesystem;
using kaleidra::readWholeFile;
using kaleidra::writeFileSafely;

using renderertest::catches;
using renderertest::outcome;

extern char **environ;

namespace {

// Waits for `ready`, looking again every millisecond; false when `gaveUp` comes first.
bool waitFor(const std::function<bool()> &ready, const std::function<bool()> &gaveUp) {
  while (!ready()) {
    if (gaveUp()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool hasEnded(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG | WNOWAIT) == pid ||
         (::kill(pid, 0) != 0 && errno == ESRCH);
}

// The processor time the process has used, in clock ticks (user and system).
long cpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int k = 3; k <= 15 && fields >> field; ++k) {
    if (k == 14) utime = std::stol(field);
    if (k == 15) stime = std::stol(field);
  }
  return utime + stime;
}

bool processExists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

class RendererLimits : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidra-limits-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const std::string &name) const { return (dir / name).string(); }
  std::string file(const std::string &name, const std::string &text) const {
    writeFileSafely(path(name), text);
    return path(name);
  }
  // An example configuration with "key=value" lines replacing the keys they name.
  std::string example(const std::string &name, const std::vector<std::string> &changes,
                      const std::string &as) const {
    std::string text = readWholeFile(std::string(KALEIDRA_EXAMPLES) + "/" + name + ".cfg");
    for (const std::string &change : changes) {
      const std::string key = change.substr(0, change.find('=') + 1);
      const std::size_t at = text.find("\n" + key);
      text.replace(at + 1, text.find_first_of("\r\n", at + 1) - at - 1, change);
    }
    return file(as, text);
  }

  // The renderer (or, with renderer false, args[0]) started with the default signal
  // dispositions and `extraEnvironment` added to this process's; its standard input is
  // `standardInput` where one is given.
  pid_t start(std::vector<std::string> args, const std::vector<std::string> &extraEnvironment = {},
              bool renderer = true, int standardInput = -1) const {
    if (renderer) args.insert(args.begin(), KALEIDRA_RENDER);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment(extraEnvironment);
    for (char **e = environ; *e; ++e) {
      const std::string entry = *e;
      bool replaced = false;
      for (const std::string &extra : extraEnvironment)
        replaced = replaced || entry.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0;
      if (!replaced) environment.push_back(entry);
    }
    std::vector<char *> envp;
    for (std::string &e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string err = path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = path("stdout");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (standardInput >= 0) posix_spawn_file_actions_adddup2(&actions, standardInput, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }
  outcome finish(pid_t pid) const {
    outcome o;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
      o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.out = readWholeFile(path("stdout"));
    o.err = readWholeFile(path("stderr"));
    return o;
  }
  outcome run(std::vector<std::string> args, bool renderer = true) const {
    return finish(start(std::move(args), {}, renderer));
  }

  // Sends `signal` `times` times once the renderer listens, and waits for its end; the time
  // from the signal to the end is printed, for the record, not asserted.
  outcome interrupt(pid_t pid, int signal, int times, const std::string &label) const {
    EXPECT_TRUE(waitFor([&] { return catches(pid, SIGINT); }, [&] { return hasEnded(pid); }))
        << label;
    return interruptNow(pid, signal, times, label);
  }
  outcome interruptNow(pid_t pid, int signal, int times, const std::string &label) const {
    const auto sent = std::chrono::steady_clock::now();
    for (int k = 0; k < times; ++k) ::kill(pid, signal);
    const outcome o = finish(pid);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
    std::printf("[ signal   ] %s: ended %.1f ms after the signal\n", label.c_str(), ms);
    return o;
  }

  std::vector<std::string> namesIn(const fs::path &folder, const std::string &prefix) const {
    std::vector<std::string> names;
    for (const fs::directory_entry &e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(prefix, 0) == 0)
        names.push_back(e.path().filename().string());
    return names;
  }

  bool underSanitizer() const {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#else
    return false;
#endif
  }

  fs::path dir;
};

} // namespace

// Standard input is read with the cap of configuration files, an interrupt ends the wait
// for a writer that never writes, and nothing of the copy is left in the temporary folder,
// SIGKILL included.
TEST_F(RendererLimits, StandardInputIsCappedInterruptibleAndLeavesNothing) {
  const std::string temporary = "TMPDIR=" + dir.string();
  const int zero = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  const outcome endless =
      finish(start({"--quiet", "-", path("zero.png")}, {temporary}, true, zero));
  ::close(zero);
  EXPECT_EQ(endless.exitCode, 2);
  EXPECT_EQ(endless.err, "kaleidra-render: standard input: more than 16 MiB, too large to be a "
                         "configuration\nUnable to read file.\n");
  const struct {
    const char *label;
    std::vector<std::string> args;
    int signal, exitCode;
  } waits[] = {
      {"a picture, SIGINT", {"--quiet", "-", path("wait.png")}, SIGINT, 1},
      {"a picture, SIGTERM", {"--quiet", "-", path("wait.png")}, SIGTERM, 1},
      {"frames, SIGINT", {"--quiet", "--frames", "2", "-", path("f%d.png")}, SIGINT, 1},
      {"a picture, SIGKILL", {"--quiet", "-", path("wait.png")}, SIGKILL, 128 + SIGKILL},
  };
  for (const auto &w : waits) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t pid = start(w.args, {temporary}, true, pipeEnds[0]);
    ::close(pipeEnds[0]);
    ASSERT_GT(pid, 0);
    // Some bytes arrive, then the writer waits: the renderer is reading when the signal comes.
    ASSERT_EQ(::write(pipeEnds[1], "[Name]\n", 7), 7);
    EXPECT_TRUE(waitFor([&] { return catches(pid, SIGINT); }, [&] { return hasEnded(pid); }));
    const outcome o = interruptNow(pid, w.signal, 1, w.label);
    ::close(pipeEnds[1]);
    EXPECT_EQ(o.exitCode, w.exitCode) << w.label << "\n" << o.err;
    if (w.signal != SIGKILL) {
      EXPECT_EQ(o.lastErrorLine(), "Aborted.") << w.label;
    }
    EXPECT_TRUE(namesIn(dir, "kaleidra-").empty()) << w.label;
    EXPECT_FALSE(fs::exists(path("wait.png")) || fs::exists(path("f1.png"))) << w.label;
  }
}

TEST_F(RendererLimits, AFilesImageWidthCostsNothingBeyondThePictureDrawn) {
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
  if (underSanitizer()) GTEST_SKIP() << "the sanitizer needs more address space than the limit";
  // A 65535 x 65535 background would take 12.9 GB; --size draws 2000 x 2000, a few MB.
  const std::string cfg =
      file("wide.cfg", "[Name]\r\nprocedureIndex=2\r\n[Display]\r\n"
                       "points=1000\r\n[Size&Position]\r\nimageWidth=65535\r\n");
  for (const char *size : {"32", "2000"}) {
    const std::string output = path(std::string("wide-") + size + ".png");
    const outcome o = run({"/usr/bin/prlimit", "--as=2000000000", "--", KALEIDRA_RENDER, "--quiet",
                           "--size", size, cfg, output},
                          false);
    EXPECT_EQ(o.exitCode, 0) << size << ": " << o.err;
    EXPECT_TRUE(fs::exists(output)) << size;
  }
}

TEST_F(RendererLimits, InputsBeyondWhatTheyCanHoldAreRefusedAtOnce) {
  // A PNG whose configuration chunk claims 2 GB, and an INI file beyond the 16 MiB cap.
  std::string png = "\x89PNG\r\n\x1a\n";
  auto chunk = [&](const char *type, const std::string &data, std::uint32_t claimed) {
    for (int s = 24; s >= 0; s -= 8) png += static_cast<char>((claimed >> s) & 0xFF);
    png += type;
    png += data;
    png += std::string(4, '\0'); // the CRC is never reached
  };
  chunk("IHDR", std::string("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13), 13);
  chunk("iTXt", std::string("kaleidra-configuration\0\0\0\0\0", 27) + std::string(300, 'A'),
        0x7fffffffu);
  const std::string claims = file("claims.png", png);
  const std::string huge = file("huge.cfg", std::string((16u << 20) + 1, '\n'));
  for (const std::string &input : {claims, huge}) {
    const outcome o = run({"--quiet", input, path("out.png")});
    EXPECT_EQ(o.exitCode, 2) << input << ": " << o.err;
    EXPECT_EQ(o.lastErrorLine(), "Unable to read file.") << input;
    EXPECT_FALSE(fs::exists(path("out.png")));
  }
}

TEST_F(RendererLimits, ManyEmptyLinesCostAFewTimesTheirSize) {
  if (::access("/usr/bin/prlimit", X_OK) != 0) GTEST_SKIP() << "needs prlimit (util-linux)";
  if (underSanitizer()) GTEST_SKIP() << "the sanitizer needs more address space than the limit";
  // 14 MiB of empty lines around the keys: some 50 times that (730 MB) would not fit.
  const std::string blank(7u << 20, '\n');
  const std::string cfg = file("blank.cfg", "[Display]\r\npoints=777\r\n" + blank +
                                                "[Name]\r\nprocedureIndex=3\r\n" + blank);
  const outcome o = run({"/usr/bin/prlimit", "--as=500000000", "--", KALEIDRA_RENDER, "--quiet",
                         "--info", "--threads", "1", "--size", "16", cfg, path("blank.png")},
                        false);
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("name=Martin\n"), std::string::npos) << "the keys after the lines count";
}

TEST_F(RendererLimits, AnInterruptStopsTheAnimationTicksAndALongPower) {
  // A trillion ticks before the one frame; an Icon of degree 2^31 - 1 (in hexadecimal),
  // oversampled: billions of multiplications a point.
  const std::string ticks = example("17-icon-trefoil", {"points=200", "oversample=False"}, "t.cfg");
  const std::string power =
      example("17-icon-trefoil", {"points=200", "f=$7FFFFFFF", "oversample=True"}, "p.cfg");
  const std::string power2 =
      example("18-icon2-lattice", {"points=200", "g=$7FFFFFFF", "oversample=True"}, "p2.cfg");
  struct Case {
    std::string label;
    std::vector<std::string> args;
    int signal;
  } cases[] = {
      {"ticks",
       {"--quiet", "--size", "16", "--frames", "1", "--from", "1000000000000", ticks,
        path("tick-%d.png")},
       SIGINT},
      {"ticks, SIGTERM",
       {"--quiet", "--size", "16", "--frames", "1", "--from", "1000000000000", ticks,
        path("tick-%d.png")},
       SIGTERM},
      {"Icon power", {"--quiet", "--size", "64", power, path("icon.png")}, SIGINT},
      {"Icon power, one thread",
       {"--quiet", "--threads", "1", "--size", "64", power, path("icon.png")},
       SIGINT},
      {"Icon 2 power", {"--quiet", "--size", "64", power2, path("icon.png")}, SIGINT},
  };
  for (const Case &c : cases) {
    const pid_t pid = start(c.args);
    ASSERT_GT(pid, 0);
    // Signalled once it listens and has computed for a fifth of a second: inside the loop.
    EXPECT_TRUE(waitFor([&] { return catches(pid, SIGINT) && cpuTicks(pid) >= 20; },
                        [&] { return hasEnded(pid); }))
        << c.label;
    const outcome o = interruptNow(pid, c.signal, 1, c.label);
    EXPECT_EQ(o.exitCode, 1) << c.label << ": " << o.err;
    EXPECT_EQ(o.lastErrorLine(), "Aborted.") << c.label;
    EXPECT_TRUE(namesIn(dir, "tick-").empty() && !fs::exists(path("icon.png"))) << c.label;
  }
}

TEST_F(RendererLimits, AnInterruptDuringTheEncodeStopsFfmpegAndKeepsTheDestination) {
  // A stand-in for ffmpeg that writes part of its output, notes its process id and waits:
  // the renderer must end it, remove what it wrote and the frames, and keep the old video.
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "tmp");
  const std::string pidFile = path("ffmpeg.pid");
  file("bin/ffmpeg", "#!/bin/sh\n"
                     "for last; do :; done\n"
                     "printf partial > \"${last#file:}\"\n"
                     "echo $$ > \"" +
                         pidFile + ".new\" && mv \"" + pidFile + ".new\" \"" + pidFile +
                         "\"\n"
                         "exec sleep 600\n");
  fs::permissions(dir / "bin/ffmpeg", fs::perms::owner_all);
  const std::string cfg = example("02-hopalong-lace", {"points=500"}, "h.cfg");
  const std::string video = file("clip.mp4", "the video before");
  const std::vector<std::string> environment = {"PATH=" + path("bin") + ":/usr/bin:/bin",
                                                "TMPDIR=" + path("tmp")};
  struct Case {
    int signal, times;
  } cases[] = {{SIGINT, 1}, {SIGTERM, 1}, {SIGINT, 2}, {SIGHUP, 2}};
  for (const Case &c : cases) {
    const std::string label = std::string(strsignal(c.signal)) + " x" + std::to_string(c.times);
    fs::remove(pidFile);
    const pid_t pid =
        start({"--quiet", "--size", "16", "--frames", "2", "--video", video, cfg}, environment);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor([&] { return fs::exists(pidFile); }, [&] { return hasEnded(pid); }))
        << label << ": ffmpeg was not started";
    const pid_t ffmpeg = std::stoi(readWholeFile(pidFile));
    const outcome o = interruptNow(pid, c.signal, c.times, "ffmpeg phase, " + label);
    EXPECT_EQ(o.exitCode, 1) << label << ": " << o.err;
    EXPECT_EQ(o.lastErrorLine(), "Aborted.") << label;
    EXPECT_EQ(readWholeFile(video), "the video before") << label;
    EXPECT_TRUE(namesIn(dir, ".kaleidra-").empty()) << label << ": ffmpeg's output is left";
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << label << ": the frames are left";
    EXPECT_FALSE(processExists(ffmpeg)) << label << ": ffmpeg still runs";
    if (processExists(ffmpeg)) ::kill(ffmpeg, SIGKILL);
  }
}

TEST_F(RendererLimits, TwoInterruptsDuringManyWritesLeaveNoTemporaryFile) {
  // 24 posters written side by side; the second signal ends the run at once, and every
  // temporary file of every write is removed.
  std::vector<std::string> args = {"--quiet", "-j",        "24",       "--size",
                                   "3000",    "--out-dir", path("out")};
  for (int i = 0; i < 24; ++i)
    args.push_back(example("01-chip-lattice", {"points=2000"}, "c" + std::to_string(i) + ".cfg"));
  const pid_t pid = start(args);
  ASSERT_GT(pid, 0);
  // Once more files are being written than a fixed registry of 16 would hold.
  const bool seen = waitFor(
      [&] { return fs::exists(dir / "out") && namesIn(dir / "out", ".kaleidra-").size() > 16; },
      [&] { return hasEnded(pid); });
  if (!seen) {
    // A machine too busy to have so many writes at once: the run ended by itself.
    const outcome o = finish(pid);
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(namesIn(dir / "out", ".kaleidra-").empty());
    GTEST_SKIP() << "fewer than 17 writes were seen at once";
  }
  const outcome o = interruptNow(pid, SIGINT, 2, "24 writes");
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(o.lastErrorLine(), "Aborted.");
  EXPECT_TRUE(namesIn(dir / "out", ".kaleidra-").empty());
}

TEST_F(RendererLimits, AVideoIsWrittenAsSafelyAsAnImage) {
  if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ffmpeg is not installed";
  const std::string cfg = example("02-hopalong-lace", {"points=500"}, "h.cfg");
  // Through a link to a private file, with the frames in a folder whose name holds '%'.
  fs::create_directories(dir / "real");
  fs::create_directories(dir / "tmp%d%s");
  const std::string target = file("real/clip.mp4", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(target, dir / "link.mp4");
  const pid_t pid =
      start({"--quiet", "--size", "16", "--frames", "3", "--video", path("link.mp4"), cfg},
            {"TMPDIR=" + path("tmp%d%s")});
  const outcome o = finish(pid);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.mp4"));
  EXPECT_GT(fs::file_size(target), 100u);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_TRUE(fs::is_empty(dir / "tmp%d%s"));
  EXPECT_TRUE(namesIn(dir / "real", ".kaleidra-").empty());

  // A destination we may not write is refused before anything is drawn.
  if (::geteuid() != 0) {
    const std::string readOnly = file("locked.mp4", "kept");
    fs::permissions(readOnly, fs::perms::owner_read);
    const outcome refused =
        run({"--quiet", "--size", "16", "--frames", "2", "--video", readOnly, cfg});
    EXPECT_EQ(refused.exitCode, 1) << refused.err;
    EXPECT_EQ(readWholeFile(readOnly), "kept");
  }
}

// A signal while --discover draws its pictures: no crash, and the contact sheet lists the
// pictures written before it, and no others.
TEST_F(RendererLimits, AnInterruptWhileDiscoverDrawsLeavesTheSheetOfThePicturesWritten) {
  const std::string out = path("found");
  const pid_t pid = start({"--quiet", "--discover", "60", "--procedure", "KAM Torus", "--seed", "5",
                           "--size", "600", "--out-dir", out});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(waitFor([&] { return fs::exists(out) && namesIn(out, "003-").size() == 1; },
                      [&] { return hasEnded(pid); }));
  const outcome o = interruptNow(pid, SIGINT, 1, "discover drawing");
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_EQ(o.lastErrorLine(), "Aborted.");
  const std::string sheet = readWholeFile((fs::path(out) / "index.html").string());
  const std::vector<std::string> pictures = namesIn(out, "0");
  EXPECT_GE(pictures.size(), 3u);
  EXPECT_LT(pictures.size(), 60u);
  for (const std::string &name : pictures)
    EXPECT_NE(sheet.find("src=\"" + name + "\""), std::string::npos) << name;
  char next[32];
  std::snprintf(next, sizeof next, "src=\"%03zu-", pictures.size() + 1);
  EXPECT_EQ(sheet.find(next), std::string::npos);
}
