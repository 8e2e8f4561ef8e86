// The renderer's command line and the texts of its progress bar.
#include <gtest/gtest.h>

#include "cli/arguments.h"
#include "cli/progress_bar.h"
#include "engine/procedure_registry.h"
#include "numbers/name_folding.h"

using namespace kaleidra;
using namespace kaleidra::cli;

// Checks how kaleidra-render reads its command line, words its progress line and recognises
// procedure names, by calling the functions directly without starting the renderer. Each parse
// returns a `problem` text beside the parsed `arguments`: a good command line leaves `problem`
// empty, and tests assert that first, because a failed ASSERT ends the test before later lines
// dereference optional values. Wrong command lines are run from tables that ask only for a
// non-empty `problem`, except where the refusal must name the option. The progress bar returns its
// line as a string, so the expected texts are compared whole.
TEST(RenderArguments, OptionsAndFiles) {
  parsedArguments p = parseArguments({"--info", "in.cfg", "--size", "300", "--quiet", "out.png"});
  ASSERT_EQ(p.problem, "");
  // A single number gives a square: 300 sets both width and height.
  EXPECT_EQ(p.arguments.width, 300);
  EXPECT_EQ(p.arguments.height, 300);
  EXPECT_TRUE(p.arguments.info && p.arguments.quiet);
  EXPECT_FALSE(p.arguments.noRotate);
  EXPECT_EQ(p.arguments.input, "in.cfg");
  EXPECT_EQ(p.arguments.output, "out.png");

  // After "--" nothing is read as an option, so a file name may start with dashes; a lone "-" also
  // counts as a file name.
  p = parseArguments({"--size=1920x1080", "--no-rotate", "--", "--odd name.cfg", "-"});
  ASSERT_EQ(p.problem, "");
  EXPECT_EQ(p.arguments.width, 1920);
  EXPECT_EQ(p.arguments.height, 1080);
  EXPECT_TRUE(p.arguments.noRotate);
  EXPECT_EQ(p.arguments.input, "--odd name.cfg");
  EXPECT_EQ(p.arguments.output, "-");

  // Without --size the width holds no value at all, so a caller can tell "not given" from a
  // number.
  EXPECT_FALSE(parseArguments({"a", "b.bmp"}).arguments.width);
  EXPECT_FALSE(parseArguments({"a", "b.bmp"}).arguments.draft);
  EXPECT_TRUE(parseArguments({"--draft", "a", "b.bmp"}).arguments.draft);
  // Short forms.
  p = parseArguments({"-q", "-s", "64x32", "a.cfg", "b.bmp"});
  ASSERT_EQ(p.problem, "");
  EXPECT_TRUE(p.arguments.quiet);
  EXPECT_EQ(p.arguments.width, 64);
  EXPECT_EQ(p.arguments.height, 32);
  EXPECT_TRUE(parseArguments({"-V"}).arguments.version);
  EXPECT_TRUE(parseArguments({"--help"}).arguments.help);
}

TEST(RenderArguments, WrongUsage) {
  // Sizes must be whole numbers, so "10x", "x10" and "1e3" fail, as do 0 and 65536. In "dir.png/b"
  // the dot belongs to the folder and gives the output no extension.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{},
                                             {"a.cfg"},
                                             {"a", "b", "c"},
                                             {"--size", "a", "b"},
                                             {"--size", "0", "a", "b"},
                                             {"--size", "-5", "a", "b"},
                                             {"--size", "65536", "a", "b"},
                                             {"--size", "10x", "a", "b"},
                                             {"--size", "x10", "a", "b"},
                                             {"--size", "10x10x10", "a", "b"},
                                             {"--size", "1e3", "a", "b"},
                                             {"--Size", "10", "a", "b"},
                                             {"a", "b", "--size"},
                                             {"-s", "0", "a", "b.png"},
                                             {"a", "b.PNG"},
                                             {"a", "dir.png/b"},
                                             {"--format", "gif", "a", "b.png"}})
    EXPECT_NE(parseArguments(args).problem, "") << testing::PrintToString(args);
}

TEST(RenderProgress, CountsAndTimes) {
  EXPECT_EQ(groupedCount(0), "0");
  EXPECT_EQ(groupedCount(999), "999");
  EXPECT_EQ(groupedCount(1000), "1,000");
  EXPECT_EQ(groupedCount(12345678), "12,345,678");
  EXPECT_EQ(clockTime(7.4), "0:07");
  // 754 s is 12 * 60 + 34; 3723 s is 3600 + 2 * 60 + 3, and the minutes gain a leading zero once
  // hours are shown.
  EXPECT_EQ(clockTime(754), "12:34");
  EXPECT_EQ(clockTime(3723), "1:02:03");
}

TEST(RenderProgress, LineShowsShareCountTotalAndTime) {
  ::setenv("LC_ALL", "C", 1); // plain characters
  ProgressBar bar(stderr, false);
  bar.begin(2000000);
  // Half of the total fills 15 of the 30 cells; 4 s for the first half leaves about 4 s for the
  // second.
  std::string half = bar.line(1000000, 4);
  EXPECT_EQ(half, "[###############...............]  50%  1,000,000 / 2,000,000  0:04, "
                  "about 0:04 left");
  // At the full total the estimate of the time left disappears.
  EXPECT_EQ(bar.line(2000000, 9), "[##############################] 100%  2,000,000 / "
                                  "2,000,000  0:09");
  EXPECT_EQ(bar.line(5000000, 9), bar.line(2000000, 9)); // never beyond the total
  // A total of 0 has no share to compute: the line keeps just empty brackets, the count and the
  // time.
  bar.begin(0);
  EXPECT_EQ(bar.line(1234, 1), "[] 1,234  0:01");
}

TEST(RenderArguments, Discover) {
  // --discover takes no input or output file; --out-dir says where the results go.
  parsedArguments p = parseArguments({"--discover", "12", "--procedure", "Hopalong", "--seed=7",
                                      "--size", "160", "--out-dir", "d"});
  ASSERT_EQ(p.problem, "");
  EXPECT_EQ(*p.arguments.discover, 12u);
  EXPECT_EQ(p.arguments.procedure, "Hopalong");
  EXPECT_EQ(*p.arguments.seed, 7u);
  EXPECT_EQ(*p.arguments.outDir, "d");
  // --seed is refused without --discover, and --near cannot be combined with --procedure.
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {"--discover", "3"},
           {"--discover", "0", "--out-dir", "d"},
           {"--discover", "3", "--out-dir", "d", "in.cfg"},
           {"--seed", "3", "in.cfg", "out.png"},
           {"--discover", "3", "--out-dir", "d", "--near", "a.png", "--procedure", "Chip"}})
    EXPECT_NE(parseArguments(args).problem, "") << testing::PrintToString(args);
  // What Discover would otherwise ignore in silence is refused, naming the option.
  for (const std::string option : {"--format=bmp", "--draft", "--info"}) {
    const std::string problem =
        parseArguments({"--discover", "3", "--out-dir", "d", option}).problem;
    // rfind from position 0 tests for a prefix: "--format=bmp" must give a text starting "--format
    // and --discover". An option without "=" is used whole, since substr accepts npos as its
    // length.
    EXPECT_EQ(problem.rfind(option.substr(0, option.find('=')) + " and --discover", 0), 0u)
        << problem;
  }
}

// Names as people type them; ASCII where they become file names.
TEST(ProcedureNames, MatchedWithoutCaseAccentsOrDashes) {
  // Several spellings may lead to one procedure, and a name without its number finds the first:
  // "ICON" gives Icon1, "icon 2" gives Icon2.
  const struct {
    const char *typed, *itemName;
  } rows[] = {{"Henon", "Henon1"},
              {"HÉNON", "Henon1"},
              {"hénon", "Henon1"},
              {"Gumowski-Mira", "GumowskiMira1"},
              {"gumowski mira", "GumowskiMira1"},
              {"Gumowski\u2013Mira", "GumowskiMira1"},
              {"two lobe", "twolobe1"},
              {"Lorenz Two-Lobe", "twolobe1"},
              {"icon 2", "Icon2"},
              {"ICON", "Icon1"},
              {"de jong", "DeJong1"},
              {"original", "original1"}};
  for (const auto &r : rows)
    EXPECT_EQ(procedureIndexNamed(r.typed), procedureIndexOf(r.itemName)) << r.typed;
  // Index 0 means no match. Part of a longer name is not enough: "lorenz" fails though "Lorenz
  // Two-Lobe" is found.
  for (const char *none : {"", "-", "Henon2", "lorenz", "Hénon x"})
    EXPECT_EQ(procedureIndexNamed(none), 0) << none;
  // Letters become their ASCII spelling with case kept, the long dash becomes "-", and the
  // multiplication sign, the Chinese character and the stray byte 0xFF vanish; the blank before
  // them stays.
  EXPECT_EQ(asciiFolded("H\u00e9non \u00c6\u00df\u0141\u0153 \u2013 \u00d7\u4e00\xff"),
            "Henon AEssLoe - ");
}

TEST(RenderArguments, ParameterMap) {
  // The range starts with "-" yet is taken as the value of --range, not as another option.
  parsedArguments p = parseArguments(
      {"--parameter-map", "a,b", "--range", "-2,2,-1.5,+1.5", "--size", "64", "in.cfg", "m.png"});
  ASSERT_EQ(p.problem, "");
  EXPECT_EQ(p.arguments.mapFields, "a,b");
  EXPECT_EQ(*p.arguments.mapRange, (std::array<double, 4>{-2, 2, -1.5, 1.5}));
  EXPECT_EQ(*p.arguments.width, 64);
  EXPECT_EQ(p.arguments.input, "in.cfg");
  // A map needs exactly two fields, four finite numbers with nothing after them, and both an input
  // and an output file; --draft is refused with it.
  for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
           {"--parameter-map", "a,b", "in.cfg", "m.png"}, // no range
           {"--range", "0,1,0,1", "in.cfg", "m.png"},     // no map
           {"--parameter-map", "a", "--range", "0,1,0,1", "in.cfg", "m.png"},
           {"--parameter-map", "a,b,c", "--range", "0,1,0,1", "in.cfg", "m.png"},
           {"--parameter-map", "a,b", "--range", "0,1,0", "in.cfg", "m.png"},
           {"--parameter-map", "a,b", "--range", "0,0,0,1", "in.cfg", "m.png"}, // empty
           {"--parameter-map", "a,b", "--range", "0,1,0,inf", "in.cfg", "m.png"},
           {"--parameter-map", "a,b", "--range", "0,1,0,1x", "in.cfg", "m.png"},
           {"--parameter-map", "a,b", "--range", "0,1,0,1", "in.cfg"},
           {"--parameter-map", "a,b", "--range", "0,1,0,1", "--draft", "in.cfg", "m.png"}})
    EXPECT_NE(parseArguments(args).problem, "") << testing::PrintToString(args);
}
