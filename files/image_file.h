// Image files of the 24-bit picture: PNG (deflate level 6, no row filters, no
// interlacing, 8-bit RGB; the pixel data deflated in segments on several threads, the
// same bytes on any number) and Windows bitmaps, each written whole or not at all.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "render/paint.h"
#include "render/rgb_image.h"

namespace kaleidra {

// The keyword of the text chunk that holds a picture's configuration.
inline constexpr char configurationChunkKeyword[] = "kaleidra-configuration";

// True exactly when the file name's extension is ".png" in that letter case; every other
// name gets the bitmap form, whatever its extension says.
bool savesAsPng(const std::string &path);

enum class imageFormat { png, bitmap };
// The name that stands for standard output where an image file is named.
inline constexpr char standardOutputName[] = "-";

// Deflated on one thread a core.
std::string encodePng(const RgbImage &image);
// The same picture carrying configurationText (the ".cfg" text that made it) in a
// compressed text chunk under configurationChunkKeyword, ahead of the pixel data. A cancel
// flag that is set while the rows are compressed stops it with AbortSignal. Deflated on
// `threads` threads, 0 meaning one a core.
std::string encodePng(const RgbImage &image, std::string_view configurationText,
                      const std::atomic<bool> *cancel = nullptr, unsigned threads = 0);
// A bitmap file records its size in 32 bits: pictures whose file would exceed 4 GB (about
// 37,800 x 37,800 pixels) cannot be written as one, and are refused with this text.
bool fitsBitmapFile(int width, int height);
inline constexpr char bitmapTooLarge[] = "The picture is too large for a bitmap file.";

// File header, 40-byte information header, 24 bits per pixel in blue, green, red order,
// rows bottom-up, each padded to a multiple of 4 bytes.
std::string encodeBmp(const RgbImage &image);

// Writes the PNG form when savesAsPng(path), otherwise the BMP form; a file that cannot be
// written raises a file error and leaves any existing file as it was. A PNG is deflated on
// one thread a core.
void writeImageFile(const std::string &path, const RgbImage &image);
// As above; the PNG form carries configurationText (a bitmap has no room for it). A cancel
// flag that is set while the file is encoded or written stops it with AbortSignal, and
// the destination stays as it was.
void writeImageFile(const std::string &path, const RgbImage &image,
                    std::string_view configurationText, const std::atomic<bool> *cancel = nullptr);
// As above in the format given, whatever the name says; standardOutputName writes to
// standard output.
void writeImageFile(const std::string &path, imageFormat format, const RgbImage &image,
                    std::string_view configurationText, const std::atomic<bool> *cancel = nullptr);

// The deflate threads worth starting for a width x height PNG: no more than `threads` (0:
// every core) nor its segments.
unsigned deflateThreads(int width, int height, unsigned threads);

// An image file written while its picture is painted: the rows go, as they come, into a
// temporary file beside the target, which commit() puts in place. A PNG carries the
// configuration text given, or the one configurationTextOf gives for the draw's outcome.
// An error of writing is not raised through the paint: it is kept, no further rows are
// written, and commit() raises it. Destroyed without commit(), the target stays as it was.
// A PNG's rows are deflated on `threads` threads while the paint goes on (one: on the
// thread that hands them over); the threads and their buffers (about 5 MiB a thread) are
// taken by the constructor, before the draw.
class imageFileSink : public pictureRowSink {
public:
  using configurationSource = std::function<std::string(const drawOutcome &)>;
  explicit imageFileSink(const std::string &path, configurationSource configurationTextOf = {},
                         unsigned threads = 1);
  // In the format given, whatever the name says; standardOutputName writes the bytes to
  // standard output as they come (commit() then only ends the picture).
  imageFileSink(const std::string &path, imageFormat format,
                configurationSource configurationTextOf, unsigned threads);
  ~imageFileSink() override;
  imageFileSink(const imageFileSink &) = delete;
  imageFileSink &operator=(const imageFileSink &) = delete;

  void setConfigurationText(std::string text);

  void drawEnded(const drawOutcome &outcome) override;
  bool bottomUp() const override { return !png_; }
  void start(int width, int height) override;
  void takeRows(int top, int count, const std::uint8_t *rows, std::size_t stride) override;

  // True once start() has been called: the picture's rows are on their way.
  bool started() const { return started_; }
  // Raises the error writing has met so far, if any: a caller feeding rows for a long time
  // (a poster) stops at once rather than at commit().
  void raiseError() const {
    if (error_) std::rethrow_exception(error_);
  }
  // Ends the file and puts it in place, or raises the error writing met.
  void commit();

private:
  struct fileState;
  bool png_;
  configurationSource configurationTextOf_;
  std::unique_ptr<fileState> file_;
  bool started_ = false;
  std::exception_ptr error_;
};

} // namespace kaleidra
