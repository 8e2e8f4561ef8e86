// The settings file's order of reading and writing, and what closing writes.
#include "document/settings.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "files/configuration_file.h"
#include "files/ini_file.h"

namespace kaleidra {

namespace {

constexpr char recentSection[] = "Recent Configurations";

// Keys count from 1 while the list counts from 0: index 0 is "file1", index 9 is "file10".
std::string recentKey(std::size_t i) { return "file" + std::to_string(i + 1); }

// With an error code passed in, exists() reports a failed query as false instead of throwing, so a
// path that cannot be examined is treated like a missing file.
bool fileExists(const std::string &path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Keeps the low 16 bits and reads them as signed: 40000 becomes -25536, and 65535 becomes -1. The
// mark unsetBound (-32768) comes through unchanged.
std::int32_t asSigned16(std::int32_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xffff));
}

// The document supplies the record and the window's fields are then laid over it. The recent files
// are not part of it; writeSettingsFile adds them separately.
configuration settingsRecord(const Document &document, const windowSettings &window,
                             const std::string &defaultImageFolder) {
  configuration rec = document.captureConfiguration(defaultImageFolder);
  rec.left = window.left;
  rec.top = window.top;
  rec.width = window.width;
  rec.height = window.height;
  rec.maximized = window.maximized;
  rec.normalLeft = window.normalLeft;
  rec.normalTop = window.normalTop;
  rec.normalRight = window.normalRight;
  rec.normalBottom = window.normalBottom;
  rec.saveFolder = window.saveFolder;
  rec.tabSheet = window.tabSheet;
  return rec;
}

} // namespace

bool windowSettings::hasNormalRect() const {
  // The comparison is strict, so one bound still at the mark makes the whole rectangle count as
  // unset.
  return normalLeft > unsetBound && normalTop > unsetBound && normalRight > unsetBound &&
         normalBottom > unsetBound;
}

windowSettings windowPartOf(const configuration &record) {
  windowSettings w;
  w.left = asSigned16(record.left);
  w.top = asSigned16(record.top);
  w.width = asSigned16(record.width);
  w.height = asSigned16(record.height);
  w.maximized = record.maximized;
  // These four are copied at full width, without the 16-bit wrap. When not maximized they stay at
  // unsetBound, so hasNormalRect() gives false.
  if (w.maximized) {
    w.normalLeft = record.normalLeft;
    w.normalTop = record.normalTop;
    w.normalRight = record.normalRight;
    w.normalBottom = record.normalBottom;
  }
  w.saveFolder = record.saveFolder;
  w.tabSheet = record.tabSheet;
  return w;
}

std::optional<windowSettings> readSettingsAtStart(Document &document, const std::string &path,
                                                  const std::string &defaultImageFolder) {
  if (!fileExists(path)) return std::nullopt;
  configuration record;
  if (!document.loadConfiguration(path, true, defaultImageFolder, 0, false, &record)) {
    // The equation the window's first activation selects.
    document.setStartingRow(procedureIndexOf(startProcedureItem));
    return std::nullopt;
  }
  windowSettings window = windowPartOf(record);
  window.recentFiles = readRecentFiles(path);
  return window;
}

std::vector<std::string> readRecentFiles(const std::string &path) {
  std::vector<std::string> recent;
  try {
    const IniFile ini = IniFile::load(path);
    // Empty or absent slots are skipped, not kept as gaps: with only file1 and file3 filled, the
    // result has two entries, still in slot order.
    for (std::size_t i = 0; i < recentFileLimit; ++i)
      if (auto value = ini.read(recentSection, recentKey(i)); value && !value->empty())
        recent.push_back(*value);
  } catch (const FileError &) {
    // The list is a convenience: a file that cannot be read has none.
  }
  return recent;
}

void writeSettingsFile(const Document &document, const windowSettings &window,
                       const std::string &path, const std::string &defaultImageFolder) {
  writeConfigurationFile(path, settingsRecord(document, window, defaultImageFolder),
                         {document.view().oversampleBoxEnabled, document.view().histogramBoxEnabled,
                          document.view().integratorEnabled});
  // Loaded only after the configuration has been written, so that saving carries those fresh keys
  // along with the recent list. A copy loaded earlier would put the old contents back.
  IniFile ini = IniFile::load(path);
  // Every slot is written, so a list that has shrunk leaves no old names behind.
  for (std::size_t i = 0; i < recentFileLimit; ++i)
    ini.write(recentSection, recentKey(i),
              i < window.recentFiles.size() ? window.recentFiles[i] : std::string());
  ini.save(path);
}

void writeSettingsAtClose(const Document &document, const windowSettings &window,
                          const std::string &path, const std::string &defaultImageFolder) {
  if (document.view().options.saveSettings) {
    writeSettingsFile(document, window, path, defaultImageFolder);
  } else if (fileExists(path)) {
    configuration rec;
    // The member pointer below picks the single value written; the record's other fields are only
    // defaults and must not reach the file.
    rec.saveSettings = false;
    writeConfigurationValue(path, &configuration::saveSettings, rec);
  }
}

void noteRecentFile(std::vector<std::string> &recent, const std::string &path) {
  // Removing the path before inserting it prevents a duplicate: noting C in A, B, C gives C, A, B.
  // Paths are compared as exact text.
  recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
  recent.insert(recent.begin(), path);
  // Only a path not yet listed can lengthen the list: with ten entries it makes eleven, and the
  // last one is cut.
  if (recent.size() > recentFileLimit) recent.resize(recentFileLimit);
}

} // namespace kaleidra
