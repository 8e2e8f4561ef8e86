// Every row's picture survives its configuration file and its PNG: loading either into a
// fresh document selects the row, shows its texts and draws the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "document/document.h"
#include "render/draw_picture.h"

namespace kaleidra {
namespace {

// Runs each draw at once, as the renderer does.
struct immediateHost : drawHost {
  Document *doc = nullptr;
  void startDraw(pictureRequest r) override { doc->finishDraw(drawPicture(r, {})); }
  void abortDraw() override {}
  void cancelDraw() override {}
};

// Joins a document to a host that draws at once. The host comes first because the document refers
// to it, and its pointer is set once both exist. A copy would still point to the original's
// members, so use it in place.
struct drawingDocument {
  immediateHost host;
  Document doc{host};
  drawingDocument() { host.doc = &doc; }
};

class RowRoundTrips : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kaleidra-rows-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so it needs writable text, and
    // folder is taken from the buffer afterwards. The new name keeps parallel runs apart.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

// Compares row by row, three bytes a pixel, so padding between rows is never read. The sizes are
// checked first, since the loop uses those of the first image for both.
void expectSamePicture(const documentState &a, const documentState &b, const std::string &what) {
  ASSERT_EQ(a.mainImage.width(), b.mainImage.width()) << what;
  ASSERT_EQ(a.mainImage.height(), b.mainImage.height()) << what;
  for (int y = 0; y < a.mainImage.height(); ++y)
    ASSERT_EQ(0, std::memcmp(a.mainImage.row(y), b.mainImage.row(y), a.mainImage.width() * 3))
        << what << ", row " << y;
}

TEST_F(RowRoundTrips, EveryRowComesBackFromItsFileAndItsPng) {
  for (const procedureDefinition &row : procedureDefinitions()) {
    SCOPED_TRACE(row.name);
    drawingDocument first;
    first.doc.setImageSize(48, 48);
    first.doc.selectEquation(row.index, true);
    ASSERT_EQ(first.doc.view().mainImage.width(), 48);
    const std::string cfg = (folder / "row.cfg").string(), png = (folder / "row.png").string();
    first.doc.saveConfiguration(cfg, "/images");
    first.doc.saveImage(png, "/images");

    // The PNG is loaded through the same call as the configuration file, so it must carry the
    // whole configuration. Each path gets a new document, so nothing can survive from the first
    // one in memory.
    for (const std::string &path : {cfg, png}) {
      drawingDocument second;
      ASSERT_TRUE(second.doc.loadConfiguration(path, false, "/images")) << path;
      EXPECT_EQ(second.doc.view().currentIndex, row.index) << path;
      EXPECT_EQ(second.doc.view().parameterTexts, first.doc.view().parameterTexts) << path;
      EXPECT_EQ(second.doc.configurationText("/images"), first.doc.configurationText("/images"))
          << path;
      expectSamePicture(first.doc.view(), second.doc.view(), path);
    }
  }
}

} // namespace
} // namespace kaleidra
