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
#include <exception>
#include <optional>

#include "files/safe_file.h"
#include "numbers/errors.h"

namespace kaleidra {

namespace {

// Where encoded bytes go: a string in memory, or a file, a megabyte at a time.
struct byteOutput {
  std::string bytes;
  SafeFileWriter *file = nullptr;

  void put(const char *data, std::size_t length) {
    bytes.append(data, length);
    if (file && bytes.size() >= (std::size_t{1} << 20)) flush();
  }
  void flush() {
    if (!file) return;
    file->write(bytes);
    bytes.clear();
  }
};

// libpng's state and what its callbacks report; an error returns through longjmp, so a
// C++ exception of the output is kept here and raised once libpng has returned.
struct pngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  byteOutput *out = nullptr;
  std::exception_ptr outputError;
  char message[200] = "";
};

void pngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto *state = static_cast<pngState *>(png_get_io_ptr(png));
  try {
    state->out->put(reinterpret_cast<const char *>(data), length);
  } catch (...) {
    state->outputError = std::current_exception();
  }
  // Outside the handler: png_error leaves through longjmp.
  if (state->outputError) png_error(png, "output failed");
}

void pngFlush(png_structp) {}

void pngFail(png_structp png, png_const_charp message) {
  auto *state = static_cast<pngState *>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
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

// Each call into libpng has a frame of its own holding only plain data, because an error
// returns to it through longjmp.
[[gnu::noinline]] bool startPng(pngState &state, int width, int height,
                                const std::string_view *configurationText) {
  state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, pngFail, pngWarn);
  if (!state.png) return false;
  state.info = png_create_info_struct(state.png);
  if (!state.info || setjmp(png_jmpbuf(state.png))) return false;
  png_set_write_fn(state.png, &state, pngWrite, pngFlush);
  // Chosen by measurement on the gallery and at 4000 x 4000: the pictures are long runs of
  // one colour, which deflate at level 6 finds without row filters 12 to 15 times faster
  // than level 9 with adaptive filters, in files as small or smaller (filters turn a run of
  // a colour into runs of differences that match worse). Run-length matching alone is
  // faster still but loses on backgrounds that are not grey.
  png_set_compression_level(state.png, 6);
  png_set_filter(state.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(state.png, state.info, static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The configuration goes into its own text chunk ahead of the pixels, so that a reader
  // finds it without decoding the picture.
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
    png_set_text(state.png, state.info, &text, 1);
  }
  png_write_info(state.png, state.info);
  return true;
}

[[gnu::noinline]] bool writePngRow(pngState &state, const std::uint8_t *row) {
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_write_row(state.png, const_cast<png_bytep>(row));
  return true;
}

[[gnu::noinline]] bool endPng(pngState &state) {
  if (setjmp(png_jmpbuf(state.png))) return false;
  png_write_end(state.png, state.info);
  return true;
}

// A PNG encoded row by row into `out`.
class pngEncoder {
public:
  explicit pngEncoder(byteOutput &out) { state_.out = &out; }
  ~pngEncoder() {
    if (state_.png) png_destroy_write_struct(&state_.png, state_.info ? &state_.info : nullptr);
  }
  pngEncoder(const pngEncoder &) = delete;
  pngEncoder &operator=(const pngEncoder &) = delete;

  void start(int width, int height, const std::string_view *configurationText) {
    if (!startPng(state_, width, height, configurationText)) fail();
  }
  void writeRow(const std::uint8_t *row) {
    if (!writePngRow(state_, row)) fail();
  }
  void end() {
    if (!endPng(state_)) fail();
  }

private:
  [[noreturn]] void fail() {
    if (state_.outputError) std::rethrow_exception(state_.outputError);
    if (!state_.png || !state_.info) throw std::bad_alloc();
    throw FileError(std::string("PNG encoding failed: ") + state_.message);
  }

  pngState state_;
};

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

namespace {

std::string encodePngBytes(const RgbImage &image, const std::string_view *configurationText,
                           const std::atomic<bool> *cancel) {
  if (image.width() == 0 || image.height() == 0)
    throw FileError("An empty picture cannot be saved.");
  byteOutput out;
  {
    pngEncoder encoder(out);
    encoder.start(image.width(), image.height(), configurationText);
    for (int y = 0; y < image.height(); ++y) {
      if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
      encoder.writeRow(image.row(y));
    }
    encoder.end();
  }
  return std::move(out.bytes);
}

} // namespace

std::string encodePng(const RgbImage &image) { return encodePngBytes(image, nullptr, nullptr); }

std::string encodePng(const RgbImage &image, std::string_view configurationText,
                      const std::atomic<bool> *cancel) {
  return encodePngBytes(image, &configurationText, cancel);
}

namespace {

struct bmpLayout {
  std::size_t width, height, rowBytes, headers, pixelBytes;

  bmpLayout(int pictureWidth, int pictureHeight)
      : width(static_cast<std::size_t>(pictureWidth)),
        height(static_cast<std::size_t>(pictureHeight)),
        rowBytes((width * 3 + 3) & ~static_cast<std::size_t>(3)), headers(14 + 40),
        pixelBytes(rowBytes * height) {
    if (!fitsBitmapFile(pictureWidth, pictureHeight)) throw FileError(bitmapTooLarge);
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

  // A picture row in the file's form into dst, padding included.
  void putRow(const std::uint8_t *src, char *dst) const {
    for (std::size_t x = 0; x < width; ++x) {
      dst[3 * x] = static_cast<char>(src[3 * x + 2]);
      dst[3 * x + 1] = static_cast<char>(src[3 * x + 1]);
      dst[3 * x + 2] = static_cast<char>(src[3 * x]);
    }
    for (std::size_t x = 3 * width; x < rowBytes; ++x) dst[x] = 0;
  }
};

} // namespace

std::string encodeBmp(const RgbImage &image) {
  const bmpLayout layout(image.width(), image.height());
  std::string out = layout.headerBytes();
  out.resize(layout.headers + layout.pixelBytes);
  for (std::size_t y = 0; y < layout.height; ++y)
    layout.putRow(image.row(static_cast<int>(layout.height - 1 - y)),
                  out.data() + layout.headers + y * layout.rowBytes);
  return out;
}

// ---- Files written as their rows come ----------------------------------------------------

struct imageFileSink::fileState {
  std::string path;
  std::optional<std::string> configurationText; // PNG: the chunk's text
  std::optional<SafeFileWriter> writer;
  // PNG
  byteOutput out;
  std::optional<pngEncoder> encoder;
  // bitmap
  std::optional<bmpLayout> layout;
  std::string rows;
};

imageFileSink::imageFileSink(const std::string &path, configurationSource configurationTextOf)
    : png_(savesAsPng(path)), configurationTextOf_(std::move(configurationTextOf)),
      file_(std::make_unique<fileState>()) {
  file_->path = path;
}

imageFileSink::~imageFileSink() = default;

void imageFileSink::setConfigurationText(std::string text) {
  file_->configurationText = std::move(text);
}

void imageFileSink::drawEnded(const drawOutcome &outcome) {
  if (!png_ || !configurationTextOf_ || error_) return;
  try {
    file_->configurationText = configurationTextOf_(outcome);
  } catch (...) {
    error_ = std::current_exception();
  }
}

void imageFileSink::start(int width, int height) {
  if (error_) return;
  try {
    fileState &f = *file_;
    if (png_) {
      if (width == 0 || height == 0) throw FileError("An empty picture cannot be saved.");
      f.writer.emplace(f.path);
      f.out.file = &*f.writer;
      const std::string_view text =
          f.configurationText ? std::string_view(*f.configurationText) : std::string_view();
      f.encoder.emplace(f.out);
      f.encoder->start(width, height, f.configurationText ? &text : nullptr);
    } else {
      f.layout.emplace(width, height);
      f.writer.emplace(f.path);
      f.writer->write(f.layout->headerBytes());
    }
    started_ = true;
  } catch (...) {
    error_ = std::current_exception();
  }
}

void imageFileSink::takeRows(int, int count, const std::uint8_t *rows, std::size_t stride) {
  if (error_ || !started_) return;
  try {
    fileState &f = *file_;
    if (png_) {
      for (int k = 0; k < count; ++k) f.encoder->writeRow(rows + static_cast<std::size_t>(k) * stride);
      return;
    }
    const std::size_t rowBytes = f.layout->rowBytes;
    f.rows.resize(static_cast<std::size_t>(count) * rowBytes);
    for (int k = 0; k < count; ++k) // bottom-up: the band's last row first
      f.layout->putRow(rows + static_cast<std::size_t>(count - 1 - k) * stride,
                       f.rows.data() + static_cast<std::size_t>(k) * rowBytes);
    f.writer->write(f.rows);
  } catch (...) {
    error_ = std::current_exception();
  }
}

void imageFileSink::commit() {
  if (error_) std::rethrow_exception(error_);
  if (!started_) throw FileError("An empty picture cannot be saved.");
  fileState &f = *file_;
  if (png_) {
    f.encoder->end();
    f.out.flush();
  }
  f.writer->commit();
}

namespace {

// A whole picture through the sink, a megabyte of rows at a time in the file's order.
void writeWhole(imageFileSink &sink, const RgbImage &image, const std::atomic<bool> *cancel) {
  const int height = image.height();
  sink.start(image.width(), height);
  const int band = std::max(1, static_cast<int>((std::size_t{1} << 20) /
                                                std::max<std::size_t>(image.stride(), 1)));
  for (int done = 0; done < height; done += band) {
    // The sink's writer removes its temporary file as the abort leaves.
    if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
    const int count = std::min(band, height - done);
    const int top = sink.bottomUp() ? height - done - count : done;
    sink.takeRows(top, count, image.row(top), image.stride());
  }
  if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
  sink.commit();
}

} // namespace

void writeImageFile(const std::string &path, const RgbImage &image,
                    std::string_view configurationText, const std::atomic<bool> *cancel) {
  imageFileSink sink(path);
  sink.setConfigurationText(std::string(configurationText));
  writeWhole(sink, image, cancel);
}

void writeImageFile(const std::string &path, const RgbImage &image) {
  imageFileSink sink(path);
  writeWhole(sink, image, nullptr);
}

} // namespace kaleidra
