// Whole-file reading with the checks loading relies on, and writing in the table's order.
#include "files/configuration_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "files/ini_file.h"
#include "files/png_configuration.h"
#include "files/window_names.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {

// Turns a failed condition into the one read error, so checkLoadable reads as a list of
// requirements and stops at the first that fails.
void check(bool ok) {
  if (!ok) throw ConfigurationReadError();
}

// A file of its kind holds at least one of the sections its kind of file is written with.
bool holdsASection(const IniFile &ini, bool settingsFile) {
  for (const configKey &key : configurationKeys)
    if ((key.scope == keyScope::both || settingsFile) && ini.hasSection(key.section)) return true;
  return false;
}

// The draw limit check that ends a load converts these texts (an empty count is 0); one that
// does not convert fails the load there.
bool countConverts(const std::string &text) {
  if (text.empty()) return true;
  try {
    // The converted number is dropped: only whether the conversion throws matters. Errors other
    // than ConversionError pass on to the caller.
    textToInteger(text);
    return true;
  } catch (const ConversionError &) {
    return false;
  }
}

// Unlike countConverts, this gives empty text no special case: textToNumber decides.
bool numberConverts(const std::string &text) {
  try {
    textToNumber(text);
    return true;
  } catch (const ConversionError &) {
    return false;
  }
}

// The order matters: the index must pass its check before procedureAt looks up the row with it
// further down.
void checkLoadable(const configuration &r, bool settingsFile) {
  check(isProcedureIndex(r.procedureIndex));
  componentKind item = findWindowComponent(r.procedureName).kind;
  check(item == componentKind::equationItem || item == componentKind::none);
  // Compared after narrowing, because a positive double can still be too small for a single: 1e-60
  // becomes 0 and fails here.
  std::optional<float> range = toSingle(r.scrollPosition.value);
  check(range && *range > 0);
  check(r.imageWidth >= 1 && r.imageWidth <= 65535);
  // One value at or below -32768 switches off the check for all three: with imageScale -32768, an
  // xOffset of 1e300 loads.
  if (r.imageScale > -32768 && r.xOffset > -32768 && r.yOffset > -32768)
    check(toSingle(r.imageScale) && toSingle(r.xOffset) && toSingle(r.yOffset));
  check(countConverts(r.points));
  // Selecting a row that counts its points per step (the KAM torus) checks the limit
  // against its points over its step field, unless it oversamples; a settings file selects
  // nothing while it loads.
  const procedureDefinition &loaded = procedureAt(r.procedureIndex);
  const bool oversampled = loaded.hitCounts() && r.oversample;
  if (!settingsFile && loaded.limitRule == drawLimitRule::countPerTorusStep && !oversampled)
    check(numberConverts(r.param(loaded.fieldWith(fieldRole::step))));
  if (settingsFile) {
    check(countConverts(r.autoDrawLimit));
    componentKind tab = findWindowComponent(r.tabSheet).kind;
    check(tab == componentKind::tabSheet || tab == componentKind::none);
  }
}

bool included(const configKey &key, bool settingsFile, writeChoice choice) {
  if (key.scope == keyScope::settingsOnly && !settingsFile) return false;
  switch (key.condition) {
  case keyCondition::always: return true;
  case keyCondition::oversampleEnabled: return choice.oversampleEnabled;
  case keyCondition::histogramEnabled: return choice.histogramEnabled;
  case keyCondition::integratorEnabled: return choice.integratorEnabled;
  }
  return true;
}

// The existing file, to be rewritten in place; one that exists but cannot be read cannot be
// rewritten without losing its other lines.
IniFile existing(const std::string &path) {
  try {
    return IniFile::load(path);
  } catch (const FileError &) {
    throw FileError("Unable to write to " + path);
  }
}

void save(const IniFile &ini, const std::string &path) {
  try {
    ini.save(path);
  } catch (const FileError &) {
    throw FileError("Unable to write to " + path);
  }
}

// A file's keys as loading takes them in, checked.
configuration recordOf(const IniFile &ini, bool settingsFile, const std::string &defaultImageFolder,
                       sectionRule sections) {
  if (sections == sectionRule::required && !holdsASection(ini, settingsFile))
    throw ConfigurationReadError(notAConfiguration);
  configuration record;
  try {
    std::vector<IniFile::keyName> names;
    for (const configKey &key : configurationKeys) names.push_back({key.section, key.name});
    const std::vector<std::optional<std::string>> stored = ini.readKeys(names);
    std::size_t k = 0;
    for (const configKey &key : configurationKeys) {
      const bool read = key.scope == keyScope::both || settingsFile;
      readKeyValue(key, read ? stored[k] : std::nullopt, record, defaultImageFolder);
      ++k;
    }
  } catch (const std::bad_alloc &) {
    throw;
  } catch (...) {
    throw ConfigurationReadError();
  }
  checkLoadable(record, settingsFile);
  return record;
}

// The reason a FileError gives ("Cannot read "x": Permission denied" becomes "Permission
// denied"), in lower case where it is a sentence of ours.
std::string readFailureReason(std::string text) {
  if (const std::size_t colon = text.rfind("\": "); colon != std::string::npos)
    text = text.substr(colon + 3);
  if (!text.empty() && text.back() == '.') text.pop_back();
  if (text.rfind("The ", 0) == 0) text[0] = 't';
  return text;
}

} // namespace

bool isSettingsPath(const std::string &path) {
  // The folder is cut off first so that a dot in it cannot count: "/a.ini/spiral" gives "spiral",
  // which has no extension. For "a.ini.cfg" the last dot decides, giving ".cfg".
  std::string name = fileNameOf(path);
  std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.substr(dot) == ".ini";
}

// A path without a slash is returned whole; one ending in a slash gives an empty name.
std::string fileNameOf(const std::string &path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

configuration readConfigurationFile(const std::string &path, const std::string &defaultImageFolder,
                                    sectionRule sections) {
  if (isPngFile(path)) {
    const std::optional<std::string> text = readPngConfiguration(path);
    if (!text) throw ConfigurationReadError("a picture that carries no Kaleidra configuration");
    return readConfigurationText(*text, false, defaultImageFolder);
  }
  struct stat st;
  if (sections == sectionRule::required && ::stat(path.c_str(), &st) != 0)
    throw ConfigurationReadError(std::strerror(errno));
  IniFile ini;
  try {
    ini = IniFile::load(path);
  } catch (const std::bad_alloc &) {
    throw;
  } catch (const FileError &e) {
    throw ConfigurationReadError(readFailureReason(e.what()));
  } catch (...) {
    throw ConfigurationReadError("it cannot be read");
  }
  return recordOf(ini, isSettingsPath(path), defaultImageFolder, sections);
}

configuration readConfigurationText(std::string_view text, bool settingsFile,
                                    const std::string &defaultImageFolder, sectionRule sections) {
  IniFile ini;
  try {
    ini = IniFile::fromText(text);
  } catch (const std::bad_alloc &) {
    throw;
  } catch (...) {
    throw ConfigurationReadError("it is too large to be a configuration");
  }
  return recordOf(ini, settingsFile, defaultImageFolder, sections);
}

// Starts from an empty IniFile, so nothing but the included keys goes in.
std::string configurationText(const configuration &record, writeChoice choice) {
  IniFile ini;
  for (const configKey &key : configurationKeys)
    if (included(key, false, choice))
      ini.write(key.section, key.name, writtenKeyValue(key, record));
  return ini.text();
}

// A key that the choice leaves out is skipped, not deleted: its line in an existing file stays
// with the old value.
void writeConfigurationFile(const std::string &path, const configuration &record,
                            writeChoice choice) {
  bool settingsFile = isSettingsPath(path);
  IniFile ini = existing(path);
  for (const configKey &key : configurationKeys)
    if (included(key, settingsFile, choice))
      ini.write(key.section, key.name, writtenKeyValue(key, record));
  save(ini, path);
}

void writeConfigurationValue(const std::string &path, configField field,
                             const configuration &record) {
  // Looked up before the file is read, so a field without a key throws with the file untouched.
  // Neither scope nor condition is consulted here.
  const configKey &key = keyOf(field);
  IniFile ini = existing(path);
  ini.write(key.section, key.name, writtenKeyValue(key, record));
  save(ini, path);
}

} // namespace kaleidra
