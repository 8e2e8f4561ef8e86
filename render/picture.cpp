// The pictures, their background fills and the hooks through which the front end follows.
#include "render/picture.h"

#include "engine/ProcUnit1.h"
#include "palette/palette_model.h"

namespace kaleidra {

// Holds the main image and the histogram graph as shared globals, with the panel colours and the
// hooks that tell the front end of changes. The fills resize first and then paint the whole area,
// because a resize to the same size keeps the old pixels. matchImageSize changes the dimensions
// alone; mainImage takes them over in fillImage.
RgbImage mainImage;
RgbImage graphImage;
int graphImageWidth = 280, graphImageHeight = 100;
std::uint32_t imagePanelColor = 0, graphPanelColor = 0;

namespace {
imageSizeHook sizeHook = nullptr;
panelColorHook panelHook = nullptr;
} // namespace

void setPictureHooks(imageSizeHook imageSize, panelColorHook panelColor) {
  sizeHook = imageSize;
  panelHook = panelColor;
}

void fillImage() {
  mainImage.resize(imageWidth, imageHeight);
  mainImage.fill(paletteBackground.rgb);
  imagePanelColor = paletteBackground.rgb;
  // The colour is stored before the hook runs, so a hook that reads it sees the new value.
  if (panelHook) panelHook(picturePanel::image, imagePanelColor);
}

void clearGraph() {
  graphImage.resize(graphImageWidth, graphImageHeight);
  graphImage.fill(paletteBackground.rgb);
  graphPanelColor = paletteBackground.rgb;
  if (panelHook) panelHook(picturePanel::graph, graphPanelColor);
}

void matchImageSize(std::size_t columns, std::size_t rows) {
  if (columns == imageWidth && rows == imageHeight) return;
  imageWidth = static_cast<std::uint16_t>(columns);
  imageHeight = static_cast<std::uint16_t>(rows);
  if (sizeHook) sizeHook();
}

} // namespace kaleidra
