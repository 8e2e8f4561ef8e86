// The settings file at start-up and at close: what of it the document takes, what the
// window takes (its bounds, the image folder, the active tab, the recent configurations),
// and the rule of what closing writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/config_model.h"
#include "files/window_names.h"

namespace kaleidra {

// The mark of a bound the settings file does not hold.
inline constexpr std::int32_t unsetBound = -32768;

// How many recent configurations File > Recent Configurations keeps.
inline constexpr std::size_t recentFileLimit = 10;

// The settings file's keys that belong to the window rather than the document.
struct windowSettings {
  // The window's bounds (those of the maximized window when maximized).
  std::int32_t left = unsetBound, top = unsetBound, width = unsetBound, height = unsetBound;
  bool maximized = false;
  // `normalRect`: the normal (restored) bounds, right and bottom just outside.
  std::int32_t normalLeft = unsetBound, normalTop = unsetBound, normalRight = unsetBound,
               normalBottom = unsetBound;
  std::string saveFolder;
  std::string tabSheet = componentName::parametersTab;
  std::vector<std::string> recentFiles; // newest first

  // All four values of normalRect are set.
  bool hasNormalRect() const;
};

// The window's part of a record as reading applies it: the four bounds taken as 16-bit
// signed values (a stored value beyond them wraps), normalRect only when maximized.
windowSettings windowPartOf(const configuration &record);

// Start-up: reads the settings file into the document without selecting its equation
// (the first activation does). Nothing when the file does not exist (the defaults stand).
// A file that cannot be read or used leaves Hopalong current, says "Unable to read file."
// and gives nothing.
std::optional<windowSettings> readSettingsAtStart(Document &document, const std::string &path,
                                                  const std::string &defaultImageFolder);

// The recent configurations a settings file keeps (section "Recent Configurations").
std::vector<std::string> readRecentFiles(const std::string &path);

// Writes the whole settings file: every key of a configuration, the settings keys and the
// recent configurations. Raises FileError "Unable to write to <path>".
void writeSettingsFile(const Document &document, const windowSettings &window,
                       const std::string &path, const std::string &defaultImageFolder);

// What closing the main window writes: the whole file while "save settings on exit" is
// checked; otherwise "saveSettings=False" alone into an existing file (its other lines as
// they were); otherwise nothing.
void writeSettingsAtClose(const Document &document, const windowSettings &window,
                          const std::string &path, const std::string &defaultImageFolder);

// path becomes the newest of the recent files: moved to the front if already listed, the
// oldest dropped beyond recentFileLimit.
void noteRecentFile(std::vector<std::string> &recent, const std::string &path);

} // namespace kaleidra
