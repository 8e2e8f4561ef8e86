// A whole picture's request from a registry row's defaults: the draw of row_defaults.h
// coloured through the default palette.
#pragma once

#include <memory>
#include <string>

#include "palette/palette_model.h"
#include "render/draw_picture.h"
#include "row_defaults.h"

namespace kaleidra {

inline pictureRequest defaultPictureRequest(int index, std::string points, int width, int height,
                                            int threads = 1) {
  pictureRequest r;
  r.draw = defaultDrawRequest(index, std::move(points), width, height, threads);
  r.coloring.palette = std::make_shared<appliedPalette>(defaultPalette());
  return r;
}

} // namespace kaleidra
