// The Discover help's table of what the search varies names every searched procedure (the
// procedure counts of the README and the other texts are checked with the release texts).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/procedure_registry.h"

namespace kaleidra {
namespace {

std::string fileText(const std::string &relative) {
  std::ifstream in(std::string(KALEIDRA_SOURCE_DIR) + "/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DocumentedProcedures, TheDiscoverHelpSaysWhatVariesForEverySearchedRow) {
  const std::string help = fileText("docs/help/discover.html");
  const auto begin = help.find("<h2>What varies</h2>");
  ASSERT_NE(begin, std::string::npos);
  // Names are compared without the case of ASCII letters ("the KAM torus").
  auto lower = [](std::string t) {
    for (char &c : t)
      if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return t;
  };
  const std::string table = lower(help.substr(begin, help.find("</table>", begin) - begin));
  for (const procedureDefinition &row : procedureDefinitions()) {
    if (!row.searched()) continue;
    // A row is named by its menu caption or its name, or with its submenu's group ("the
    // Lorenz flows", "Latoocarfian and its mutations").
    const bool named =
        table.find(lower(row.menuCaption)) != std::string::npos ||
        table.find(lower(row.name)) != std::string::npos ||
        (row.submenuCaption && table.find(lower(row.submenuCaption)) != std::string::npos);
    EXPECT_TRUE(named) << row.name << " is searched but not in the table of what varies";
  }
}

} // namespace
} // namespace kaleidra
