// A plain 24-bit picture: rows top to bottom, three bytes red, green, blue per pixel.
// Each row starts at a multiple of 4 bytes (stride = width * 3 rounded up to 4), so a
// QImage of format RGB888 can show the memory as it is, given bits() and stride().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kaleidra {

class RgbImage {
public:
  RgbImage() = default;
  RgbImage(int width, int height) { resize(width, height); }

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t stride() const { return stride_; }

  // A new size makes the picture black and may move the memory; the same size keeps both.
  void resize(int width, int height);

  std::uint8_t *bits() { return pixels_.data(); }
  const std::uint8_t *bits() const { return pixels_.data(); }
  std::uint8_t *row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t *row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * stride_;
  }

  // The packed colour red + 256 * green + 65536 * blue of pixel (x, y).
  std::uint32_t pixel(int x, int y) const;

  // Fills the rectangle from (left, top) to (right, bottom), right and bottom edges
  // excluded, with a packed colour; the parts outside the picture are left out.
  void fillRect(int left, int top, int right, int bottom, std::uint32_t rgb);
  void fill(std::uint32_t rgb) { fillRect(0, 0, width_, height_, rgb); }

  // Draws `source` with its top-left corner at (left, top), clipped to this picture.
  void draw(const RgbImage &source, int left, int top);

private:
  int width_ = 0, height_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> pixels_;
};

} // namespace kaleidra
