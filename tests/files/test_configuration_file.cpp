// Whole configuration and settings files: what is written in which order, what reading
// gives back, and the files that loading refuses.
#include <gtest/gtest.h>
#include <optional>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "files/configuration_file.h"
#include "files/image_file.h"
#include "files/safe_file.h"
#include "palette/palette_model.h"
#include "temporary_folder.h"

using namespace kaleidra;
namespace fs = std::filesystem;

// Gives each test a folder of its own, with helpers that name a file in it or write one there.
// Tests choose the file name with care, because its extension decides whether the file is handled
// as a configuration or as settings.
class ConfigurationFile : public ::testing::Test {
protected:
  std::string path(const std::string &name) const { return (dir / name).string(); }
  // Returns the full path, so a call can stand directly as the argument of a read. The text goes
  // in as given, line ends included.
  std::string write(const std::string &name, const std::string &text) const {
    writeFileSafely(path(name), text);
    return path(name);
  }
  // Must stay above dir: members are initialised in the order of their declaration, and dir takes
  // its value from folder.path().
  TemporaryFolder folder;
  fs::path dir = folder.path();
};

namespace {

// A KAM torus configuration as the window would store it: four edits, the rest empty.
configuration kamTorus() {
  configuration r = defaultConfiguration();
  r.name = "KAM Torus";
  r.procedureName = "KAMTorus1";
  // The index is looked up from the item's name; the tests below expect it to be 6, in the file as
  // well as in the record read back.
  r.procedureIndex = procedureIndexOf("KAMTorus1");
  r.x = "7.63", r.y = "5.00", r.a = "0.020", r.b = "1.5";
  // These texts are empty, not missing. They are written as "c=" and so on, and must come back
  // empty instead of as defaults such as "0.4" for c.
  r.c = r.d = r.e = r.f = r.g = "";
  // Only the text is set, since that is what gets written; the value beside it keeps its default 2
  // until the file is read back and gives 10.
  r.scrollPosition.text = "10";
  r.palette = "FF0000, 0|0000FF, 1|000000";
  r.colorCycles = "2.5";
  r.startPosition.text = "1.5";
  r.stretch = "-1";
  r.points = "100";
  r.autoResize = false;
  r.autoCenter = true;
  r.imageWidth = 512;
  // This single has no short decimal form, so it tests the written digits: the file holds
  // 1.21000003814697.
  r.imageScale = 1.21f;
  r.xOffset = -0.5f;
  r.yOffset = 3;
  return r;
}

} // namespace

// The comparison respects case, looks at the end of the file name alone and needs the dot:
// "Kaleidra.INI", a folder called "some.ini" and the bare name "ini" do not count.
TEST(ConfigurationPaths, SettingsFileIsDecidedByTheExactExtension) {
  EXPECT_TRUE(isSettingsPath("/opt/kaleidra/Kaleidra.ini"));
  EXPECT_TRUE(isSettingsPath("a.b.ini"));
  EXPECT_FALSE(isSettingsPath("Kaleidra.INI"));
  EXPECT_FALSE(isSettingsPath("spiral.cfg"));
  EXPECT_FALSE(isSettingsPath("/some.ini/spiral"));
  EXPECT_FALSE(isSettingsPath("ini"));
  EXPECT_EQ(fileNameOf("/home/u/Kaleidra Configuration Files/spiral.cfg"), "spiral.cfg");
  EXPECT_EQ(fileNameOf("spiral.cfg"), "spiral.cfg");
}

TEST_F(ConfigurationFile, ConfigurationHoldsItsKeysInOrderWithCrLfLines) {
  std::string p = path("kam.cfg");
  // The empty choice leaves both hit count keys out, so the expected text has no oversample or
  // histogram line. The extension .cfg keeps the settings keys out too.
  writeConfigurationFile(p, kamTorus(), {});
  // The whole file is compared, so a new key, another order or another line end fails here. The
  // density keys and refinedPoints are not set by kamTorus and show their defaults.
  EXPECT_EQ(readWholeFile(p), "[Name]\r\n"
                              "name=KAM Torus\r\n"
                              "procedureName=KAMTorus1\r\n"
                              "procedureIndex=6\r\n"
                              "[Parameters]\r\n"
                              "x=7.63\r\n"
                              "y=5.00\r\n"
                              "a=0.020\r\n"
                              "b=1.5\r\n"
                              "c=\r\n"
                              "d=\r\n"
                              "e=\r\n"
                              "f=\r\n"
                              "g=\r\n"
                              "scrollPosition=10\r\n"
                              "[Display]\r\n"
                              "palette=FF0000, 0|0000FF, 1|000000\r\n"
                              "colorCycles=2.5\r\n"
                              "startPosition=1.5\r\n"
                              "stretch=-1\r\n"
                              "points=100\r\n"
                              "autoResize=False\r\n"
                              "autoCenter=True\r\n"
                              "density=False\r\n"
                              "densityCurve=log\r\n"
                              "densityGamma=2.2\r\n"
                              "refinedPoints=0\r\n"
                              "[Size&Position]\r\n"
                              "imageWidth=512\r\n"
                              "imageScale=1.21000003814697\r\n"
                              "xOffset=-0.5\r\n"
                              "yOffset=3\r\n");
}

TEST_F(ConfigurationFile, ReadingGivesBackWhatWasWrittenIncludingEmptyTexts) {
  std::string p = path("kam.cfg");
  writeConfigurationFile(p, kamTorus(), {});
  configuration r = readConfigurationFile(p);
  configuration w = kamTorus();
  EXPECT_EQ(r.procedureIndex, 6);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(r.param(k), w.param(k)) << k;
  // The record written had only the text "10"; the number comes from reading it.
  EXPECT_EQ(r.scrollPosition.value, 10);
  EXPECT_EQ(r.palette, w.palette);
  EXPECT_EQ(r.colorCycles, "2.5");
  EXPECT_EQ(r.startPosition.value, 1.5);
  EXPECT_EQ(r.stretch, "-1");
  EXPECT_EQ(r.points, "100");
  EXPECT_FALSE(r.autoResize);
  EXPECT_TRUE(r.autoCenter);
  EXPECT_EQ(r.imageWidth, 512);
  // The file keeps 15 digits, so the number read is not exactly the widened single that was
  // written. Rounding it to a single again gives 1.21f.
  EXPECT_EQ(static_cast<float>(r.imageScale), 1.21f);
  EXPECT_EQ(r.xOffset, -0.5);
  EXPECT_EQ(r.yOffset, 3);
}

TEST_F(ConfigurationFile, HitCountKeysAreWrittenOnlyWhileTheirBoxesAreEnabled) {
  configuration r = defaultConfiguration();
  r.oversample = true;
  r.histogram = false;
  std::string p = path("hits.cfg");
  // The two flags of the choice let oversample and histogram be written; both are set against
  // their defaults so that the reading below cannot pass by chance.
  writeConfigurationFile(p, r, {true, true});
  std::string text = readWholeFile(p);
  // Fixes the place of the two keys as well as their values: between autoCenter and density, with
  // refinedPoints closing the section.
  EXPECT_NE(text.find("autoCenter=True\r\noversample=True\r\nhistogram=False\r\n"
                      "density=False\r\ndensityCurve=log\r\ndensityGamma=2.2\r\nrefinedPoints=0\r\n[Size"),
            std::string::npos);
  configuration back = readConfigurationFile(p);
  EXPECT_TRUE(back.oversample);
  EXPECT_FALSE(back.histogram);

  // Saving over it from an equation without hit counts leaves the old lines.
  r.oversample = false;
  r.points = "5";
  writeConfigurationFile(p, r, {});
  text = readWholeFile(p);
  EXPECT_NE(text.find("points=5\r\n"), std::string::npos);
  // The record now says oversample is false, yet the file still says True: with the keys disabled,
  // the writer neither updates nor removes the lines it finds.
  EXPECT_NE(text.find("oversample=True\r\nhistogram=False\r\n"), std::string::npos);

  // In a new file there are no old lines to keep, so the same record and choice leave both keys
  // out altogether.
  writeConfigurationFile(path("plain.cfg"), r, {});
  EXPECT_EQ(readWholeFile(path("plain.cfg")).find("oversample"), std::string::npos);
  EXPECT_EQ(readWholeFile(path("plain.cfg")).find("histogram"), std::string::npos);
}

TEST_F(ConfigurationFile, SettingsFileCarriesTheSettingsKeysAfterTheOthers) {
  configuration r = defaultConfiguration("/img");
  r.autoDrawLimit = "0";
  r.doNotRotate = true;
  r.left = 10, r.top = -20, r.width = 800, r.height = 600;
  r.maximized = true;
  r.normalLeft = 1, r.normalTop = 2, r.normalRight = 3, r.normalBottom = 4;
  r.saveFolder = "/home/u/pictures";
  r.tabSheet = "TabSheet3";
  r.saveSettings = true;
  // The extension alone makes this a settings file; the call below is the same as for a
  // configuration.
  std::string p = path("Kaleidra.ini");
  writeConfigurationFile(p, r, {});
  std::string text = readWholeFile(p);
  // Settings keys go into the section they belong to, after the shared keys there: autoRedraw
  // follows refinedPoints inside [Display], before [Size&Position] begins.
  EXPECT_NE(text.find("autoCenter=True\r\ndensity=False\r\ndensityCurve=log\r\ndensityGamma=2.2\r\n"
                      "refinedPoints=0\r\n"
                      "autoRedraw=True\r\nautoDrawLimit=0\r\n"
                      "doNotRotate=True\r\nnoPaletteDialogs=False\r\ndrawThreads=0\r\n"
                      "draftPictures=True\r\nheldZoomSpeed=2\r\n[Size&Position]\r\n"),
            std::string::npos);
  // [Form] holds settings keys alone and comes after the sections that both kinds of file share.
  EXPECT_NE(text.find("yOffset=-32768\r\n[Form]\r\nleft=10\r\ntop=-20\r\nwidth=800\r\n"
                      "height=600\r\nmaximized=True\r\nnormalLeft=1\r\nnormalTop=2\r\n"
                      "normalRight=3\r\nnormalBottom=4\r\nsaveFolder=/home/u/pictures\r\n"
                      "tabSheet=TabSheet3\r\nsaveSettings=True\r\n"),
            std::string::npos);
  // "saveSettings=True" and its line end are 19 characters, so this checks that nothing follows
  // the last key.
  EXPECT_EQ(text.substr(text.size() - 19), "saveSettings=True\r\n");

  configuration back = readConfigurationFile(p, "/img");
  EXPECT_EQ(back.autoDrawLimit, "0");
  EXPECT_TRUE(back.doNotRotate && back.maximized && back.saveSettings);
  EXPECT_EQ(back.top, -20);
  EXPECT_EQ(back.normalBottom, 4);
  EXPECT_EQ(back.saveFolder, "/home/u/pictures");
  EXPECT_EQ(back.tabSheet, "TabSheet3");

  // The same file under another extension is a configuration: its settings keys are not read.
  fs::copy_file(p, path("Kaleidra.cfg"));
  // The copy still contains autoDrawLimit=0 and maximized=True, so the defaults found here show
  // that the lines were passed over; saveFolder falls back to the folder given to the call.
  configuration cfg = readConfigurationFile(path("Kaleidra.cfg"), "/img");
  EXPECT_EQ(cfg.autoDrawLimit, "1000000");
  EXPECT_FALSE(cfg.doNotRotate || cfg.maximized || cfg.saveSettings);
  EXPECT_EQ(cfg.saveFolder, "/img");
}

TEST_F(ConfigurationFile, OneValueAloneIsWrittenIntoTheExistingFile) {
  std::string p = write("Kaleidra.ini", "[Form]\r\nsaveSettings=True\r\nleft=5\r\n; mine\r\n");
  configuration r = defaultConfiguration();
  // The default record has saveSettings false, so one True turns to False. The other value, the
  // comment line and the order stay, and no further key of the record is added.
  writeConfigurationValue(p, &configuration::saveSettings, r);
  EXPECT_EQ(readWholeFile(p), "[Form]\r\nsaveSettings=False\r\nleft=5\r\n; mine\r\n");
}

// Only configurations load: a file with none of the sections of its kind is refused, with
// its reason; one [Name] is enough, every missing key taking its default. The settings
// file at start-up alone is read leniently.
TEST_F(ConfigurationFile, OnlyConfigurationsAreRead) {
  const std::string foreign = std::string(notAConfiguration);
  struct {
    const char *name;
    std::optional<std::string> bytes; // none: the file does not exist
    std::string reason;
  } refused[] = {
      {"none.cfg", std::nullopt, "No such file or directory"},
      {"empty.cfg", "\n", foreign},
      {"README.md", "# Kaleidra\n\nColoured images from [chaotic] maps.\nname=x\n", foreign},
      {"noise.cfg", std::string("\x89\x01\xff[\x00\x7f]=\xfe\r\n\x03", 12), foreign},
      {"grub.cfg", "set default=0\nmenuentry 'Debian' {\n linux /vmlinuz\n}\n", foreign},
      {"form.cfg", "[Form]\nleft=3\n", foreign}, // a settings section, not a .cfg's
  };
  for (const auto &c : refused) {
    // A case without bytes gets a path but no file, which tests the system's own reason for a
    // missing file.
    const std::string p = c.bytes ? write(c.name, *c.bytes) : path(c.name);
    try {
      readConfigurationFile(p);
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test at
      // the first one.
      ADD_FAILURE() << c.name << " was read";
    } catch (const ConfigurationReadError &e) {
      // The message is the same for all of these files; what tells them apart is the reason,
      // either the system's text or that of a foreign file.
      EXPECT_STREQ(e.what(), unableToReadFile) << c.name;
      EXPECT_EQ(e.reason, c.reason) << c.name;
    }
  }
  // The section is written in lower case on purpose: "[name]" counts as [Name], and alone it is
  // enough for the file to be read with defaults.
  const configuration r = readConfigurationFile(write("name.cfg", "[name]\n"));
  EXPECT_EQ(r.procedureIndex, 2);
  EXPECT_EQ(r.x, "0.55");
  EXPECT_EQ(r.palette, defaultPaletteText);
  EXPECT_EQ(r.imageWidth, 400);
  EXPECT_EQ(r.imageScale, -32768);
  // The same section was refused in form.cfg above; in an .ini file it is one of the file's own.
  EXPECT_NO_THROW(readConfigurationFile(write("form.ini", "[Form]\nleft=3\n")));
  // Under the lenient rule a missing file and an empty one both give the default record, with
  // equation 2, where the ordinary rule throws.
  for (const std::string &lenient : {path("missing.ini"), write("empty.ini", "")})
    EXPECT_EQ(readConfigurationFile(lenient, "", sectionRule::lenient).procedureIndex, 2);
}

TEST_F(ConfigurationFile, FilesLoadingCannotUseAreRefused) {
  // The limits are built from procedureCount, so the last valid index and the one after it move
  // with the registry when equations are added.
  const std::string index = "[Name]\nprocedureIndex=";
  // Text of the wrong form mostly falls back to the default, so procedureIndex=many and
  // scrollPosition=wide load. Refusal is for values that read well but cannot be used, such as a
  // width of 0 or 65536, and for names of objects that are not equations. points is stricter: it
  // must convert as an integer, so 1e6 is refused, and so is 4294967296, one more than 32 bits
  // hold.
  struct {
    std::string lines;
    bool refused;
  } cases[] = {
      {"[Name]\nprocedureIndex=0", true},
      {index + std::to_string(procedureCount + 1), true},
      {"[Name]\nprocedureIndex=258", true}, // not taken modulo 256
      {"[Name]\nprocedureIndex=-1", true},
      {index + std::to_string(procedureCount), false},
      {"[Name]\nprocedureIndex=0x0C", false},
      {"[Name]\nprocedureIndex=many", false}, // not an integer: the default row 2
      {"[Name]\nprocedureName=Button1", true},
      {"[Name]\nprocedureName=TabSheet2", true},
      {"[Name]\nprocedureName=Lorenz1", true},   // a submenu, not an equation
      {"[Name]\nprocedureName=Equation1", true}, // the menu itself
      {"[Name]\nprocedureName=file1", true},
      {"[Name]\nprocedureName=Icon2", false}, // another equation's item: ignored
      {"[Name]\nprocedureName=hopalong1", false},
      {"[Name]\nprocedureName=NoSuchThing", false},
      {"[Name]\nprocedureName=", false},
      {"[Parameters]\nscrollPosition=0", true},
      {"[Parameters]\nscrollPosition=-3", true},
      {"[Parameters]\nscrollPosition=1e39", true},
      {"[Parameters]\nscrollPosition=1e-50", true}, // 0 as a single
      {"[Parameters]\nscrollPosition=wide", false},
      {"[Parameters]\nscrollPosition=0.5", false},
      {"[Size&Position]\nimageWidth=0", true},
      {"[Size&Position]\nimageWidth=65536", true},
      {"[Size&Position]\nimageWidth=65535", false},
      {"[Size&Position]\nimageScale=1e39\nxOffset=0\nyOffset=0", true},
      {"[Size&Position]\nimageScale=1\nxOffset=0\nyOffset=1e39", true},
      {"[Size&Position]\nimageScale=1\nxOffset=0\nyOffset=-1e39", false}, // below the mark
      {"[Size&Position]\nimageScale=1e39\nxOffset=0", false}, // yOffset missing: not applied
      {"[Size&Position]\nimageScale=2\nxOffset=0\nyOffset=0", false},
      {"[Name]\n[Form]\ntabSheet=Button1", false}, // settings keys are not read from a .cfg
      // The draw limit check at the end of a load converts the count and the torus's step.
      {"[Display]\npoints=1e6", true},
      {"[Display]\npoints=4294967296", true},
      {"[Display]\npoints=", false},
      {"[Display]\npoints=-5", false}, // converts; the draw refuses it
      {"[Display]\npoints=$FF", false},
      {"[Name]\nprocedureIndex=6\n[Parameters]\na=", true},
      {"[Name]\nprocedureIndex=6\n[Parameters]\na=-", true},
      {"[Name]\nprocedureIndex=6\n[Parameters]\na=0", false},
      {"[Name]\nprocedureIndex=5\n[Parameters]\na=", false}, // only the torus has a step
      {"[Display]\nautoDrawLimit=lots", false},              // the options are not read from a .cfg
  };
  // Each text is a whole file that replaces the last one. Keys left out take their defaults, so
  // the outcome depends on the lines shown.
  for (const auto &c : cases) {
    std::string p = write("case.cfg", c.lines);
    if (c.refused)
      EXPECT_THROW(readConfigurationFile(p), ConfigurationReadError) << c.lines;
    else
      EXPECT_NO_THROW(readConfigurationFile(p)) << c.lines;
  }
  // The same checks seen from a settings file. autoDrawLimit=lots is refused here because the key
  // is read, and tabSheet must not name another kind of object; an unknown name loads, and case
  // does not matter. The torus with an empty step loads here although the .cfg above is refused.
  struct {
    const char *lines;
    bool refused;
  } settings[] = {{"[Form]\ntabSheet=Button1", true},
                  {"[Form]\ntabSheet=Hopalong1", true},
                  {"[Form]\ntabSheet=tabsheet3", false},
                  {"[Form]\ntabSheet=Elsewhere", false},
                  {"[Display]\nautoDrawLimit=lots", true},
                  {"[Display]\nautoDrawLimit=", false},
                  {"[Display]\npoints=many", true},
                  // A settings file selects its equation only when the window first shows.
                  {"[Name]\nprocedureIndex=6\n[Parameters]\na=", false}};
  for (const auto &c : settings) {
    // The extension .ini is what brings the settings keys, and with them these rules, into play.
    std::string p = write("case.ini", c.lines);
    if (c.refused)
      EXPECT_THROW(readConfigurationFile(p), ConfigurationReadError) << c.lines;
    else
      EXPECT_NO_THROW(readConfigurationFile(p)) << c.lines;
  }
}

TEST_F(ConfigurationFile, RefusalSaysUnableToReadFile) {
  // A folder with a fitting name exists and has the right extension, so the failure comes from
  // reading it and not from looking for it.
  fs::create_directories(dir / "folder.cfg");
  try {
    readConfigurationFile(path("folder.cfg"));
    FAIL() << "a folder read as a file";
  } catch (const ConfigurationReadError &e) {
    // The message is spelled out here, while the other tests compare with the constant; a change
    // to its wording is noticed at this line.
    EXPECT_STREQ(e.what(), "Unable to read file.");
  }
}

TEST_F(ConfigurationFile, FileThatCannotBeWrittenIsReportedAndKept) {
  // The folder in this path does not exist, and the writer is expected to report that instead of
  // creating it.
  std::string nowhere = path("no folder/a.cfg");
  try {
    writeConfigurationFile(nowhere, defaultConfiguration(), {});
    FAIL() << "wrote into a missing folder";
  } catch (const FileError &e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + nowhere);
  }
  // Root passes over folder permissions, so the second half could not fail as expected. The skip
  // stands after the missing folder, which is tested for root too.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  std::string p = write("kept.cfg", "[Display]\r\npoints=7\r\n");
  // Read and execute still let files in the folder be opened, but no entry can be created or
  // replaced. The permissions of kept.cfg itself are not touched, so the failure comes from the
  // folder.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  try {
    writeConfigurationFile(p, defaultConfiguration(), {});
    FAIL() << "wrote into a read-only folder";
  } catch (const FileError &e) {
    EXPECT_EQ(std::string(e.what()), "Unable to write to " + p);
  }
  // Write permission is given back so that the entries of the folder can be removed again.
  fs::permissions(dir, fs::perms::owner_all);
  // The old text must be there to the byte: a failed write may not leave the file cut short or
  // half replaced.
  EXPECT_EQ(readWholeFile(p), "[Display]\r\npoints=7\r\n");
}

TEST_F(ConfigurationFile, TheTextOfANewFileIsWhatTheWriterWrites) {
  // Both ends of the choice are tried, without the hit count keys and with them.
  for (writeChoice choice : {writeChoice{false, false}, writeChoice{true, true}}) {
    const std::string file = path("new.cfg");
    // Writing over an existing file keeps its old lines, so the file of the first round has to go
    // before the second. On the first round there is nothing to remove, and fs::remove does not
    // treat that as an error.
    fs::remove(file);
    writeConfigurationFile(file, kamTorus(), choice);
    EXPECT_EQ(configurationText(kamTorus(), choice), readWholeFile(file));
  }
}

TEST_F(ConfigurationFile, APngIsReadFromTheConfigurationItCarries) {
  RgbImage picture(4, 3);
  picture.fill(0x336699);
  const std::string text = configurationText(kamTorus(), {});
  // The name does not decide: a PNG is known by its signature.
  for (const char *name : {"carried.png", "carried.cfg"}) {
    // The picture is written under a .png name and then renamed, so both names hold a file made in
    // the same way and differ in nothing but the extension.
    writeImageFile(path(name) + ".png", picture, text);
    fs::rename(path(name) + ".png", path(name));
    const configuration read = readConfigurationFile(path(name));
    // 6 is the torus; had the carried text been passed over, the default 2 would stand here.
    EXPECT_EQ(read.procedureIndex, 6) << name;
    EXPECT_EQ(read.palette, "FF0000, 0|0000FF, 1|000000");
    EXPECT_EQ(read.imageWidth, 512);
    EXPECT_EQ(static_cast<float>(read.imageScale), 1.21f);
  }
  // Bytes that are no UTF-8 travel in a Latin-1 chunk and come back as they were.
  configuration latin = kamTorus();
  latin.colorCycles = "2.5";
  latin.palette = "FF0000, 0|000000";
  std::string latinText = configurationText(latin, {});
  // The byte E9 before a line end is not valid UTF-8 but is a letter in Latin-1. It sits in a
  // comment line ahead of the first section, so the values that are read do not depend on it.
  latinText.insert(latinText.find("[Name]"), "; caf\xe9\r\n");
  writeImageFile(path("latin.png"), picture, latinText);
  // iTXt is PNG's chunk for UTF-8 text; its name must not appear in the file, since this text
  // cannot be stored as UTF-8 unchanged.
  EXPECT_EQ(readWholeFile(path("latin.png")).find("iTXt"), std::string::npos);
  EXPECT_EQ(readConfigurationFile(path("latin.png")).palette, "FF0000, 0|000000");

  // No chunk, a chunk the reader cannot use, a damaged file: "Unable to read file.".
  writeImageFile(path("plain.png"), picture);
  configuration refused = kamTorus();
  // One past the last equation: the picture and its chunk are sound, and the refusal comes from
  // the same check that a .cfg with this index meets.
  refused.procedureIndex = procedureCount + 1;
  writeImageFile(path("refused.png"), picture, configurationText(refused, {}));
  std::string damaged = readWholeFile(path("latin.png"));
  // The PNG signature and the header chunk take 8 + 25 = 33 bytes, so cutting at 40 leaves a file
  // that is still known as a PNG but breaks off inside the next chunk. The uncut file was read
  // above, so the cut alone causes the refusal.
  writeFileSafely(path("damaged.png"), damaged.substr(0, 40));
  for (const char *name : {"plain.png", "refused.png", "damaged.png"})
    EXPECT_THROW(readConfigurationFile(path(name)), ConfigurationReadError) << name;
}
