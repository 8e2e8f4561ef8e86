// Reading and writing whole configuration and settings files through the key table.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "files/config_model.h"
#include "numbers/errors.h"

namespace kaleidra {

// The one status text of every failure to load a configuration or settings file.
inline constexpr char unableToReadFile[] = "Unable to read file.";

// The status text of a load that ran out of memory: the file may be fine.
inline constexpr char notEnoughMemoryToLoad[] =
    "Not enough memory to load the file: close other programs or lower its image size.";

// Says "Unable to read file." and keeps why, for those who can show more than the status.
struct ConfigurationReadError : FileError {
  explicit ConfigurationReadError(std::string why = "not a configuration Kaleidra can load")
      : FileError(unableToReadFile), reason(std::move(why)) {}
  std::string reason;
};

// Why a file with none of a configuration's sections is refused.
inline constexpr char notAConfiguration[] =
    "not a Kaleidra configuration: it has none of the sections [Name], [Parameters], "
    "[Display] and [Size&Position]";

// Whether a file must hold a section of its kind to be read. Only the settings file at
// start-up is taken without one: what it lacks takes its default, as it always did.
enum class sectionRule { required, lenient };

// A path whose extension is exactly ".ini" (letter case counts) is a settings file, which
// carries the settings keys as well.
bool isSettingsPath(const std::string &path);

// The file's name with its extension and without its folder ("spiral.cfg").
std::string fileNameOf(const std::string &path);

// Reads a file as loading takes it in: a missing key takes its default; the settings keys
// only from a settings path. Raises ConfigurationReadError, before anything is applied, for
// a file that cannot be read, for one that is no configuration (none of the sections of
// its kind of file: an empty file, random bytes, a README; a missing file reads as empty,
// so it is refused too unless the rule is lenient) and for values that loading cannot use:
//  - "procedureIndex" outside 1 ... procedureCount;
//  - "procedureName" naming a component of the main window that is not an Equation item
//    (a name of no component, or of another equation's item, is accepted and ignored);
//  - "scrollPosition" that is not above 0 as a single (the preview divides by it);
//  - "imageWidth" outside 1 ... 65535;
//  - "imageScale", "xOffset", "yOffset" all above -32768 (so applied) and one of them
//    beyond the single range;
//  - "points" that is neither empty nor an integer, and for the KAM torus loaded from a
//    configuration file (not oversampling) a step ("a") that is not a number: the draw
//    limit check at the end of a load converts them;
//  - in a settings file, "autoDrawLimit" that is neither empty nor an integer (the same
//    check), and "tabSheet" naming a component that is not a tab sheet.
// A PNG file (by its signature) is read from the configuration text it carries
// (readPngConfiguration); one without it cannot be read. A file larger than
// iniFileSizeLimit cannot be read either. Running out of memory raises std::bad_alloc,
// never the read error.
configuration readConfigurationFile(const std::string &path,
                                    const std::string &defaultImageFolder = {},
                                    sectionRule sections = sectionRule::required);

// A configuration file's text as readConfigurationFile takes it in, with the same checks.
configuration readConfigurationText(std::string_view text, bool settingsFile,
                                    const std::string &defaultImageFolder = {},
                                    sectionRule sections = sectionRule::required);

// Which of the conditional keys the writer includes.
struct writeChoice {
  bool oversampleEnabled = false;
  bool histogramEnabled = false;
  bool integratorEnabled = false;
};

// The text writeConfigurationFile writes into a new configuration (".cfg") file.
std::string configurationText(const configuration &record, writeChoice choice);

// Writes every key for the file's kind in the table's order into path, replacing the
// values of those keys in an existing file and keeping its other lines; the file is
// replaced whole or not at all. Raises FileError "Unable to write to <path>".
void writeConfigurationFile(const std::string &path, const configuration &record,
                            writeChoice choice);

// Writes the one key of field into path, the other lines as they were (closing without
// saving settings writes saveSettings alone this way).
void writeConfigurationValue(const std::string &path, configField field,
                             const configuration &record);

} // namespace kaleidra
