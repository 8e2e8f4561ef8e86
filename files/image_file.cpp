// Encoding the picture as PNG (through libpng, into memory) and as a Windows bitmap, and
// writing either through a temporary file.
#include "files/image_file.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "files/safe_file.h"
#include "numbers/errors.h"

namespace kaleidra {

namespace {

struct PngSink {
  std::string bytes;
  const std::atomic<bool> *cancel = nullptr;
  bool outOfMemory = false, cancelled = false;
  char message[200] = "";
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto *sink = static_cast<PngSink *>(png_get_io_ptr(png));
  try {
    sink->bytes.append(reinterpret_cast<const char *>(data), length);
  } catch (const std::bad_alloc &) {
    sink->outOfMemory = true;
  }
  // Outside the handler: png_error leaves through longjmp.
  if (sink->outOfMemory) png_error(png, "out of memory");
}

void pngFlush(png_structp) {}

void pngFail(png_structp png, png_const_charp message) {
  auto *sink = static_cast<PngSink *>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", message);
  png_longjmp(png, 1);
}

void pngWarn(png_structp, png_const_charp) {}

// Well-formed UTF-8 sequences of one to four bytes (overlong forms are not looked for:
// the text comes from our own writer).
bool isUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const std::size_t extra = lead < 0x80             ? 0
                              : (lead & 0xE0) == 0xC0 ? 1
                              : (lead & 0xF0) == 0xE0 ? 2
                              : (lead & 0xF8) == 0xF0 ? 3
                                                      : 4;
    if (extra == 4 || s.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

// Only plain data lives in this frame, because an error returns here through longjmp.
// configurationText (nullptr: none) goes into its own text chunk ahead of the pixels, so
// that a reader finds it without decoding the picture.
bool runPngEncoder(const RgbImage &image, PngSink &sink,
                   const std::string_view *configurationText = nullptr) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngFail, pngWarn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &sink, pngWrite, pngFlush);
  // Chosen by measurement on the gallery and at 4000 x 4000: the pictures are long runs of
  // one colour, which deflate at level 6 finds without row filters 12 to 15 times faster
  // than level 9 with adaptive filters, in files as small or smaller (filters turn a run of
  // a colour into runs of differences that match worse). Run-length matching alone is
  // faster still but loses on backgrounds that are not grey.
  png_set_compression_level(png, 6);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
               static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (configurationText) {
    png_text text{};
    text.key = const_cast<png_charp>(configurationChunkKeyword);
    text.text = const_cast<png_charp>(configurationText->data());
    text.text_length = configurationText->size();
    // International text holds UTF-8; other bytes go into a Latin-1 chunk, so that every
    // reader gets a chunk that is valid for its kind.
    if (isUtf8(*configurationText)) {
      text.compression = PNG_ITXT_COMPRESSION_zTXt;
      text.itxt_length = text.text_length;
      text.lang = const_cast<png_charp>("");
      text.lang_key = const_cast<png_charp>("");
    } else {
      text.compression = PNG_TEXT_COMPRESSION_zTXt;
    }
    png_set_text(png, info, &text, 1);
  }
  png_write_info(png, info);
  for (int y = 0; y < image.height(); ++y) {
    if (sink.cancel && sink.cancel->load(std::memory_order_relaxed)) {
      sink.cancelled = true;
      png_destroy_write_struct(&png, &info);
      return false;
    }
    png_write_row(png, const_cast<png_bytep>(image.row(y)));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

void putLe16(std::string &out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void putLe32(std::string &out, std::size_t at, std::uint32_t v) {
  putLe16(out, at, v & 0xFFFF);
  putLe16(out, at + 2, v >> 16);
}

} // namespace

bool fitsBitmapFile(int width, int height) {
  const std::uint64_t rowBytes = (std::uint64_t(width) * 3 + 3) & ~std::uint64_t{3};
  return 14 + 40 + rowBytes * std::uint64_t(height) <= 0xFFFFFFFFu;
}

bool savesAsPng(const std::string &path) {
  std::size_t nameStart = path.find_last_of('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.find_last_of('.');
  return dot != std::string::npos && dot >= nameStart &&
         path.compare(dot, std::string::npos, ".png") == 0;
}

std::string encodePng(const RgbImage &image) {
  if (image.width() == 0 || image.height() == 0)
    throw FileError("An empty picture cannot be saved.");
  PngSink sink;
  if (!runPngEncoder(image, sink)) {
    if (sink.outOfMemory) throw std::bad_alloc();
    throw FileError(std::string("PNG encoding failed: ") + sink.message);
  }
  return std::move(sink.bytes);
}

std::string encodePng(const RgbImage &image, std::string_view configurationText,
                      const std::atomic<bool> *cancel) {
  if (image.width() == 0 || image.height() == 0)
    throw FileError("An empty picture cannot be saved.");
  PngSink sink;
  sink.cancel = cancel;
  if (!runPngEncoder(image, sink, &configurationText)) {
    if (sink.cancelled) throw AbortSignal();
    if (sink.outOfMemory) throw std::bad_alloc();
    throw FileError(std::string("PNG encoding failed: ") + sink.message);
  }
  return std::move(sink.bytes);
}

namespace {

struct bmpLayout {
  std::size_t width, height, rowBytes, headers, pixelBytes;

  explicit bmpLayout(const RgbImage &image)
      : width(static_cast<std::size_t>(image.width())),
        height(static_cast<std::size_t>(image.height())),
        rowBytes((width * 3 + 3) & ~static_cast<std::size_t>(3)), headers(14 + 40),
        pixelBytes(rowBytes * height) {
    if (!fitsBitmapFile(image.width(), image.height())) throw FileError(bitmapTooLarge);
  }

  std::string headerBytes() const {
    std::string out(headers, '\0');
    out[0] = 'B';
    out[1] = 'M';
    putLe32(out, 2, static_cast<std::uint32_t>(headers + pixelBytes));
    putLe32(out, 10, static_cast<std::uint32_t>(headers)); // offset of the pixels
    putLe32(out, 14, 40);
    putLe32(out, 18, static_cast<std::uint32_t>(width));
    putLe32(out, 22, static_cast<std::uint32_t>(height)); // positive: bottom-up
    putLe16(out, 26, 1);                                  // planes
    putLe16(out, 28, 24);                                 // bits per pixel
    putLe32(out, 30, 0);                                  // no compression
    putLe32(out, 34, static_cast<std::uint32_t>(pixelBytes));
    // resolution, colours used and important colours stay 0
    return out;
  }

  // File row y (bottom-up) into dst, padding included.
  void putRow(const RgbImage &image, std::size_t y, char *dst) const {
    const std::uint8_t *src = image.row(static_cast<int>(height - 1 - y));
    for (std::size_t x = 0; x < width; ++x) {
      dst[3 * x] = static_cast<char>(src[3 * x + 2]);
      dst[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
      dst[3 * x + 2] = static_cast<char>(src[3 * x]);
    }
    for (std::size_t x = 3 * width; x < rowBytes; ++x) dst[x] = 0;
  }
};

// A poster-sized bitmap is as large as the picture itself, so its rows go to the file a
// few at a time instead of through a second copy in memory.
void writeBmpFile(const std::string &path, const RgbImage &image,
                  const std::atomic<bool> *cancel = nullptr) {
  const bmpLayout layout(image);
  SafeFileWriter writer(path);
  writer.write(layout.headerBytes());
  const std::size_t rowsAtOnce =
      std::max<std::size_t>(1, (1 << 20) / std::max<std::size_t>(layout.rowBytes, 1));
  std::string rows;
  for (std::size_t y = 0; y < layout.height; y += rowsAtOnce) {
    // The writer removes its temporary file as the abort leaves.
    if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
    const std::size_t count = std::min(rowsAtOnce, layout.height - y);
    rows.resize(count * layout.rowBytes);
    for (std::size_t k = 0; k < count; ++k)
      layout.putRow(image, y + k, rows.data() + k * layout.rowBytes);
    writer.write(rows);
  }
  if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
  writer.commit();
}

} // namespace

std::string encodeBmp(const RgbImage &image) {
  const bmpLayout layout(image);
  std::string out = layout.headerBytes();
  out.resize(layout.headers + layout.pixelBytes);
  for (std::size_t y = 0; y < layout.height; ++y)
    layout.putRow(image, y, out.data() + layout.headers + y * layout.rowBytes);
  return out;
}

void writeImageFile(const std::string &path, const RgbImage &image) {
  if (savesAsPng(path))
    writeFileSafely(path, encodePng(image));
  else
    writeBmpFile(path, image);
}

} // namespace kaleidra

namespace kaleidra {

void writeImageFile(const std::string &path, const RgbImage &image,
                    std::string_view configurationText, const std::atomic<bool> *cancel) {
  if (!savesAsPng(path)) return writeBmpFile(path, image, cancel);
  const std::string bytes = encodePng(image, configurationText, cancel);
  SafeFileWriter writer(path);
  writer.write(bytes);
  if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
  writer.commit();
}

} // namespace kaleidra
