// PNG and BMP files of the picture: the choice of form, and both layouts read back.
#include <gtest/gtest.h>

#include <png.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/image_file.h"
#include "files/safe_file.h"
#include "files/segmented_deflate.h"
#include "numbers/errors.h"
#include "temporary_folder.h"

namespace kaleidra {
namespace {

TEST(ImageFile, PngOnlyForTheExactExtension) {
  const std::pair<const char *, bool> cases[] = {
      {"orbit.png", true},      {"/a/b/x.jpg.png", true}, {"orbit.PNG", false},
      {"orbit.Png", false},     {"orbit.bmp", false},     {"orbit", false},
      {"dir.png/orbit", false}, {"orbit.png.bmp", false}, {"orbit.", false},
  };
  for (const auto &[name, png] : cases) EXPECT_EQ(savesAsPng(name), png) << name;
}

// A 3 x 2 picture, every pixel different.
RgbImage sample() {
  RgbImage img(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      std::uint8_t *p = img.row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(10 + x + 100 * y); // red
      p[1] = static_cast<std::uint8_t>(20 + x);           // green
      p[2] = static_cast<std::uint8_t>(30 + y);           // blue
    }
  return img;
}

std::uint32_t le32(const std::string &b, std::size_t at) {
  auto u = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[i]));
  };
  return u(at) | u(at + 1) << 8 | u(at + 2) << 16 | u(at + 3) << 24;
}

TEST(ImageFile, BitmapLayout) {
  std::string b = encodeBmp(sample());
  const std::size_t rowBytes = 12; // 9 bytes padded to 4
  ASSERT_EQ(b.size(), 54 + 2 * rowBytes);
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(le32(b, 2), b.size());
  EXPECT_EQ(le32(b, 6), 0u);
  EXPECT_EQ(le32(b, 10), 54u);
  EXPECT_EQ(le32(b, 14), 40u);
  EXPECT_EQ(le32(b, 18), 3u);
  EXPECT_EQ(le32(b, 22), 2u);
  EXPECT_EQ(le32(b, 26), 1u | 24u << 16); // one plane, 24 bits
  EXPECT_EQ(le32(b, 30), 0u);             // uncompressed
  // bottom row first, each pixel blue, green, red, then the padding
  const unsigned char expected[2][12] = {
      {31, 20, 110, 31, 21, 111, 31, 22, 112, 0, 0, 0},
      {30, 20, 10, 30, 21, 11, 30, 22, 12, 0, 0, 0},
  };
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(static_cast<unsigned char>(b[54 + r * rowBytes + i]), expected[r][i])
          << r << "," << i;
}

struct PngSource {
  const std::string *bytes;
  std::size_t at = 0;
};

void readFromString(png_structp png, png_bytep out, png_size_t n) {
  auto *src = static_cast<PngSource *>(png_get_io_ptr(png));
  if (src->at + n > src->bytes->size()) png_error(png, "truncated");
  std::memcpy(out, src->bytes->data() + src->at, n);
  src->at += n;
}

TEST(ImageFile, PngReadsBackAsEightBitRgbWithoutInterlacing) {
  std::string bytes = encodePng(sample());
  PngSource src{&bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    FAIL() << "libpng could not read the file back";
  }
  png_set_read_fn(png, &src, readFromString);
  png_read_info(png, info);
  EXPECT_EQ(png_get_image_width(png, info), 3u);
  EXPECT_EQ(png_get_image_height(png, info), 2u);
  EXPECT_EQ(png_get_bit_depth(png, info), 8);
  EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_RGB);
  EXPECT_EQ(png_get_interlace_type(png, info), PNG_INTERLACE_NONE);
  unsigned char rows[2][9];
  for (auto &row : rows) png_read_row(png, row, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  RgbImage img = sample();
  for (int y = 0; y < 2; ++y)
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rows[y][i], img.row(y)[i]) << y << "," << i;

  // the first IDAT's zlib header announces the default compression level
  std::size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  EXPECT_EQ(static_cast<unsigned char>(bytes[idat + 5]) >> 6, 2);
}

TEST(ImageFile, PicturesOfLongRunsCompressFar) {
  // A background that is no grey, with sparse dots, as the drawings are: the runs of its
  // three-byte colour must be found.
  RgbImage img(1000, 1000);
  img.fill(0x102030);
  for (int y = 0; y < 1000; y += 7)
    for (int x = (y * 13) % 50; x < 1000; x += 50) {
      std::uint8_t *p = img.row(y) + 3 * x;
      p[0] = 200;
      p[1] = static_cast<std::uint8_t>(x);
      p[2] = static_cast<std::uint8_t>(y);
    }
  EXPECT_LT(encodePng(img).size(), 3'000'000u / 20);
}

TEST(ImageFile, WritesTheFormTheNameAsks) {
  const TemporaryFolder folder;
  const std::filesystem::path dir = folder.path();
  RgbImage img = sample();
  writeImageFile((dir / "a.png").string(), img);
  writeImageFile((dir / "a.PNG").string(), img);
  EXPECT_EQ(readWholeFile((dir / "a.png").string()).substr(1, 3), "PNG");
  EXPECT_EQ(readWholeFile((dir / "a.PNG").string()).substr(0, 2), "BM");
  EXPECT_THROW(writeImageFile((dir / "missing" / "a.png").string(), img), FileError);
  EXPECT_THROW(encodePng(RgbImage()), FileError);
}

TEST(ImageFile, ACancelledWriteLeavesTheDestinationAsItWas) {
  const TemporaryFolder folder;
  const std::filesystem::path dir = folder.path();
  const RgbImage img = sample();
  const std::atomic<bool> cancel{true};
  for (const char *name : {"kept.png", "kept.bmp"}) {
    const std::string path = (dir / name).string();
    writeFileSafely(path, "before");
    EXPECT_THROW(writeImageFile(path, img, "cfg", &cancel), AbortSignal) << name;
    EXPECT_EQ(readWholeFile(path), "before") << name;
  }
  EXPECT_THROW(encodePng(img, "cfg", &cancel), AbortSignal);
  // Nothing but the two destinations: no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);
}

TEST(RgbImage, RowsAreFourByteAlignedAndFillsClip) {
  RgbImage img(5, 3);
  EXPECT_EQ(img.stride(), 16u); // 15 bytes rounded up
  img.fill(0x030201);
  EXPECT_EQ(img.row(2)[12], 1);
  EXPECT_EQ(img.row(2)[14], 3);
  img.fillRect(-2, 1, 2, 9, 0xFFFFFF);
  EXPECT_EQ(img.pixel(0, 1), 0xFFFFFFu);
  EXPECT_EQ(img.pixel(1, 2), 0xFFFFFFu);
  EXPECT_EQ(img.pixel(2, 2), 0x030201u);
  EXPECT_EQ(img.pixel(0, 0), 0x030201u);
  img.fillRect(3, 0, 3, 3, 0); // empty
  EXPECT_EQ(img.pixel(3, 0), 0x030201u);

  RgbImage small(2, 2);
  small.fill(0x0000AA);
  img.draw(small, 4, -1); // only (4, 0) lands inside
  EXPECT_EQ(img.pixel(4, 0), 0x0000AAu);
  EXPECT_EQ(img.pixel(4, 1), 0x030201u);
  EXPECT_EQ(img.pixel(3, 0), 0x030201u);
}

TEST(ImageFile, ABitmapWrittenInPiecesIsTheEncodedOne) {
  const TemporaryFolder folder;
  const std::filesystem::path dir = folder.path();
  // Rows padded by 3 bytes, and more rows than go to the file at once.
  for (int width : {1, 3, 701}) {
    RgbImage img(width, 1201);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t *p = img.row(y) + 3 * x;
        p[0] = static_cast<std::uint8_t>(x * 7 + y);
        p[1] = static_cast<std::uint8_t>(y * 3);
        p[2] = static_cast<std::uint8_t>(x ^ y);
      }
    const std::string path = (dir / "large.bmp").string();
    writeImageFile(path, img);
    EXPECT_TRUE(readWholeFile(path) == encodeBmp(img)) << width;
  }
}

} // namespace
} // namespace kaleidra

namespace kaleidra {
namespace {

// Decodes with libpng's simplified reader, as a plain viewer would.
std::vector<unsigned char> decodedPixels(const std::string &bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  return pixels;
}

TEST(ImageFile, TheConfigurationChunkLeavesTheImageAsItWas) {
  const std::string plain = encodePng(sample());
  const std::string text = "[Name]\r\nname=Hopalong\r\nprocedureIndex=2\r\n";
  const std::string carrying = encodePng(sample(), text);
  ASSERT_FALSE(decodedPixels(plain).empty());
  EXPECT_EQ(decodedPixels(carrying), decodedPixels(plain));
  // One international text chunk under the keyword, ahead of the pixel data, so a reader
  // finds it without decoding the picture.
  const std::size_t chunk = carrying.find(std::string("iTXt") + configurationChunkKeyword);
  ASSERT_NE(chunk, std::string::npos);
  EXPECT_LT(chunk, carrying.find("IDAT"));
  EXPECT_EQ(carrying.find("iTXt", chunk + 4), std::string::npos);
  // The rest of the file is the plain one's: the signature and header before, the pixel
  // data and the end after.
  const std::size_t length = 4 + 4 + 4 +
                             (static_cast<unsigned char>(carrying[chunk - 2]) << 8 |
                              static_cast<unsigned char>(carrying[chunk - 1]));
  EXPECT_EQ(carrying.substr(0, chunk - 4) + carrying.substr(chunk - 4 + length), plain);
}

} // namespace
} // namespace kaleidra

namespace kaleidra {
namespace {

// Long runs of a background that is no grey, sparse dots, and every ninth row noise, so
// that deflate's matches reach back across the boundaries of the pixel data's segments.
RgbImage runsAndNoise(int width, int height) {
  RgbImage img(width, height);
  img.fill(0x102030);
  std::uint32_t state = 2463534242u;
  for (int y = 0; y < height; ++y)
    for (int x = y % 9 == 0 ? 0 : (y * 13) % 40; x < width; x += y % 9 == 0 ? 1 : 40) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      std::uint8_t *p = img.row(y) + 3 * x;
      p[0] = static_cast<std::uint8_t>(state);
      p[1] = static_cast<std::uint8_t>(state >> 8);
      p[2] = static_cast<std::uint8_t>(y);
    }
  return img;
}

std::vector<unsigned char> pixelsOf(const RgbImage &img) {
  std::vector<unsigned char> out;
  for (int y = 0; y < img.height(); ++y)
    out.insert(out.end(), img.row(y), img.row(y) + 3 * img.width());
  return out;
}

TEST(ImageFile, PngPixelsComeBackExactlyAndTheBytesDoNotDependOnTheThreads) {
  // The pixel data (a type byte and the row) is deflated in segments: the larger pictures
  // span three, cut inside rows (701 wide, 2104 bytes a row), or two, at 1024 bytes a row
  // cut exactly at their ends.
  const int segmentRows = static_cast<int>(segmentedDeflate::segmentBytes / 1024);
  const std::pair<int, int> sizes[] = {
      {1, 1}, {3, 2}, {701, 5 * segmentRows / 2 * 1024 / 2104}, {341, 2 * segmentRows}};
  for (const auto &[width, height] : sizes) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const RgbImage img = runsAndNoise(width, height);
    const std::string serial = encodePng(img, "[Name]\r\n", nullptr, 1);
    EXPECT_EQ(decodedPixels(serial), pixelsOf(img));
    for (unsigned threads : {2u, 5u})
      EXPECT_TRUE(encodePng(img, "[Name]\r\n", nullptr, threads) == serial) << threads;
  }
}

TEST(ImageFile, AStreamedPngIsTheEncodedOne) {
  const TemporaryFolder folder;
  const std::filesystem::path dir = folder.path();
  const RgbImage img = runsAndNoise(701, 1201); // two segments
  const std::string path = (dir / "streamed.png").string();
  for (unsigned threads : {1u, 3u}) {
    imageFileSink sink(path, {}, threads);
    sink.setConfigurationText("[Name]\r\n");
    sink.start(img.width(), img.height());
    // Bands of uneven heights, as the paint's are not tied to the segments.
    for (int top = 0, band = 1; top < img.height(); top += band, band = band * 3 % 97 + 1)
      sink.takeRows(top, std::min(band, img.height() - top), img.row(top), img.stride());
    sink.commit();
    EXPECT_TRUE(readWholeFile(path) == encodePng(img, "[Name]\r\n", nullptr, 1)) << threads;
  }
}

TEST(ImageFile, AStreamedPngThatCannotBeFinishedLeavesTheDestinationAsItWas) {
  const TemporaryFolder folder;
  const std::filesystem::path dir = folder.path();
  const std::string path = (dir / "kept.png").string();
  writeFileSafely(path, "before");
  // Deflated to about 1.5 MB: past the megabyte that goes to the file at once.
  const RgbImage img = runsAndNoise(3000, 2000);
  const auto stream = [&](imageFileSink &sink, int rows) {
    sink.start(img.width(), img.height());
    for (int top = 0; top < rows; top += 100) sink.takeRows(top, 100, img.row(top), img.stride());
  };
  // Given up half way, as an abort leaves, with segments still being deflated.
  {
    imageFileSink sink(path, {}, 4);
    stream(sink, img.height() / 2);
  }
  EXPECT_EQ(readWholeFile(path), "before");
  // A write that fails half way (the file may not grow past 64 KiB): the rows after it
  // are dropped without a word, and commit() raises the error.
  const auto commitRaises = [&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64 << 10, 64 << 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    imageFileSink sink(path, {}, 4);
    stream(sink, img.height());
    try {
      sink.commit();
    } catch (const FileError &) {
      return true;
    }
    return false;
  };
  EXPECT_EXIT(std::_Exit(commitRaises() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(readWholeFile(path), "before");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
      << "no temporary file is left";
}

} // namespace
} // namespace kaleidra
