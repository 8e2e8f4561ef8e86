// The 24-bit picture's storage and its fill and copy primitives.
#include "render/rgb_image.h"

#include <algorithm>
#include <cstring>

namespace kaleidra {

// Keeps the pixels in one block of padded rows and clips what is filled or copied to the picture's
// bounds. Rows are found through the stride, so resize replaces block, sizes and stride together.
void RgbImage::resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == width_ && height == height_) return;
  // A width of 5 needs 15 bytes; 15 + 3 = 18 with the low two bits cleared gives 16.
  std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
  // Allocated before a member changes, so a failed allocation leaves the old picture whole. The
  // vector starts at zero, which is black.
  std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(height));
  pixels_.swap(pixels);
  width_ = width;
  height_ = height;
  stride_ = stride;
}

std::uint32_t RgbImage::pixel(int x, int y) const {
  const std::uint8_t *p = row(y) + 3 * static_cast<std::size_t>(x);
  return p[0] + 256u * p[1] + 65536u * p[2];
}

void RgbImage::fillRect(int left, int top, int right, int bottom, std::uint32_t rgb) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom) return;
  auto r = static_cast<std::uint8_t>(rgb & 0xFF), g = static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
       b = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
  std::uint8_t *first = row(top) + 3 * static_cast<std::size_t>(left);
  std::size_t bytes = 3 * static_cast<std::size_t>(right - left);
  for (std::size_t i = 0; i < bytes; i += 3) {
    first[i] = r;
    first[i + 1] = g;
    first[i + 2] = b;
  }
  // The first row serves as the pattern for the rest; row padding is not touched.
  for (int y = top + 1; y < bottom; ++y)
    std::memcpy(row(y) + 3 * static_cast<std::size_t>(left), first, bytes);
}

void RgbImage::draw(const RgbImage &source, int left, int top) {
  int x0 = std::max(left, 0), y0 = std::max(top, 0);
  int x1 = std::min(left + source.width(), width_), y1 = std::min(top + source.height(), height_);
  // Drawing a picture onto itself is skipped, since memcpy must not be given overlapping ranges.
  if (x0 >= x1 || y0 >= y1 || &source == this) return;
  std::size_t bytes = 3 * static_cast<std::size_t>(x1 - x0);
  for (int y = y0; y < y1; ++y)
    std::memcpy(row(y) + 3 * static_cast<std::size_t>(x0),
                source.row(y - top) + 3 * static_cast<std::size_t>(x0 - left), bytes);
}

} // namespace kaleidra
