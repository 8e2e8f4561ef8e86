// The configuration model: every key of configuration and settings files with its
// section, form and default, declared once in one table, and the record they fill.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "render/coloring.h"

namespace kaleidra {

// A value that the file holds as a label shows it ("2", "1.5") and that is read back as a
// number: text is what is written, value what reading makes of it.
struct shownNumber {
  std::string text;
  double value = 0;
};

// Everything a configuration or settings file holds, typed by form. Defaults come from
// the key table (defaultConfiguration), not from here.
struct configuration {
  // [Name]
  std::string name; // informative only: loading ignores it
  std::string procedureName;
  std::int32_t procedureIndex = 0;
  // [Parameters]
  std::string x, y, a, b, c, d, e, f, g;
  shownNumber scrollPosition; // the preview range readout's caption, its half-range
  std::string integrator;     // a flow's step: "euler" (also when absent) or "rk4"
  // [Display]
  std::string palette;
  std::string colorCycles;
  shownNumber startPosition; // the start position readout's caption, 0 ... 6
  std::string stretch;
  std::string points;
  bool autoResize = false, autoCenter = false;
  bool oversample = false, histogram = false;
  coloringOptions coloring;        // the options only the paint reads
  std::string refinedPoints = "0"; // points a refinement added (informative)
  // [Size&Position]
  std::int32_t imageWidth = 0;
  double imageScale = 0, xOffset = 0, yOffset = 0; // single values widened
  // Settings file only: [Display]
  bool autoRedraw = false;
  std::string autoDrawLimit;
  bool doNotRotate = false, noPaletteDialogs = false;
  std::int32_t drawThreads = 0; // 0: every core
  bool draftPictures = true;    // "draft pictures while exploring"
  double heldZoomSpeed = 2;     // a held zoom's factor per second
  // Settings file only: [Form]
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  bool maximized = false;
  std::int32_t normalLeft = 0, normalTop = 0, normalRight = 0, normalBottom = 0;
  std::string saveFolder, tabSheet;
  bool saveSettings = false;

  // Parameter text k (1 ... 9): x, y, a, b, c, d, e, f, g.
  std::string &param(int k);
  const std::string &param(int k) const;
};

// The form of a key follows from the type of its field: text (string), integer (int32),
// number (double), flag (bool), shown number.
enum class valueForm { text, integer, number, flag, shownNumber };

// A field of the record, or of its colouring options (record.coloring).
using configField =
    std::variant<std::string configuration::*, std::int32_t configuration::*,
                 double configuration::*, bool configuration::*, shownNumber configuration::*,
                 std::string coloringOptions::*, bool coloringOptions::*>;

// The field a configField names in a record.
template <class T> T &fieldIn(configuration &record, T configuration::*field) {
  return record.*field;
}
template <class T> T &fieldIn(configuration &record, T coloringOptions::*field) {
  return record.coloring.*field;
}
template <class T> const T &fieldIn(const configuration &record, T configuration::*field) {
  return record.*field;
}
template <class T> const T &fieldIn(const configuration &record, T coloringOptions::*field) {
  return record.coloring.*field;
}

enum class keyScope { both, settingsOnly };

// Keys written only while a control is enabled (the row counts hits; the row is a flow).
enum class keyCondition { always, oversampleEnabled, histogramEnabled, integratorEnabled };

// Defaults that are not fixed texts.
enum class defaultSource { text, imageFolder };

// How the document takes a key: through the rules of its control, or as a plain option that
// it keeps as the record holds it and that the window binds to its control by object name.
enum class keyBinding { byRules, plainOption };

// One option as it is stored and shown: its key, the record's field (whose type gives the
// form) and default, and the control that shows it (its object name in the component
// table, files/window_names.h, and its tooltip; empty for a key no control shows).
struct configKey {
  std::string_view section;
  std::string_view name;
  configField field;
  std::string_view defaultText;
  std::string_view objectName;
  std::string_view toolTip;
  keyScope scope = keyScope::both;
  keyCondition condition = keyCondition::always;
  defaultSource source = defaultSource::text;
  keyBinding binding = keyBinding::byRules;

  valueForm form() const {
    constexpr valueForm forms[] = {valueForm::text, valueForm::integer,     valueForm::number,
                                   valueForm::flag, valueForm::shownNumber, valueForm::text,
                                   valueForm::flag};
    return forms[field.index()];
  }
  // A colouring option: the document keeps it in its colouring and a change repaints.
  bool coloringOption() const { return field.index() >= 5; }
};

// Every key, in the order in which the writer writes them: the keys of both kinds of file,
// then those of the settings file alone.
extern const std::span<const configKey> configurationKeys;

// The key of a field (for writing one value alone); throws std::logic_error for a field
// that has no key.
const configKey &keyOf(configField field);

// The object name of the control that shows a field, from its key.
std::string objectNameOf(configField field);

// The record as a file without any key reads. defaultImageFolder is saveFolder's default.
configuration defaultConfiguration(const std::string &defaultImageFolder = {});

// Stores the value read for key (nothing when the key is missing) into record by the
// key's form; a missing key, or a value its form cannot read, gives the key's default.
void readKeyValue(const configKey &key, const std::optional<std::string> &stored,
                  configuration &record, const std::string &defaultImageFolder = {});

// The text the writer stores for key.
std::string writtenKeyValue(const configKey &key, const configuration &record);

// Copies key's field from one record into another.
void copyKeyValue(const configKey &key, const configuration &from, configuration &to);

// ---- The forms -----------------------------------------------------------------------

// Decimal with an optional sign, or hexadecimal after "0x" (or "$"), within 32 bits.
std::optional<std::int32_t> readIntegerForm(std::string_view text);

// A decimal number with or without an exponent that is finite as a double.
std::optional<double> readNumberForm(std::string_view text);

// The shortest general form with at most 15 significant digits.
std::string writeNumberForm(double value);

// The single-precision value a number is held in; nothing when it is beyond the single
// range (assigning it would overflow).
std::optional<float> toSingle(double value);

} // namespace kaleidra
