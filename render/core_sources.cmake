# Core sources of render/.
target_sources(kaleidra_core PRIVATE
  render/color_index.cpp
  render/hit_histogram.cpp
  render/hit_paint.cpp
  render/image_file.cpp
  render/paint.cpp
  render/picture.cpp
  render/rgb_image.cpp
)
