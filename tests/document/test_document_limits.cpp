// The document where a file's numbers or a typed value go beyond what is drawn: no picture
// at a file's size where nothing is shown, and a notice when a value over the draw limit
// leaves an earlier picture on screen.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/document.h"
#include "files/configuration_file.h"
#include "files/safe_file.h"

using namespace kaleidra;
namespace fs = std::filesystem;

namespace {

struct recordingHost : drawHost {
  std::vector<pictureRequest> started;
  void startDraw(pictureRequest r) override { started.push_back(std::move(r)); }
  void abortDraw() override {}
  void cancelDraw() override {}
};

class DocumentLimits : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kaleidra-doc-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string file(const std::string &name, const std::string &text) const {
    writeFileSafely((dir / name).string(), text);
    return (dir / name).string();
  }
  fs::path dir;
};

} // namespace

TEST_F(DocumentLimits, WhereNothingIsShownALoadPaintsNoBackgroundAtTheFilesSize) {
  recordingHost host;
  Document doc(host);
  doc.setShowsPicture(false);
  const std::string cfg = file("wide.cfg", "[Size&Position]\r\nimageWidth=65535\r\n");
  ASSERT_TRUE(doc.loadConfiguration(cfg, false, std::string()));
  EXPECT_EQ(doc.view().geometry.imageWidth, 65535);
  EXPECT_EQ(doc.view().mainImage.width(), 0) << "a 65535 x 65535 background was painted";
  // Where it is wanted, at the size finally drawn.
  doc.setImageSize(30, 30);
  doc.paintBackground();
  EXPECT_EQ(doc.view().mainImage.width(), 30);
  EXPECT_EQ(doc.view().mainImage.height(), 30);
}

TEST_F(DocumentLimits, AValueOverTheLimitSaysThePictureIsNotTheCurrentState) {
  recordingHost host;
  Document doc(host);
  doc.setStartingRow(procedureIndexOf(startProcedureItem));
  doc.selectEquation(procedureIndexOf(startProcedureItem), true);
  ASSERT_TRUE(doc.view().autoRedrawInForce);
  struct Case {
    const char *label;
    std::function<void()> change;
    bool notice;
  } cases[] = {
      {"points over the limit", [&] { doc.setPointsText("1000001"); }, true},
      {"a limit below the points", [&] { doc.setAutoDrawLimitText("5"); }, true},
      {"points within the limit", [&] { doc.setPointsText("1000"); }, false},
  };
  for (const Case &c : cases) {
    doc.setAutoDrawLimitText("1000000");
    doc.setPointsText("100000");
    ASSERT_TRUE(doc.view().autoRedrawInForce) << c.label;
    doc.showStatus("");
    const std::size_t draws = host.started.size();
    c.change();
    EXPECT_EQ(doc.view().statusMessage == notDrawnOverLimit, c.notice) << c.label;
    EXPECT_EQ(host.started.size() > draws, !c.notice) << c.label;
  }
  // With auto redraw off, nothing was going to be drawn: no notice.
  doc.setAutoRedrawBox(false);
  doc.showStatus("");
  doc.setPointsText("2000000");
  EXPECT_TRUE(doc.view().statusMessage.empty());
}
