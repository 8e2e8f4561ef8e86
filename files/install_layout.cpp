// The executable's folder from /proc/self/exe; the data folder beside its bin folder.
#include "files/install_layout.h"

#include <filesystem>
#include <system_error>

namespace kaleidra {

// Follows the kernel's link to the running binary, so the working directory and PATH play no part;
// failure becomes an empty string, which installedDataFolder passes on.
std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

std::string installedDataFolder(const std::string &executableFolder) {
  if (executableFolder.empty()) return {};
  // /opt/k/bin gives /opt/k/share/kaleidra; with a trailing slash, parent_path would strip only
  // the slash.
  const std::filesystem::path data =
      std::filesystem::path(executableFolder).parent_path() / "share" / "kaleidra";
  // With an error code given, a failed lookup yields false instead of throwing.
  std::error_code error;
  return std::filesystem::is_directory(data, error) ? data.lexically_normal().string()
                                                    : std::string();
}

} // namespace kaleidra
