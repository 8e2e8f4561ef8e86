// The ".map" palette file: one "colour, position" line per row and a background line.
#include "files/map_file.h"

#include <utility>

#include "files/safe_file.h"
#include "files/text_decoding.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "palette/palette_rows.h"

namespace kaleidra {

paletteRows readMapFile(const std::string &path, const colorEntry &backgroundIfNone) {
  std::string bytes = decodeText(readWholeFile(path)).text;
  TGridArray rows;
  colorEntry background = backgroundIfNone;
  // Lines end with CR LF, LF or CR; a break at the very end starts no further line.
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;

    std::size_t comma = line.find(',');
    // A palette travels as palette text, where '|' ends a row: a row holding one could not
    // be saved and read back as it was.
    if (comma != std::string::npos && line.find('|') != std::string::npos)
      throw ConversionError("'" + line + "' is not a palette row");
    if (comma == std::string::npos) {
      background = backgroundFromText(line);
    } else {
      rows.push_back(makePaletteRow(static_cast<std::int32_t>(rows.size()) + 1,
                                    trimBlanks(line.substr(0, comma)),
                                    trimBlanks(line.substr(comma + 1))));
    }
  }
  if (rows.empty()) throw ConversionError("'" + path + "' holds no palette rows");
  sortPaletteRows(rows);
  return {std::move(rows), background};
}

void writeMapFile(const std::string &path, const paletteRows &palette) {
  std::string text;
  for (const paletteEntry &row : palette.rows)
    text += row.colorText + ", " + row.positionText + "\r\n";
  text += colorToHex(palette.background.rgb);
  writeFileSafely(path, text);
}

} // namespace kaleidra
