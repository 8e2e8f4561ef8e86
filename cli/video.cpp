// ffmpeg gets an argument vector through posix_spawn. Every path it sees carries the
// "file:" protocol, so that a name like "http://..." or one starting with "-" stays a file.
#include "cli/video.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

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

int runProgram(std::vector<std::string> args) {
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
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

std::string encodeVideo(const std::string &ffmpeg, const std::string &ffmpegPattern,
                        std::uint64_t first, const std::string &video) {
  std::vector<char> name(video.begin(), video.end());
  for (char c : std::string(".XXXXXX")) name.push_back(c);
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return "Cannot write \"" + video + "\": " + std::strerror(errno);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  const std::string temporary(name.data());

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
  args.push_back("file:" + temporary);
  const int code = runProgram(std::move(args));
  if (code != 0 || ::rename(temporary.c_str(), video.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return code != 0
               ? "ffmpeg could not encode the video (exit status " + std::to_string(code) + ")."
               : "Cannot write \"" + video + "\": " + std::strerror(errno);
  }
  return {};
}

} // namespace kaleidra::cli
