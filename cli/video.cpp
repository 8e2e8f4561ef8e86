// ffmpeg gets an argument vector through posix_spawn. Every path it sees carries the
// "file:" protocol, so that a name like "http://..." or one starting with "-" stays a file.
#include "cli/video.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <vector>

#include "cli/draw_progress.h"
#include "engine/failure.h"
#include "files/safe_file.h"

extern char **environ;

namespace kaleidra::cli {

namespace {

bool endsWith(const std::string &s, const std::string &end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The codec options of the video's kind; the muxer is named, never guessed from the name.
std::vector<std::string> formatOptions(const std::string &video) {
  // Even sides, which the 4:2:0 colour sampling of mp4 and webm needs.
  const std::string even = "pad=ceil(iw/2)*2:ceil(ih/2)*2";
  if (endsWith(video, ".gif"))
    return {"-filter_complex", "[0:v]split[a][b];[a]palettegen[p];[b][p]paletteuse", "-f", "gif"};
  if (endsWith(video, ".webm"))
    return {"-vf",  even, "-c:v",     "libvpx-vp9", "-b:v", "0",
            "-crf", "32", "-pix_fmt", "yuv420p",    "-f",   "webm"};
  return {"-vf",     even,        "-c:v",       "libx264", "-pix_fmt",
          "yuv420p", "-movflags", "+faststart", "-f",      "mp4"};
}

// The encoder running now, for the signal handler: 0 none.
std::atomic<pid_t> runningEncoder{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read by a signal handler");

// ffmpeg runs in a process group of its own, so that a terminal's Ctrl-C reaches the
// renderer alone, which then ends the encoder itself. The exit status, or -1 when it could
// not run or was stopped; `stopped` tells the interrupt apart.
int runProgram(std::vector<std::string> args, bool &stopped) {
  stopped = false;
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  pid_t pid;
  const int started = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  runningEncoder.store(pid);
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) break;
    if (ended < 0 && errno != EINTR) {
      runningEncoder.store(0);
      return -1;
    }
    if (wasInterrupted()) {
      stopped = true;
      ::kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    // A signal cuts the pause short.
    const timespec pause{0, 10'000'000};
    ::nanosleep(&pause, nullptr);
  }
  runningEncoder.store(0);
  if (stopped) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::optional<std::string> findOnPath(const std::string &name) {
  const char *path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string folders = path;
  for (std::size_t start = 0; start <= folders.size();) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    std::string folder = folders.substr(start, end - start);
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + name;
    struct stat st;
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

std::string escapeForFramePattern(const std::string &text) {
  std::string escaped;
  for (char c : text) {
    if (c == '%') escaped += '%';
    escaped += c;
  }
  return escaped;
}

void stopEncoderNow() noexcept {
  const pid_t pid = runningEncoder.load();
  if (pid <= 0) return;
  ::kill(-pid, SIGKILL);
  // Reaped before the caller removes its output, which it can then no longer recreate.
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

std::string encodeVideo(const std::string &ffmpeg, const std::string &ffmpegPattern,
                        std::uint64_t first, const std::string &video, SafeFileWriter &file) {
  const std::string output = file.temporaryPath().empty() ? video : file.temporaryPath();

  std::vector<std::string> args = {ffmpeg,
                                   "-nostdin",
                                   "-hide_banner",
                                   "-loglevel",
                                   "error",
                                   "-framerate",
                                   "25",
                                   "-start_number",
                                   std::to_string(first),
                                   "-i",
                                   "file:" + ffmpegPattern};
  for (std::string &option : formatOptions(video)) args.push_back(std::move(option));
  args.push_back("-y");
  args.push_back("file:" + output);
  bool stopped = false;
  const int code = runProgram(std::move(args), stopped);
  if (stopped || wasInterrupted()) return failureMessage(FailureKind::Abort, true);
  if (code != 0)
    return "ffmpeg could not encode the video (exit status " + std::to_string(code) + ").";
  try {
    file.commit();
  } catch (const std::exception &e) {
    return e.what();
  }
  return {};
}

} // namespace kaleidra::cli
