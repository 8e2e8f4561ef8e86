// The key table and the conversions of the four value forms.
#include "files/config_model.h"

#include <cmath>
#include <stdexcept>
#include <type_traits>

#include "files/window_names.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "palette/palette_model.h"

namespace kaleidra {

namespace {

using C = configuration;
// Shorthands for the late columns of the table. Its rows are filled by position, so a row that
// sets one of the last columns, such as the binding, has to spell out the columns before it even
// where they hold their default.
constexpr keyScope settings = keyScope::settingsOnly;
// Marks a row that the document keeps as the record holds it; a row that leaves the column out
// gets byRules.
constexpr keyBinding plain = keyBinding::plainOption;

// Defaults of x ... g, points and scrollPosition are Hopalong's, the row the index defaults to.
const configKey keyTable[] = {
    {"Name", "name", &C::name, "", "", ""},
    {"Name", "procedureName", &C::procedureName, "Hopalong1", "", ""},
    {"Name", "procedureIndex", &C::procedureIndex, "2", "", ""},
    {"Parameters", "x", &C::x, "0.55", "", ""},
    {"Parameters", "y", &C::y, "0.09", "", ""},
    {"Parameters", "a", &C::a, "0.2", "", ""},
    {"Parameters", "b", &C::b, "-0.5", "", ""},
    {"Parameters", "c", &C::c, "0.4", "", ""},
    {"Parameters", "d", &C::d, "0.5", "", ""},
    {"Parameters", "e", &C::e, "0", "", ""},
    {"Parameters", "f", &C::f, "0", "", ""},
    {"Parameters", "g", &C::g, "0", "", ""},
    {"Parameters", "scrollPosition", &C::scrollPosition, "2", "", ""},
    {"Parameters", "integrator", &C::integrator, "euler", componentName::integratorCombo,
     "How a flow advances each step: Euler's step, as the Lorenz flows and Rossler are "
     "defined, or the fourth-order Runge-Kutta step, which follows the flow far more closely "
     "for four times the work",
     keyScope::both, keyCondition::integratorEnabled},
    {"Display", "palette", &C::palette, defaultPaletteText, "", ""},
    {"Display", "colorCycles", &C::colorCycles, "1.0", componentName::colorCyclesEdit,
     "How many times the palette repeats over the range"},
    {"Display", "startPosition", &C::startPosition, "0", componentName::startPositionBar,
     "Where on the palette the colouring starts"},
    {"Display", "stretch", &C::stretch, "0.0", componentName::stretchEdit,
     "Spreads the colours towards the low (negative) or high (positive) end"},
    {"Display", "points", &C::points, "10000", componentName::pointsEdit,
     "How many points an orbit plots"},
    {"Display", "autoResize", &C::autoResize, "True", componentName::autoResizeCheck,
     "Fit the orbit's scale to the image at each draw"},
    {"Display", "autoCenter", &C::autoCenter, "True", componentName::autoCenterCheck,
     "Centre the orbit in the image at each draw"},
    {"Display", "oversample", &C::oversample, "False", componentName::oversampleCheck,
     "Average 4 x 4 cells into each pixel: 16 times the work", keyScope::both,
     keyCondition::oversampleEnabled},
    {"Display", "histogram", &C::histogram, "True", componentName::histogramCheck,
     "Spread the colours evenly over the hit counts", keyScope::both,
     keyCondition::histogramEnabled},
    {"Display", "density", &coloringOptions::density, "False", "densityCheck",
     "Colour each pixel by how often the orbit reached it; more points make a richer picture"},
    {"Display", "densityCurve", &coloringOptions::densityCurve, "log", "densityCurveChoice",
     "How the hit counts are spread over the palette: log, gamma or equalize"},
    {"Display", "densityGamma", &coloringOptions::densityGamma, "2.2", "densityGammaEdit",
     "The gamma of the gamma curve: above 1 lifts the sparse pixels"},
    {"Display", "refinedPoints", &C::refinedPoints, "0", "", ""},
    {"Size&Position", "imageWidth", &C::imageWidth, "400", "", ""},
    {"Size&Position", "imageScale", &C::imageScale, "-32768", "", ""},
    {"Size&Position", "xOffset", &C::xOffset, "-32768", "", ""},
    {"Size&Position", "yOffset", &C::yOffset, "-32768", "", ""},
    {"Display", "autoRedraw", &C::autoRedraw, "True", componentName::autoRedrawCheck,
     "Draw again after every change, while within the auto draw limit", settings},
    {"Display", "autoDrawLimit", &C::autoDrawLimit, "1000000", componentName::autoDrawLimitEdit,
     "Auto redraw stays on while a draw's work is at most this many points", settings},
    {"Display", "doNotRotate", &C::doNotRotate, "False", componentName::doNotRotateCheck,
     "Draw the simple orbits without their rotation", settings, keyCondition::always,
     defaultSource::text, plain},
    {"Display", "noPaletteDialogs", &C::noPaletteDialogs, "False",
     componentName::paletteDialogsOffCheck,
     "The palette editor deletes rows and closes without asking", settings, keyCondition::always,
     defaultSource::text, plain},
    {"Display", "drawThreads", &C::drawThreads, "0", componentName::drawThreadsSpin,
     "How many cores a draw uses; the picture is the same with any number", settings},
    {"Display", "draftPictures", &C::draftPictures, "True", componentName::draftPicturesCheck,
     "While you zoom, drag or animate, show a quick draft first; the exact picture follows "
     "once you rest",
     settings, keyCondition::always, defaultSource::text, plain},
    {"Display", "heldZoomSpeed", &C::heldZoomSpeed, "2", componentName::heldZoomSpeedSpin,
     "How fast holding a mouse button zooms: the picture grows (or shrinks) this many times "
     "each second, however quickly it is drawn",
     settings, keyCondition::always, defaultSource::text, plain},
    {"Form", "left", &C::left, "-32768", "", "", settings},
    {"Form", "top", &C::top, "-32768", "", "", settings},
    {"Form", "width", &C::width, "-32768", "", "", settings},
    {"Form", "height", &C::height, "-32768", "", "", settings},
    {"Form", "maximized", &C::maximized, "False", "", "", settings},
    {"Form", "normalLeft", &C::normalLeft, "-32768", "", "", settings},
    {"Form", "normalTop", &C::normalTop, "-32768", "", "", settings},
    {"Form", "normalRight", &C::normalRight, "-32768", "", "", settings},
    {"Form", "normalBottom", &C::normalBottom, "-32768", "", "", settings},
    {"Form", "saveFolder", &C::saveFolder, "", "", "", settings, keyCondition::always,
     defaultSource::imageFolder},
    {"Form", "tabSheet", &C::tabSheet, componentName::parametersTab, "", "", settings},
    {"Form", "saveSettings", &C::saveSettings, "False", componentName::saveSettingsCheck,
     "Keep the window, the picture and these options for the next start", settings,
     keyCondition::always, defaultSource::text, plain},
};

} // namespace

// A view of keyTable, which lives as long as the program, so the references keyOf returns stay
// valid. The row order is what callers iterate in, and therefore the order in which they write
// keys.
const std::span<const configKey> configurationKeys = keyTable;

// Lists the addresses of the nine texts on each call, so the result refers into this record and
// assigning to it changes the field. k must be 1 to 9; it is not checked here.
std::string &configuration::param(int k) {
  std::string *fields[] = {&x, &y, &a, &b, &c, &d, &e, &f, &g};
  // k counts from 1 and the array from 0: param(3) takes fields[2], which is a.
  return *fields[k - 1];
}

// Shares the non-const overload's list, so that the order of the fields is written once. Dropping
// const is harmless because that overload only takes addresses, and the result is const again.
const std::string &configuration::param(int k) const {
  return const_cast<configuration *>(this)->param(k);
}

// Scans the table from the top. Comparing two variants compares the held alternative first and
// then the member pointer, so a text field never matches a flag, nor a configuration field one of
// coloringOptions.
const configKey &keyOf(configField field) {
  for (const configKey &key : configurationKeys)
    if (key.field == field) return key;
  // Reached only for a field that has no row in the table, which is a mistake in the program and
  // not in a file.
  throw std::logic_error("a configuration field without a key");
}

// Empty for a field such as x or palette, whose row names no control; a field without a row throws
// as in keyOf.
std::string objectNameOf(configField field) { return std::string(keyOf(field).objectName); }

// Only a ConversionError becomes an empty result; any other exception passes through to the
// caller.
std::optional<std::int32_t> readIntegerForm(std::string_view text) {
  std::string t(text);
  // Rewrites the 0x prefix as $, so "0x1F" is converted as "$1F". The length test leaves a bare
  // "0x" as it is, and a text that starts with a sign is not rewritten either.
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t = "$" + t.substr(2);
  try {
    return textToInteger(t);
  } catch (const ConversionError &) {
    return std::nullopt;
  }
}

std::optional<double> readNumberForm(std::string_view text) {
  try {
    double v = static_cast<double>(textToNumber(std::string(text)));
    // Tested after the narrowing to double, so a number that is finite in a wider type but
    // infinite as a double is refused too.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
  } catch (const ConversionError &) {
    return std::nullopt;
  }
}

// Fifteen digits are enough for a widened single to come back as the same single, but not for
// every double to come back bit for bit.
std::string writeNumberForm(double value) { return formatGeneral(value, 15); }

std::optional<float> toSingle(double value) {
  // Values that round to the largest single still fit; from half an ulp above it (where
  // rounding goes to infinity) the assignment overflows.
  constexpr double limit = 0x1.ffffffp127;
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // along with the values that are too large. The limit itself is refused as well: it lies halfway
  // between the largest single and 2^128, and the tie rounds up to infinity.
  if (!(std::fabs(value) < limit)) return std::nullopt;
  return static_cast<float>(value);
}

namespace {

// For the imageFolder source the row's defaultText is not looked at; the caller's folder is used
// instead.
std::string defaultValue(const configKey &key, const std::string &defaultImageFolder) {
  return key.source == defaultSource::imageFolder ? defaultImageFolder
                                                  : std::string(key.defaultText);
}

} // namespace

// The type of the key's field picks the conversion at compile time, so a new row of an existing
// form needs no code here. Every branch assigns the field, so whatever the record held before is
// replaced.
void readKeyValue(const configKey &key, const std::optional<std::string> &stored,
                  configuration &record, const std::string &defaultImageFolder) {
  const std::string fallback = defaultValue(key, defaultImageFolder);
  std::visit(
      [&](auto member) {
        // The overloads of fieldIn reach either the record itself or its coloring, so both kinds
        // of field share the branches below.
        auto &field = fieldIn(record, member);
        using T = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>) {
          // Only a missing key takes the default; a key stored with an empty text stays empty.
          field = stored ? *stored : fallback;
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
          std::optional<std::int32_t> v = stored ? readIntegerForm(*stored) : std::nullopt;
          // The default is dereferenced without a test, so the defaultText of every integer row
          // must itself be readable as an integer. The double and shownNumber branches rely on the
          // same rule.
          field = v ? *v : *readIntegerForm(fallback);
        } else if constexpr (std::is_same_v<T, double>) {
          std::optional<double> v = stored ? readNumberForm(*stored) : std::nullopt;
          field = v ? *v : *readNumberForm(fallback);
        } else if constexpr (std::is_same_v<T, bool>) {
          field = textToBool(stored ? *stored : fallback);
        } else {
          std::optional<double> v = stored ? readNumberForm(*stored) : std::nullopt;
          // The text is kept as stored even when it does not read as a number; only value then
          // takes the default. A scrollPosition stored as "abc" gives the text "abc" and the value
          // 2.
          field.text = stored ? *stored : fallback;
          field.value = v ? *v : *readNumberForm(fallback);
        }
      },
      key.field);
}

// The counterpart of readKeyValue, with the same choice by field type. Integers are written in
// decimal, so one read from "0x10" is written as "16". A shownNumber is written from its text and
// not its value, so "1.50" keeps its final zero.
std::string writtenKeyValue(const configKey &key, const configuration &record) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto &field = fieldIn(record, member);
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>)
          return field;
        else if constexpr (std::is_same_v<T, std::int32_t>)
          return std::to_string(field);
        else if constexpr (std::is_same_v<T, double>)
          return writeNumberForm(field);
        else if constexpr (std::is_same_v<T, bool>)
          return boolToText(field);
        else
          return field.text;
      },
      key.field);
}

// One visited member pointer serves both records, so the types always agree and nothing passes
// through text: doubles keep all their bits, and a shownNumber keeps text and value together.
void copyKeyValue(const configKey &key, const configuration &from, configuration &to) {
  std::visit([&](auto member) { fieldIn(to, member) = fieldIn(from, member); }, key.field);
}

configuration defaultConfiguration(const std::string &defaultImageFolder) {
  configuration record;
  // Reading every key as missing sends the defaults through the same conversions as a file's
  // values. They replace the initializers in the struct: imageWidth becomes 400, not 0.
  for (const configKey &key : configurationKeys)
    readKeyValue(key, std::nullopt, record, defaultImageFolder);
  return record;
}

} // namespace kaleidra
