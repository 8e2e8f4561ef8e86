// The value forms of the configuration model and the defaults of its key table.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>

#include "files/config_model.h"
#include "palette/palette_model.h"

using namespace kaleidra;

namespace {

// Reads one stored value (or none) for the key of field into a default record.
configuration readOne(configField field, std::optional<std::string> stored) {
  // The record starts from the defaults, so a value that cannot be used shows itself by the
  // default still standing. The same folder goes to both calls, which is why a missing saveFolder
  // comes back as "/images".
  configuration record = defaultConfiguration("/images");
  readKeyValue(keyOf(field), stored, record, "/images");
  return record;
}

} // namespace

// Section and name are joined before the check, so one name may stand in two sections; insert
// gives false in second when the pair was already there.
TEST(ConfigModel, TableHoldsEveryKeyOnceInWritingOrder) {
  std::set<std::string> seen;
  for (const configKey &key : configurationKeys)
    EXPECT_TRUE(seen.insert(std::string(key.section) + "/" + std::string(key.name)).second)
        << key.name;
  EXPECT_EQ(configurationKeys.front().name, "name");
  EXPECT_EQ(configurationKeys.back().name, "saveSettings");
  // The keys of both kinds of file come first, "yOffset" the last of them.
  const auto firstSettingsKey =
      std::find_if(configurationKeys.begin(), configurationKeys.end(),
                   [](const configKey &key) { return key.scope == keyScope::settingsOnly; });
  // This has to be an ASSERT: std::prev of the first element is undefined, so the test must stop
  // here if a settings key opens the table.
  ASSERT_NE(firstSettingsKey, configurationKeys.begin());
  EXPECT_EQ(std::prev(firstSettingsKey)->name, "yOffset");
  // Together with the search above this proves that the table falls into two runs, with no shared
  // key after the first settings key. In a written file the settings keys still go to their own
  // sections.
  EXPECT_TRUE(std::all_of(firstSettingsKey, configurationKeys.end(), [](const configKey &key) {
    return key.scope == keyScope::settingsOnly;
  }));
}

TEST(ConfigModel, ShownOptionsNameTheirControlAndExplainIt) {
  std::set<std::string_view> controls;
  for (const configKey &key : configurationKeys) {
    // A key has both a control and a tool tip or neither; a control without its explanation fails,
    // and so does a tip that no control would show.
    EXPECT_EQ(key.objectName.empty(), key.toolTip.empty()) << key.name;
    if (!key.objectName.empty()) {
      // Two keys with one object name would be bound to the same control.
      EXPECT_TRUE(controls.insert(key.objectName).second) << key.name;
    }
  }
  EXPECT_EQ(keyOf(&configuration::autoCenter).objectName, "CheckBox4");
  EXPECT_EQ(keyOf(&configuration::colorCycles).objectName, "CustomSpinEdit1");
}

// The document keeps plain options as the record holds them and the window binds them by
// object name: only settings-file flags shown by a control qualify.
TEST(ConfigModel, PlainOptionsAreSettingsFlagsOrNumbersWithAControl) {
  int plain = 0;
  for (const configKey &key : configurationKeys) {
    if (key.binding != keyBinding::plainOption) continue;
    ++plain;
    // The window binds check boxes to flags and spin boxes to numbers.
    EXPECT_TRUE(key.form() == valueForm::flag || key.form() == valueForm::number) << key.name;
    EXPECT_EQ(key.scope, keyScope::settingsOnly) << key.name;
    EXPECT_FALSE(key.objectName.empty()) << key.name;
  }
  EXPECT_EQ(keyOf(&configuration::doNotRotate).binding, keyBinding::plainOption);
  // Without this the loop would pass even if no key were marked as a plain option, since it skips
  // the others.
  EXPECT_GT(plain, 0);
}

// The two shown numbers have a form of their own because their fields hold a text beside the
// value, while imageScale holds a number alone.
TEST(ConfigModel, FormsFollowTheFields) {
  EXPECT_EQ(keyOf(&configuration::palette).form(), valueForm::text);
  EXPECT_EQ(keyOf(&configuration::procedureIndex).form(), valueForm::integer);
  EXPECT_EQ(keyOf(&configuration::imageScale).form(), valueForm::number);
  EXPECT_EQ(keyOf(&configuration::autoResize).form(), valueForm::flag);
  EXPECT_EQ(keyOf(&configuration::scrollPosition).form(), valueForm::shownNumber);
  EXPECT_EQ(keyOf(&configuration::startPosition).form(), valueForm::shownNumber);
}

TEST(ConfigModel, DefaultsOfAFileWithoutKeys) {
  configuration r = defaultConfiguration("/images");
  EXPECT_EQ(r.procedureName, "Hopalong1");
  EXPECT_EQ(r.procedureIndex, 2);
  const char *params[] = {"0.55", "0.09", "0.2", "-0.5", "0.4", "0.5", "0", "0", "0"};
  // param counts from 1 and the array from 0, hence k - 1.
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(r.param(k), params[k - 1]) << k;
  EXPECT_EQ(r.scrollPosition.value, 2);
  EXPECT_EQ(r.palette, defaultPaletteText);
  EXPECT_EQ(r.colorCycles, "1.0");
  EXPECT_EQ(r.startPosition.value, 0);
  EXPECT_EQ(r.stretch, "0.0");
  EXPECT_EQ(r.points, "10000");
  EXPECT_TRUE(r.autoResize && r.autoCenter && r.histogram && r.autoRedraw);
  EXPECT_FALSE(r.oversample || r.doNotRotate || r.noPaletteDialogs || r.maximized ||
               r.saveSettings);
  EXPECT_EQ(r.imageWidth, 400);
  EXPECT_EQ(r.imageScale, -32768);
  EXPECT_EQ(r.xOffset, -32768);
  EXPECT_EQ(r.yOffset, -32768);
  EXPECT_EQ(r.autoDrawLimit, "1000000");
  for (std::int32_t v :
       {r.left, r.top, r.width, r.height, r.normalLeft, r.normalTop, r.normalRight, r.normalBottom})
    EXPECT_EQ(v, -32768);
  EXPECT_EQ(r.saveFolder, "/images");
  EXPECT_EQ(r.tabSheet, "TabSheet1");
}

// An empty optional marks a text the form refuses. The whole text must be used up, so "12 3" and
// "0x1G" fail. Hexadecimal fills the 32 bits as a pattern, so 0xFFFFFFFF is -1, while decimal
// 2147483648 is one past the largest value and is refused.
TEST(ConfigModel, IntegerFormReadsDecimalAndHexadecimal) {
  struct {
    const char *text;
    std::optional<std::int32_t> value;
  } cases[] = {{"42", 42},         {"-7", -7},   {"+3", 3},          {"0x1F", 31},
               {"0X1f", 31},       {"$10", 16},  {"0xFFFFFFFF", -1}, {"2147483647", 2147483647},
               {"2147483648", {}}, {"abc", {}},  {"", {}},           {"1.5", {}},
               {"0x", {}},         {"0x1G", {}}, {"12 3", {}}};
  for (const auto &c : cases) EXPECT_EQ(readIntegerForm(c.text), c.value) << c.text;
  // A refused text leaves the default of its own field: 400 for the width, -32768 for left.
  EXPECT_EQ(readOne(&configuration::imageWidth, "0x200").imageWidth, 512);
  EXPECT_EQ(readOne(&configuration::imageWidth, "wide").imageWidth, 400);
  EXPECT_EQ(readOne(&configuration::left, "").left, -32768);
}

// The decimal sign is the point, so "1,5" is refused, as are an exponent without digits and 1e400,
// which is beyond a double.
TEST(ConfigModel, NumberFormReadsDecimalNumbersAndFallsBackToTheDefault) {
  struct {
    const char *text;
    std::optional<double> value;
  } cases[] = {{"1.5", 1.5}, {"-2E3", -2000}, {"2.5e-1", 0.25}, {"7", 7},   {".5", 0.5},
               {"", {}},     {"abc", {}},     {"1,5", {}},      {"1e", {}}, {"1e400", {}}};
  for (const auto &c : cases) EXPECT_EQ(readNumberForm(c.text), c.value) << c.text;
  EXPECT_EQ(readOne(&configuration::imageScale, "").imageScale, -32768);
  EXPECT_EQ(readOne(&configuration::xOffset, "x").xOffset, -32768);
  EXPECT_EQ(readOne(&configuration::yOffset, "-0.25").yOffset, -0.25);
}

// The text carries 15 significant digits of the widened value: 1.21f is 1.2100000381469727 as a
// double and is written as 1.21000003814697, not as 1.21.
TEST(ConfigModel, NumberFormWritesTheSingleValueWidened) {
  EXPECT_EQ(writeNumberForm(1.21f), "1.21000003814697");
  EXPECT_EQ(writeNumberForm(-32768.0f), "-32768");
  EXPECT_EQ(writeNumberForm(0.0f), "0");
  EXPECT_EQ(writeNumberForm(400.5f), "400.5");
  EXPECT_EQ(writeNumberForm(1.5e20), "1.5E20");
  configuration r;
  r.imageScale = 1.21f;
  EXPECT_EQ(writtenKeyValue(keyOf(&configuration::imageScale), r), "1.21000003814697");
}

TEST(ConfigModel, SingleRangeOfNumbers) {
  EXPECT_EQ(toSingle(1.21), 1.21f);
  EXPECT_EQ(toSingle(3.4028234663852886e38), 3.4028234663852886e38f);
  // Neighbouring singles are about 2e31 apart here. This value lies some 3.4e30 above the largest
  // single, less than half a step, so it rounds down instead of overflowing; 3.5e38 is well past
  // that.
  EXPECT_EQ(toSingle(3.4028235e38), 3.4028234663852886e38f); // rounds down to the largest
  EXPECT_EQ(toSingle(3.5e38), std::nullopt);
  EXPECT_EQ(toSingle(-1e300), std::nullopt);
}

// A flag differs from the numbers: a text that is not "true" gives false, not the default.
// autoResize shows it, as its default is true and "yes" still turns it off; a missing key keeps
// the default.
TEST(ConfigModel, FlagFormIsTrueOnlyForTrueInAnyCase) {
  for (const char *t : {"True", "TRUE", "true", "tRuE"})
    EXPECT_TRUE(readOne(&configuration::oversample, t).oversample) << t;
  for (const char *t : {"False", "yes", "1", "", "True!"})
    EXPECT_FALSE(readOne(&configuration::autoResize, t).autoResize) << t;
  EXPECT_TRUE(readOne(&configuration::autoResize, std::nullopt).autoResize);
  EXPECT_FALSE(readOne(&configuration::oversample, std::nullopt).oversample);
  configuration r;
  r.maximized = true;
  EXPECT_EQ(writtenKeyValue(keyOf(&configuration::maximized), r), "True");
  r.maximized = false;
  EXPECT_EQ(writtenKeyValue(keyOf(&configuration::maximized), r), "False");
}

// An empty stored text is a value, so "c=" stays empty where a missing c gives "0.4". The text is
// not checked either: "abc" is kept for x.
TEST(ConfigModel, TextFormTakesTheDefaultOnlyWhenTheKeyIsMissing) {
  EXPECT_EQ(readOne(&configuration::c, "").c, "");
  EXPECT_EQ(readOne(&configuration::c, std::nullopt).c, "0.4");
  EXPECT_EQ(readOne(&configuration::x, "abc").x, "abc");
  EXPECT_EQ(readOne(&configuration::palette, "").palette, "");
  EXPECT_EQ(readOne(&configuration::saveFolder, "").saveFolder, "");
  EXPECT_EQ(readOne(&configuration::saveFolder, std::nullopt).saveFolder, "/images");
}

TEST(ConfigModel, ShownNumbersKeepTheirTextAndReadAsNumbers) {
  configuration r = readOne(&configuration::startPosition, "1.5");
  EXPECT_EQ(r.startPosition.text, "1.5");
  EXPECT_EQ(r.startPosition.value, 1.5);
  // The unusable text is kept as it was read, while the value beside it falls back to the default
  // 2.
  r = readOne(&configuration::scrollPosition, "wide");
  EXPECT_EQ(r.scrollPosition.text, "wide");
  EXPECT_EQ(r.scrollPosition.value, 2);
  // Only the text is changed and the value stays 2, so the written "10" proves that writing goes
  // by the text.
  r.scrollPosition.text = "10";
  EXPECT_EQ(writtenKeyValue(keyOf(&configuration::scrollPosition), r), "10");
}
