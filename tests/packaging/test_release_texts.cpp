// The texts that name the number of procedures follow the registry, the version and the
// maintainer everywhere follow debian/changelog, which names the release, and the gallery
// shows every example as a picture that carries its configuration.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/procedure_registry.h"

namespace {

std::string sourceText(const std::string &path) {
  std::ifstream in(std::string(KALEIDRA_SOURCE_DIR) + "/" + path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text between the first `before` and the next `after` ("" when either is missing).
// Plain string search: <regex> trips GCC 12's maybe-uninitialized warning under the sanitizers.
std::string between(const std::string &text, const std::string &before, const std::string &after) {
  const auto start = text.find(before);
  if (start == std::string::npos) return "";
  const auto from = start + before.size();
  const auto end = text.find(after, from);
  return end == std::string::npos ? "" : text.substr(from, end - from);
}

// Every number written before `word` (whitespace between them), as in "31 procedures".
std::vector<std::string> countsBefore(const std::string &text, const std::string &word) {
  std::vector<std::string> counts;
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const auto next = at + word.size();
    if (next < text.size() && std::isalpha(static_cast<unsigned char>(text[next]))) continue;
    auto digitsEnd = at;
    while (digitsEnd > 0 && std::isspace(static_cast<unsigned char>(text[digitsEnd - 1])))
      --digitsEnd;
    if (digitsEnd == at) continue;
    auto digitsStart = digitsEnd;
    while (digitsStart > 0 && std::isdigit(static_cast<unsigned char>(text[digitsStart - 1])))
      --digitsStart;
    if (digitsStart == digitsEnd) continue;
    if (digitsStart > 0 && std::isalnum(static_cast<unsigned char>(text[digitsStart - 1])))
      continue;
    counts.push_back(text.substr(digitsStart, digitsEnd - digitsStart));
  }
  return counts;
}

} // namespace

TEST(ReleaseTexts, ProcedureCountsFollowTheRegistry) {
  // Each count these texts give, in English or German; the changelog's entries are history.
  for (const char *path :
       {"README.md", "packaging/kaleidra.1", "cli/kaleidra-render.1",
        "packaging/org.codeberg.kaleidra.Kaleidra.metainfo.xml", "docs/help/index.html"}) {
    const std::string text = sourceText(path);
    for (const char *word : {"procedures", "Verfahren"})
      for (const std::string &count : countsBefore(text, word))
        EXPECT_EQ(std::stoi(count), kaleidra::procedureCount)
            << path << " says \"" << count << ' ' << word << '"';
  }
  EXPECT_FALSE(countsBefore(sourceText("README.md"), "procedures").empty())
      << "the README names the number of procedures";
}

TEST(ReleaseTexts, VersionAndMaintainerFollowTheChangelog) {
  const std::string changelog = sourceText("debian/changelog");
  ASSERT_EQ(changelog.rfind("kaleidra (", 0), 0u);
  const std::string version = between(changelog, "kaleidra (", "-");
  const std::string maintainer = between(changelog, "\n -- ", ">  ") + ">";
  const std::string address = between(maintainer, "<", ">");
  ASSERT_NE(version, "");
  ASSERT_NE(address, "");
  EXPECT_EQ(version, KALEIDRA_VERSION) << "the build's version";
  EXPECT_EQ(address.find("noreply"), std::string::npos) << address;

  EXPECT_EQ(between(sourceText("debian/control"), "\nMaintainer: ", "\n"), maintainer);
  EXPECT_EQ(between(sourceText("debian/copyright"), "\nUpstream-Contact: ", "\n"), maintainer);
  const std::string metainfo = sourceText("packaging/org.codeberg.kaleidra.Kaleidra.metainfo.xml");
  EXPECT_EQ(between(metainfo, "<update_contact>", "</update_contact>"), address);
  // The newest release stands first.
  EXPECT_EQ(between(metainfo, "<release version=\"", "\""), version);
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
