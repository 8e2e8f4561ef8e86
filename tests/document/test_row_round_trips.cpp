// Every row's picture survives its configuration file and its PNG: loading either into a
// fresh document selects the row, shows its texts and draws the same bytes.
#include <gtest/gtest.h>

#include <cstdio>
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

TEST_F(RowRoundTrips, AFlowKeepsItsIntegratorAndAFileWithoutOneDrawsWithEuler) {
  const int chen = procedureIndexOf("Chen1"), lorenz = procedureIndexOf("twolobe1");
  drawingDocument d;
  d.doc.setImageSize(48, 48);
  // From the menu the classic flows step by Runge-Kutta, the Lorenz flows by Euler.
  d.doc.selectEquation(chen, true);
  EXPECT_EQ(d.doc.view().integrator, flowIntegrator::rk4);
  EXPECT_TRUE(d.doc.view().integratorEnabled);
  const std::string withKey = d.doc.configurationText("/images");
  EXPECT_NE(withKey.find("scrollPosition=4\r\nintegrator=rk4\r\n"), std::string::npos);
  d.doc.selectEquation(lorenz, true);
  EXPECT_EQ(d.doc.view().integrator, flowIntegrator::euler);
  // Each row keeps its own choice.
  d.doc.setIntegrator(flowIntegrator::rk4);
  d.doc.selectEquation(chen, true);
  d.doc.setIntegrator(flowIntegrator::euler);
  d.doc.selectEquation(lorenz, true);
  EXPECT_EQ(d.doc.view().integrator, flowIntegrator::rk4);
  d.doc.selectEquation(chen, true);
  EXPECT_EQ(d.doc.view().integrator, flowIntegrator::euler);
  // Rows that are no flows neither offer nor write it.
  d.doc.selectEquation(procedureIndexOf("Hopalong1"), true);
  EXPECT_FALSE(d.doc.view().integratorEnabled);
  EXPECT_EQ(d.doc.configurationText("/images").find("integrator"), std::string::npos);

  // A file saved before the choice existed draws with Euler, whatever the row's default.
  std::string without = withKey;
  without.erase(without.find("integrator=rk4\r\n"), std::strlen("integrator=rk4\r\n"));
  const std::string old = (folder / "old.cfg").string();
  {
    std::FILE *f = std::fopen(old.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(without.data(), 1, without.size(), f);
    std::fclose(f);
  }
  drawingDocument loaded;
  ASSERT_TRUE(loaded.doc.loadConfiguration(old, false, "/images"));
  EXPECT_EQ(loaded.doc.view().currentIndex, chen);
  EXPECT_EQ(loaded.doc.view().integrator, flowIntegrator::euler);
  EXPECT_EQ(loaded.doc.makeRequest().draw.integrator, flowIntegrator::euler);
}

} // namespace
} // namespace kaleidra
