// The texts that name the number of procedures follow the registry, the version and the
// maintainer everywhere follow debian/changelog, which names the release, and the gallery
// shows every example as a picture that carries its configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/procedure_registry.h"

namespace {

std::string sourceText(const std::string &path) {
  std::ifstream in(std::string(KALEIDRA_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first group of the first match of `pattern` in `text`, "" when none.
std::string firstMatch(const std::string &text, const std::string &pattern) {
  std::smatch m;
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "";
}

} // namespace

TEST(ReleaseTexts, ProcedureCountsFollowTheRegistry) {
  // Each count these texts give, in English or German; the changelog's entries are history.
  const std::regex count(R"(\b(\d+)\s+(procedures|Verfahren)\b)");
  for (const char *path :
       {"README.md", "packaging/kaleidra.1", "cli/kaleidra-render.1",
        "packaging/org.codeberg.kaleidra.Kaleidra.metainfo.xml", "docs/help/index.html"}) {
    const std::string text = sourceText(path);
    for (auto m = std::sregex_iterator(text.begin(), text.end(), count);
         m != std::sregex_iterator(); ++m)
      EXPECT_EQ(std::stoi((*m)[1].str()), kaleidra::procedureCount)
          << path << " says \"" << m->str() << '"';
  }
  EXPECT_NE(firstMatch(sourceText("README.md"), R"(\b(\d+)\s+procedures\b)"), "")
      << "the README names the number of procedures";
}

TEST(ReleaseTexts, VersionAndMaintainerFollowTheChangelog) {
  const std::string changelog = sourceText("debian/changelog");
  const std::string version = firstMatch(changelog, R"(^kaleidra \(([0-9.]+)-[0-9]+\))");
  const std::string maintainer = firstMatch(changelog, R"(\n -- ([^\n]+>)  )");
  const std::string address = firstMatch(maintainer, R"(<([^>]+)>)");
  ASSERT_NE(version, "");
  ASSERT_NE(address, "");
  EXPECT_EQ(version, KALEIDRA_VERSION) << "the build's version";
  EXPECT_EQ(address.find("noreply"), std::string::npos) << address;

  EXPECT_EQ(firstMatch(sourceText("debian/control"), R"(\nMaintainer: ([^\n]+))"), maintainer);
  EXPECT_EQ(firstMatch(sourceText("debian/copyright"), R"(\nUpstream-Contact: ([^\n]+))"),
            maintainer);
  const std::string metainfo = sourceText("packaging/org.codeberg.kaleidra.Kaleidra.metainfo.xml");
  EXPECT_EQ(firstMatch(metainfo, R"(<update_contact>([^<]+)</update_contact>)"), address);
  // The newest release stands first.
  EXPECT_EQ(firstMatch(metainfo, R"re(<release version="([^"]+)")re"), version);
}

TEST(ReleaseTexts, TheGalleryHasEveryExampleWithItsConfiguration) {
  namespace fs = std::filesystem;
  int examples = 0;
  for (const auto &entry : fs::directory_iterator(fs::path(KALEIDRA_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".cfg") continue;
    ++examples;
    const std::string png = "docs/gallery/" + entry.path().stem().string() + ".png";
    // The compressed text chunk's keyword stands in the clear ahead of its data.
    EXPECT_NE(sourceText(png).find("kaleidra-configuration"), std::string::npos) << png;
  }
  EXPECT_GT(examples, 0);
}
