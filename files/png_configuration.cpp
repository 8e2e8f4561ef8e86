// Reads the chunks ahead of a PNG's pixel data through libpng, without decoding the
// picture (a poster's pixels would take long and much memory for a few hundred bytes).
#include "files/png_configuration.h"

#include <png.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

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

std::uint32_t bigEndian32(const unsigned char *b) {
  return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
}

// Walks the chunk headers from the signature to the pixel data: every chunk must lie
// within the file, and a text chunk within the configuration text's limit, so that libpng
// never allocates for a length the file does not back up.
bool chunksFitTheFile(std::FILE *file) {
  struct stat st;
  if (::fstat(::fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
  std::uint64_t at = signatureSize;
  for (;;) {
    unsigned char header[8];
    if (at + sizeof header > size || std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 ||
        std::fread(header, 1, sizeof header, file) != sizeof header)
      return false;
    const std::uint64_t length = bigEndian32(header);
    const std::string_view type(reinterpret_cast<const char *>(header + 4), 4);
    // libpng reads no further than the header of the pixel data: a picture cut short
    // there still gives its configuration.
    if (type == "IDAT" || type == "IEND") break;
    if (length > 0x7fffffffu || at + 12 + length > size) return false;
    if ((type == "tEXt" || type == "zTXt" || type == "iTXt") && length > pngConfigurationTextLimit)
      return false;
    at += 12 + length;
  }
  return std::fseek(file, 0, SEEK_SET) == 0;
}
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
  // Decompressed text is held to the same limit as stored text.
  png_set_chunk_malloc_max(png, pngConfigurationTextLimit + 1);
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
  if (!chunksFitTheFile(f.file) || !readTextChunk(f.file, text)) return std::nullopt;
  return text;
}

} // namespace kaleidra
