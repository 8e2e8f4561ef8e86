// Reads the chunks ahead of a PNG's pixel data through libpng, without decoding the
// picture (a poster's pixels would take long and much memory for a few hundred bytes).
#include "files/png_configuration.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "files/image_file.h"

namespace kaleidra {

namespace {

constexpr std::size_t signatureSize = 8;

struct FileCloser {
  std::FILE *file;
  ~FileCloser() {
    if (file) std::fclose(file);
  }
};

void pngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarn(png_structp, png_const_charp) {}

// Only plain data lives in this frame, because an error returns here through longjmp; the
// chunk's text is copied into `out` once libpng has nothing left to do.
bool readTextChunk(std::FILE *file, std::string &out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarn);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  const char *found = nullptr;
  std::size_t length = 0;
  for (int i = 0; i < count && !found; ++i)
    if (std::strcmp(texts[i].key, configurationChunkKeyword) == 0) {
      found = texts[i].text;
      // Uncompressed and compressed Latin-1 chunks give text_length, international ones
      // itxt_length.
      length = texts[i].compression > PNG_TEXT_COMPRESSION_zTXt ? texts[i].itxt_length
                                                                : texts[i].text_length;
    }
  bool ok = found != nullptr;
  if (ok) out.assign(found, length);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

} // namespace

bool isPngFile(const std::string &path) {
  FileCloser f{std::fopen(path.c_str(), "rb")};
  if (!f.file) return false;
  png_byte signature[signatureSize];
  return std::fread(signature, 1, signatureSize, f.file) == signatureSize &&
         png_sig_cmp(signature, 0, signatureSize) == 0;
}

std::optional<std::string> readPngConfiguration(const std::string &path) {
  FileCloser f{std::fopen(path.c_str(), "rb")};
  if (!f.file) return std::nullopt;
  std::string text;
  if (!readTextChunk(f.file, text)) return std::nullopt;
  return text;
}

} // namespace kaleidra
