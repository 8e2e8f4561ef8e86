// Encoding the picture as PNG and as a Windows bitmap, into memory or row by row into a
// temporary file.
//
// The PNG's compression was chosen by measurement on the gallery and at 4000 x 4000: the
// pictures are long runs of one colour, which deflate at level 6 finds without row filters
// 12 to 15 times faster than level 9 with adaptive filters, in files as small or smaller
// (filters turn a run of a colour into runs of differences that match worse). Run-length
// matching alone is faster still but loses on backgrounds that are not grey.
//
// At poster sizes that deflate on one thread took longer than the draw (8.8 s of a 16000 x
// 16000 Hopalong against 2.2 s for the draw and paint alone), so the pixel data is cut
// into segments of two megabytes deflated on several threads (segmented_deflate.h), each
// primed with the 32 KiB before it: a segment costs some 50 bytes of the file (see
// segmentedDeflate::segmentBytes), and the bytes are the same on any number of threads.
// The chunks around them are simple enough to write here.
#include "files/image_file.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <utility>

#include "engine/worker_threads.h"
#include "files/safe_file.h"
#include "files/segmented_deflate.h"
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

// Every number in a PNG is big-endian.
void appendBe32(std::string &out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// A chunk: the data's length, the type, the data, and the CRC of type and data.
void putChunk(byteOutput &out, const char (&type)[5], std::string_view data) {
  std::string framing;
  appendBe32(framing, static_cast<std::uint32_t>(data.size()));
  framing.append(type, 4);
  out.put(framing.data(), framing.size());
  out.put(data.data(), data.size());
  uLong crc = crc32_z(crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef *>(type), 4);
  // (A null buffer would ask for the initial value instead.)
  if (!data.empty()) crc = crc32_z(crc, reinterpret_cast<const Bytef *>(data.data()), data.size());
  framing.clear();
  appendBe32(framing, static_cast<std::uint32_t>(crc));
  out.put(framing.data(), framing.size());
}

// The configuration's chunk data. International text holds UTF-8; other bytes go into a
// Latin-1 chunk, so that every reader gets a chunk that is valid for its kind. Either way
// the text is one zlib stream.
std::string configurationChunkData(std::string_view text, bool international) {
  std::string data(configurationChunkKeyword);
  data.push_back('\0');
  // iTXt: compressed, by deflate, no language tag, no translated keyword; zTXt: by deflate.
  if (international)
    data.append("\1\0\0\0", 4);
  else
    data.push_back('\0');
  uLongf length = compressBound(static_cast<uLong>(text.size()));
  const std::size_t at = data.size();
  data.resize(at + length);
  if (compress2(reinterpret_cast<Bytef *>(data.data() + at), &length,
                reinterpret_cast<const Bytef *>(text.data()), static_cast<uLong>(text.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::bad_alloc();
  data.resize(at + length);
  return data;
}

// A PNG written row by row into `out`: signature, header, the configuration's text chunk
// ahead of the pixels (so that a reader finds it without decoding the picture), the pixel
// data in IDAT chunks, and the end.
class pngEncoder {
public:
  pngEncoder(byteOutput &out, int width, int height, const std::string_view *configurationText,
             segmentedDeflate &pixels)
      : out_(out), rowBytes_(3 * static_cast<std::size_t>(width)), pixels_(pixels) {
    static constexpr char signature[] = "\x89PNG\r\n\x1A\n";
    out.put(signature, 8);
    std::string header;
    appendBe32(header, static_cast<std::uint32_t>(width));
    appendBe32(header, static_cast<std::uint32_t>(height));
    // 8 bits a sample, RGB, deflate, the basic filters (each row's type byte), no interlacing.
    header.append("\x08\x02\x00\x00\x00", 5);
    putChunk(out, "IHDR", header);
    if (configurationText) {
      const bool international = isUtf8(*configurationText);
      putChunk(out, international ? "iTXt" : "zTXt",
               configurationChunkData(*configurationText, international));
    }
    pixels_.start(pixelDataBytes(width, height), [this](std::string_view piece) {
      idat_.append(piece);
      if (idat_.size() >= idatChunkBytes) putIdat();
    });
  }

  // Each row goes in with filter type 0 (none): see the choice of compression above.
  void writeRows(const std::uint8_t *rows, int count, std::size_t stride) {
    static constexpr std::uint8_t noFilter = 0;
    for (int k = 0; k < count; ++k) {
      pixels_.put(&noFilter, 1);
      pixels_.put(rows + static_cast<std::size_t>(k) * stride, rowBytes_);
    }
  }

  void end() {
    pixels_.finish();
    if (!idat_.empty()) putIdat();
    putChunk(out_, "IEND", {});
  }

  static std::uint64_t pixelDataBytes(int width, int height) {
    return static_cast<std::uint64_t>(height) * (3 * static_cast<std::uint64_t>(width) + 1);
  }

private:
  // The stream goes into chunks of at least a megabyte (the last may be shorter): a
  // sparse poster deflates a segment into a kilobyte or two, which a chunk each would
  // grow by a hundredth.
  static constexpr std::size_t idatChunkBytes = std::size_t{1} << 20;

  void putIdat() {
    putChunk(out_, "IDAT", idat_);
    idat_.clear();
  }

  byteOutput &out_;
  std::size_t rowBytes_;
  segmentedDeflate &pixels_;
  std::string idat_;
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

unsigned deflateThreads(int width, int height, unsigned threads) {
  return static_cast<unsigned>(std::min<std::uint64_t>(
      drawThreads(static_cast<int>(threads)),
      segmentedDeflate::segmentsOf(pngEncoder::pixelDataBytes(width, height))));
}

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
                           const std::atomic<bool> *cancel, unsigned threads) {
  if (image.width() == 0 || image.height() == 0)
    throw FileError("An empty picture cannot be saved.");
  byteOutput out;
  {
    segmentedDeflate pixels(deflateThreads(image.width(), image.height(), threads));
    pngEncoder encoder(out, image.width(), image.height(), configurationText, pixels);
    for (int y = 0; y < image.height(); ++y) {
      if (cancel && cancel->load(std::memory_order_relaxed)) throw AbortSignal();
      encoder.writeRows(image.row(y), 1, image.stride());
    }
    encoder.end();
  }
  return std::move(out.bytes);
}

} // namespace

std::string encodePng(const RgbImage &image) { return encodePngBytes(image, nullptr, nullptr, 0); }

std::string encodePng(const RgbImage &image, std::string_view configurationText,
                      const std::atomic<bool> *cancel, unsigned threads) {
  return encodePngBytes(image, &configurationText, cancel, threads);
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

namespace {

void openWriter(std::optional<SafeFileWriter> &writer, const std::string &path) {
  if (path == standardOutputName)
    writer.emplace(STDOUT_FILENO, "standard output");
  else
    writer.emplace(path);
}

} // namespace

struct imageFileSink::fileState {
  std::string path;
  std::optional<std::string> configurationText; // PNG: the chunk's text
  std::optional<SafeFileWriter> writer;
  // PNG
  byteOutput out;
  std::optional<segmentedDeflate> pixels;
  std::optional<pngEncoder> encoder;
  // bitmap
  std::optional<bmpLayout> layout;
  std::string rows;
};

imageFileSink::imageFileSink(const std::string &path, configurationSource configurationTextOf,
                             unsigned threads)
    : imageFileSink(path, savesAsPng(path) ? imageFormat::png : imageFormat::bitmap,
                    std::move(configurationTextOf), threads) {}

imageFileSink::imageFileSink(const std::string &path, imageFormat format,
                             configurationSource configurationTextOf, unsigned threads)
    : png_(format == imageFormat::png), configurationTextOf_(std::move(configurationTextOf)),
      file_(std::make_unique<fileState>()) {
  file_->path = path;
  if (!png_) return;
  // Taken before the draw: see segmentedDeflate. Not having it is the file's error.
  try {
    file_->pixels.emplace(threads);
  } catch (...) {
    error_ = std::current_exception();
  }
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
  // Also after an error: the rows were on their way, and commit() raises it.
  started_ = true;
  if (error_) return;
  try {
    fileState &f = *file_;
    if (png_) {
      if (width == 0 || height == 0) throw FileError("An empty picture cannot be saved.");
      openWriter(f.writer, f.path);
      f.out.file = &*f.writer;
      const std::string_view text =
          f.configurationText ? std::string_view(*f.configurationText) : std::string_view();
      f.encoder.emplace(f.out, width, height, f.configurationText ? &text : nullptr, *f.pixels);
    } else {
      f.layout.emplace(width, height);
      openWriter(f.writer, f.path);
      f.writer->write(f.layout->headerBytes());
    }
  } catch (...) {
    error_ = std::current_exception();
  }
}

void imageFileSink::takeRows(int, int count, const std::uint8_t *rows, std::size_t stride) {
  if (error_ || !started_) return;
  try {
    fileState &f = *file_;
    if (png_) {
      f.encoder->writeRows(rows, count, stride);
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
  const int band = std::max(
      1, static_cast<int>((std::size_t{1} << 20) / std::max<std::size_t>(image.stride(), 1)));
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
  imageFileSink sink(path, {}, deflateThreads(image.width(), image.height(), 0));
  sink.setConfigurationText(std::string(configurationText));
  writeWhole(sink, image, cancel);
}

void writeImageFile(const std::string &path, imageFormat format, const RgbImage &image,
                    std::string_view configurationText, const std::atomic<bool> *cancel) {
  imageFileSink sink(path, format, {}, deflateThreads(image.width(), image.height(), 0));
  sink.setConfigurationText(std::string(configurationText));
  writeWhole(sink, image, cancel);
}

void writeImageFile(const std::string &path, const RgbImage &image) {
  imageFileSink sink(path, {}, deflateThreads(image.width(), image.height(), 0));
  writeWhole(sink, image, nullptr);
}

} // namespace kaleidra
