// Text saved with a byte-order mark, as editors do: decoded to UTF-8, written back as it came,
// and configuration, settings and palette files reading the same in every encoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "files/configuration_file.h"
#include "files/ini_file.h"
#include "files/map_file.h"
#include "files/safe_file.h"
#include "files/text_decoding.h"
#include "palette/palette_model.h"
#include "temporary_folder.h"

using namespace kaleidra;
namespace fs = std::filesystem;

namespace {

// UTF-16 of ASCII text in either byte order, mark included, built independently of the
// decoder.
std::string asciiToUtf16(const std::string &text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : text) {
    // Appended as a single character, since a zero byte in a string literal would end the text.
    // Big-endian "a" becomes 00 61, little-endian 61 00.
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

class TextFiles : public ::testing::Test {
protected:
  // Returns the full path so that a call can be nested in a reader. A name used again replaces the
  // earlier file.
  std::string write(const std::string &name, const std::string &bytes) const {
    writeFileSafely((dir / name).string(), bytes);
    return (dir / name).string();
  }
  TemporaryFolder folder;
  fs::path dir = folder.path();
};

} // namespace

TEST(TextDecoding, EveryEncodingDecodesToTheSameUtf8AndEncodesBack) {
  // "a é € 𝄞" with line breaks: one, two, three and four UTF-8 bytes per character.
  const std::string utf8 = "a\r\n\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E\n";
  // The explicit length of 22 is needed because of the zero bytes: two for the mark and twenty for
  // ten units, as the last character before the line break takes a surrogate pair, D834 DD1E.
  struct {
    textEncoding encoding;
    std::string bytes;
  } cases[] = {
      {textEncoding::plain, utf8},
      {textEncoding::utf8WithMark, "\xEF\xBB\xBF" + utf8},
      {textEncoding::utf16LittleEndian,
       std::string("\xFF\xFE"
                   "a\0\r\0\n\0\xE9\0 \0\xAC\x20 \0\x34\xD8\x1E\xDD\n\0",
                   22)},
      {textEncoding::utf16BigEndian,
       std::string("\xFE\xFF"
                   "\0a\0\r\0\n\0\xE9\0 \x20\xAC\0 \xD8\x34\xDD\x1E\0\n",
                   22)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.encoding));
    decodedText d = decodeText(c.bytes);
    EXPECT_EQ(d.encoding, c.encoding);
    // The mark is not part of the decoded text; only the encoding remembers it, and encodeText
    // puts it back.
    EXPECT_EQ(d.text, utf8);
    EXPECT_EQ(encodeText(d.text, d.encoding), c.bytes);
  }
}

TEST(TextDecoding, UndecodableUnitsBecomeReplacementCharacters) {
  const std::string replacement = "\xEF\xBF\xBD";
  // A bad unit costs only itself: after the lone D800 the "b" still decodes. In the five-byte case
  // the mark and "a" use four bytes, and the single byte left over becomes one replacement. A mark
  // with nothing after it gives an empty text.
  struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {std::string("\xFF\xFE"
                   "a\0\x00\xD8"
                   "b\0",
                   8),
       "a" + replacement + "b"}, // lone high
      {std::string("\xFF\xFE"
                   "\x00\xDC",
                   4),
       replacement}, // lone low
      {std::string("\xFF\xFE"
                   "a\0b",
                   5),
       "a" + replacement}, // odd byte
      {std::string("\xFE\xFF", 2), ""},
  };
  for (const auto &c : cases) EXPECT_EQ(decodeText(c.bytes).text, c.text);
  // Malformed UTF-8 written as UTF-16 becomes U+FFFD too.
  EXPECT_EQ(encodeText("\xC3(", textEncoding::utf16LittleEndian),
            std::string("\xFF\xFE\xFD\xFF(\0", 6));
}

TEST_F(TextFiles, ConfigurationsReadTheSameRecordInEveryEncoding) {
  const fs::path examples = fs::path(KALEIDRA_EXAMPLES_DIR);
  // Counts the files compared, so that an empty or wrong examples folder cannot pass by running no
  // checks.
  int compared = 0;
  for (const auto &entry : fs::directory_iterator(examples)) {
    if (entry.path().extension() != ".cfg") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::string utf8 = readWholeFile(entry.path().string());
    // Reads a configuration and writes it out again, so two records can be compared as text
    // instead of field by field.
    auto written = [&](const std::string &source) {
      configuration r = readConfigurationFile(source);
      std::string out = (dir / "written.cfg").string();
      // Removes the output of the call before, so the text returned comes from this write alone.
      fs::remove(out);
      writeConfigurationFile(out, r, {true, true});
      return readWholeFile(out);
    };
    std::string expected = written(entry.path().string());
    // Guards the comparisons below, which would also hold if every result were equally empty.
    EXPECT_NE(expected.find("procedureIndex="), std::string::npos);
    // Some examples name their procedure in letters beyond ASCII ("Hénon").
    EXPECT_EQ(written(write("le.cfg", encodeText(utf8, textEncoding::utf16LittleEndian))),
              expected);
    EXPECT_EQ(written(write("be.cfg", encodeText(utf8, textEncoding::utf16BigEndian))), expected);
    EXPECT_EQ(written(write("mark.cfg", "\xEF\xBB\xBF" + utf8)), expected);
    ++compared;
  }
  EXPECT_GT(compared, 10);
}

TEST_F(TextFiles, RewritingKeepsTheEncoding) {
  std::string p = write("settings.ini", asciiToUtf16("[Form]\r\nleft=5\r\n", true));
  IniFile ini = IniFile::load(p);
  EXPECT_EQ(ini.read("Form", "left"), "5");
  ini.write("Form", "top", "7");
  ini.save(p);
  // Mark, byte order and CRLF line ends all survive, and the new key follows the existing one in
  // its section.
  EXPECT_EQ(readWholeFile(p), asciiToUtf16("[Form]\r\nleft=5\r\ntop=7\r\n", true));
}

TEST_F(TextFiles, PaletteFilesReadTheSameRowsInEveryEncoding) {
  const std::string text = "FF0000, 0\r\n00FF00, 1.5\r\n102030";
  // The same three lines plain, with a UTF-8 mark, and as UTF-16 in little-endian and big-endian
  // order. The last line has no position and is read as the background.
  for (const std::string &bytes :
       {text, "\xEF\xBB\xBF" + text, asciiToUtf16(text, false), asciiToUtf16(text, true)}) {
    paletteRows p = readMapFile(write("a.map", bytes));
    EXPECT_EQ(formatPaletteText(p.rows, p.background), "FF0000, 0|00FF00, 1.5|102030");
  }
}
