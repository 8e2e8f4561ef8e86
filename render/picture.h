// The pictures the paint routines write: the main image (Image1's picture) and the
// histogram graph (Image4's picture), the background fills, and the front end's hooks.
#pragma once

#include <cstdint>

#include "render/rgb_image.h"

namespace kaleidra {

// The main image's picture; fillImage gives it imageWidth x imageHeight pixels. Its memory
// may move whenever its size changes, so a front end wraps bits() afresh for every show.
extern RgbImage mainImage;
// The histogram graph's picture and the size clearGraph gives it (Image4's size: 280 x 100
// at design size; the window sets the size scaled to the screen).
extern RgbImage graphImage;
extern int graphImageWidth, graphImageHeight;

// The colours fillImage and clearGraph last gave the image panel and the graph panel.
extern std::uint32_t imagePanelColor, graphPanelColor;

enum class picturePanel { image, graph };

// imageSize: a paint changed imageWidth / imageHeight to the buffer's size (refresh the
// status text and the image's widget). panelColor: a fill gave a panel its colour.
using imageSizeHook = void (*)();
using panelColorHook = void (*)(picturePanel panel, std::uint32_t rgb);
void setPictureHooks(imageSizeHook imageSize, panelColorHook panelColor);

// Sizes mainImage to imageWidth x imageHeight, fills it with the palette background, and
// gives the image panel the same colour.
void fillImage();
// Sizes graphImage to graphImageWidth x graphImageHeight, fills it with the palette
// background, and gives the graph panel the same colour.
void clearGraph();

// The size step of every paint: imageWidth / imageHeight := columns / rows when they
// differ, and the front end is told.
void matchImageSize(std::size_t columns, std::size_t rows);

} // namespace kaleidra
