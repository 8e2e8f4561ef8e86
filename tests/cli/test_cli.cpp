// kaleidra-render run as a user runs it: exit codes, the last line of standard error, no
// file after a failure, and a small render whose picture and --info agree.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "files/safe_file.h"

namespace fs = std::filesystem;
using kaleidra::readWholeFile;
using kaleidra::writeFileSafely;

extern char **environ;

namespace {

struct outcome {
  int exitCode = -1;
  std::string out, err;

  std::string lastErrorLine() const {
    std::string e = err;
    while (!e.empty() && e.back() == '\n') e.pop_back();
    return e.substr(e.rfind('\n') == std::string::npos ? 0 : e.rfind('\n') + 1);
  }
  std::string info(const std::string &key) const {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "<missing>";
  }
};

struct picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// Decodes a PNG file with libpng; an empty picture when it does not decode.
picture decodePng(const std::string &path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  image.format = PNG_FORMAT_RGB;
  p.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

} // namespace

class Renderer : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("kaleidra-cli-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string path(const std::string &name) const { return (dir / name).string(); }
  std::string config(const std::string &name, const std::string &text) const {
    writeFileSafely(path(name), text);
    return path(name);
  }

  outcome run(std::vector<std::string> args) const {
    args.insert(args.begin(), KALEIDRA_RENDER);
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string out = path("stdout"), err = path("stderr");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    outcome o;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    o.out = readWholeFile(out);
    o.err = readWholeFile(err);
    return o;
  }

  fs::path dir;
};

TEST_F(Renderer, WrongUsageShowsTheUsageAndExits2) {
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{},
                                             {"only.cfg"},
                                             {"a.cfg", "b.png", "c.png"},
                                             {"--bogus", "a.cfg", "b.png"},
                                             {"--size", "0", "a.cfg", "b.png"},
                                             {"--size", "12x", "a.cfg", "b.png"},
                                             {"--size", "65536", "a.cfg", "b.png"},
                                             {"a.cfg", "b.png", "--size"}}) {
    outcome o = run(args);
    EXPECT_EQ(o.exitCode, 2) << testing::PrintToString(args);
    EXPECT_NE(o.err.find("usage: kaleidra-render"), std::string::npos);
    EXPECT_EQ(o.out, "");
  }
  outcome help = run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("usage: kaleidra-render", 0), 0u);
}

TEST_F(Renderer, InputThatCannotBeReadExits2) {
  fs::create_directories(dir / "folder.cfg");
  std::string refused = config("refused.cfg", "[Name]\r\nprocedureIndex=19\r\n");
  std::string badPalette = config("palette.cfg", "[Display]\r\npalette=GG0000, 0|000000\r\n");
  // The window's load fails in its draw limit check on a count that is no integer.
  std::string badCount = config("count.cfg", "[Display]\r\npoints=1e6\r\n");
  for (const std::string &input :
       {path("missing.cfg"), path("folder.cfg"), refused, badPalette, badCount}) {
    outcome o = run({"--quiet", input, path("out.png")});
    EXPECT_EQ(o.exitCode, 2) << input;
    EXPECT_EQ(o.lastErrorLine(), "Unable to read file.") << input;
    EXPECT_FALSE(fs::exists(path("out.png")));
  }
}

TEST_F(Renderer, DrawFailureIsTheLastLineExits1AndWritesNothing) {
  std::string bad = config("bad.cfg", "[Name]\r\nprocedureIndex=2\r\n[Parameters]\r\na=abc\r\n");
  outcome o = run({"--info", bad, path("out.png")});
  EXPECT_EQ(o.exitCode, 1);
  EXPECT_EQ(o.lastErrorLine(), "Invalid parameter.");
  EXPECT_FALSE(fs::exists(path("out.png")));
  EXPECT_EQ(o.out, "");

  // An existing picture is left as it was.
  writeFileSafely(path("kept.bmp"), "keep");
  EXPECT_EQ(run({bad, path("kept.bmp")}).exitCode, 1);
  EXPECT_EQ(readWholeFile(path("kept.bmp")), "keep");
}

TEST_F(Renderer, SmallPlanarRenderDecodesAndAgreesWithItsInfo) {
  std::string cfg = config("hop.cfg", "[Name]\r\nprocedureIndex=2\r\n"
                                      "[Display]\r\npoints=3000\r\n");
  outcome o = run({"--info", "--size", "64", cfg, path("hop.png")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.info("name"), "Hopalong");
  EXPECT_EQ(o.info("width"), "64");
  EXPECT_EQ(o.info("height"), "64");
  EXPECT_EQ(o.info("maxValue"), "3000"); // the number of points
  EXPECT_EQ(o.info("hitMax"), "0");
  EXPECT_EQ(o.info("median"), "0");
  EXPECT_EQ(o.info("colorCount"), "1536"); // the default palette
  EXPECT_GT(std::stod(o.info("imageScale")), 0);

  picture p = decodePng(path("hop.png"));
  ASSERT_EQ(p.width, 64);
  ASSERT_EQ(p.height, 64);
  std::size_t lit = 0;
  for (std::size_t i = 0; i < p.rgb.size(); i += 3) lit += p.rgb[i] || p.rgb[i + 1] || p.rgb[i + 2];
  EXPECT_GT(lit, 50u); // the orbit is there, on the black background
  EXPECT_LT(lit, p.rgb.size() / 3);

  // W x H, and a name not ending exactly in ".png" gives a bitmap of that size.
  o = run({"--info", "--quiet", "--size", "40x30", cfg, path("hop.PNG")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.info("width"), "40");
  EXPECT_EQ(o.info("height"), "30");
  std::string bmp = readWholeFile(path("hop.PNG"));
  ASSERT_GT(bmp.size(), 26u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(static_cast<unsigned char>(bmp[18]), 40); // width in the information header
  EXPECT_EQ(static_cast<unsigned char>(bmp[22]), 30);
}

TEST_F(Renderer, NoRotateReachesTheDriver) {
  std::string cfg = config("hop.cfg", "[Display]\r\npoints=3000\r\nautoResize=False\r\n"
                                      "[Size&Position]\r\nimageWidth=64\r\nimageScale=10\r\n"
                                      "xOffset=0\r\nyOffset=0\r\n");
  ASSERT_EQ(run({cfg, path("turned.png")}).exitCode, 0);
  ASSERT_EQ(run({"--no-rotate", cfg, path("straight.png")}).exitCode, 0);
  picture turned = decodePng(path("turned.png")), straight = decodePng(path("straight.png"));
  ASSERT_EQ(turned.width, 64);
  ASSERT_EQ(straight.width, 64);
  EXPECT_NE(turned.rgb, straight.rgb);
}

TEST_F(Renderer, FileScaleAndCentreAreKeptWithoutAutoResize) {
  std::string cfg = config("view.cfg", "[Display]\r\npoints=1000\r\nautoResize=False\r\n"
                                       "autoCenter=False\r\n[Size&Position]\r\n"
                                       "imageWidth=32\r\nimageScale=1.21\r\nxOffset=-0.5\r\n"
                                       "yOffset=0.25\r\n");
  outcome o = run({"--info", cfg, path("view.bmp")});
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.info("width"), "32");
  EXPECT_EQ(o.info("imageScale"), "1.21000003814697");
  EXPECT_EQ(o.info("xOffset"), "-0.5");
  EXPECT_EQ(o.info("yOffset"), "0.25");
}

TEST_F(Renderer, HitCountRenderHonoursOversamplingAndEqualization) {
  // A Latoocarfian orbit seen at an angle; `display` holds further keys of its Display section.
  auto latoocarfian = [](const std::string &display) {
    return "[Name]\r\nprocedureIndex=12\r\n[Parameters]\r\nx=0.3\r\ny=0.4\r\na=1.6\r\n"
           "b=3.0\r\nc=0.5\r\nd=0.8\r\n[Display]\r\n" +
           display;
  };
  std::string plain = config("plain.cfg", latoocarfian("points=5000\r\nhistogram=False\r\n"));
  std::string equalized =
      config("equalized.cfg", latoocarfian("points=5000\r\nhistogram=True\r\n"));
  std::string oversampled = config("over.cfg", latoocarfian("points=5000\r\noversample=True\r\n"));

  outcome p = run({"--info", "--size", "48", plain, path("plain.png")});
  outcome e = run({"--info", "--size", "48", equalized, path("equalized.png")});
  outcome o = run({"--info", "--size", "48", oversampled, path("over.png")});
  for (const outcome *r : {&p, &e, &o}) {
    ASSERT_EQ(r->exitCode, 0) << r->err;
    EXPECT_EQ(r->info("name"), "Latoocarfian");
    EXPECT_EQ(r->info("maxValue"), "0"); // hit-count drivers leave it alone
    std::uint32_t hitMax = std::stoul(r->info("hitMax")), median = std::stoul(r->info("median"));
    EXPECT_GE(hitMax, 2u);
    EXPECT_GE(median, 1u);
    EXPECT_LE(median, hitMax);
  }
  // Equalization changes the colours, not the counts.
  EXPECT_EQ(p.info("hitMax"), e.info("hitMax"));
  EXPECT_EQ(p.info("median"), e.info("median"));
  picture plainPicture = decodePng(path("plain.png"));
  picture equalizedPicture = decodePng(path("equalized.png"));
  ASSERT_EQ(plainPicture.width, 48);
  EXPECT_NE(plainPicture.rgb, equalizedPicture.rgb);
  // Oversampling counts into 4 x 4 cells per pixel; the picture stays 48 x 48.
  EXPECT_EQ(o.info("width"), "48");
  EXPECT_EQ(decodePng(path("over.png")).width, 48);
  // It also counts 16 times the points: too many for 32 bits here, refused before drawing.
  std::string tooMany = config("many.cfg", latoocarfian("points=300000000\r\noversample=True\r\n"));
  outcome m = run({tooMany, path("many.png")});
  EXPECT_EQ(m.exitCode, 1);
  EXPECT_EQ(m.lastErrorLine(), "Invalid parameter.");
}
