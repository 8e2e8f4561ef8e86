// What the renderer tests read off a finished run of kaleidra-render, and whether a running
// one has set up its signal handlers yet.
#pragma once

#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/types.h>

namespace renderertest {

struct outcome {
  int exitCode = -1;
  std::string out, err;

  std::string lastErrorLine() const {
    std::string e = err;
    while (!e.empty() && e.back() == '\n') e.pop_back();
    const std::size_t nl = e.rfind('\n');
    return nl == std::string::npos ? e : e.substr(nl + 1);
  }
  // The value --info printed for `key`, "<missing>" when it printed none.
  std::string info(const std::string &key) const {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "<missing>";
  }
};

// Whether the process catches `signal` yet, read from /proc.
inline bool catches(pid_t pid, int signal) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("SigCgt:", 0) == 0)
      return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1u;
  return false;
}

} // namespace renderertest
