// The palette text form: parsing, formatting, sorting rows by position.
#include <algorithm>
#include <utility>

#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "palette/palette_model.h"
#include "palette/palette_rows.h"

namespace kaleidra {

namespace {

// The cast matters where char is signed: without it, bytes above 127 would be negative and count
// as blanks, so trimming would eat into UTF-8 text.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Gives 0 to 15 for a digit in either case and -1 for anything else, which makePaletteRow tests
// for.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

} // namespace

colorEntry colorFromComponents(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return {red, green, blue,
          static_cast<std::uint32_t>(red) + 256u * green +
              65536u * static_cast<std::uint32_t>(blue)};
}

// Bits above the low 24 are dropped, and rgb is packed again from the three components, so the two
// forms agree.
colorEntry colorFromRgb(std::uint32_t rgb) {
  return colorFromComponents(static_cast<std::uint8_t>(rgb & 0xFF),
                             static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                             static_cast<std::uint8_t>((rgb >> 16) & 0xFF));
}

std::string trimBlanks(const std::string &text) {
  // The end never moves below b, so a text of blanks alone gives an empty string.
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

paletteEntry makePaletteRow(std::int32_t number, const std::string &colorText,
                            const std::string &positionText) {
  paletteEntry row;
  row.number = number;
  row.colorText = colorText;
  row.positionText = positionText;
  std::uint8_t pairs[3];
  for (int i = 0; i < 3; ++i) {
    // The length test comes before the character is read, so a short text gives -1 and is refused
    // below. "FF8000" gives 255, 128, 0; characters after the sixth are not checked but stay in
    // colorText.
    int hi = 2 * i < static_cast<int>(colorText.size()) ? hexDigit(colorText[2 * i]) : -1;
    int lo = 2 * i + 1 < static_cast<int>(colorText.size()) ? hexDigit(colorText[2 * i + 1]) : -1;
    if (hi < 0 || lo < 0)
      throw ConversionError("'" + colorText + "' is not a colour of six hexadecimal digits");
    pairs[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  row.red = pairs[0];
  row.green = pairs[1];
  row.blue = pairs[2];
  return row;
}

colorEntry backgroundFromText(const std::string &text) { return colorFromRgb(hexToColor(text)); }

paletteRows parsePaletteText(const std::string &text) {
  TGridArray rows;
  std::size_t start = 0;
  // Each bar closes one row, and start ends just past the last bar. In "FF0000, 0|000000" the bar
  // is at 9, so start becomes 10 and "000000" is left as the background.
  for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1) {
    std::string segment = text.substr(start, bar - start);
    // Only the first comma splits the segment; a later one stays in the position text.
    std::size_t comma = segment.find(',');
    std::int32_t number = static_cast<std::int32_t>(rows.size()) + 1;
    if (comma == std::string::npos)
      throw ConversionError("palette row " + std::to_string(number) + " ('" + segment +
                            "') has no position");
    rows.push_back(makePaletteRow(number, trimBlanks(segment.substr(0, comma)),
                                  trimBlanks(segment.substr(comma + 1))));
  }
  if (rows.empty()) throw ConversionError("the palette text '" + text + "' holds no colour rows");
  // Unlike the row texts, this remainder is not trimmed, so blanks around it count as part of it.
  colorEntry background = backgroundFromText(text.substr(start));
  sortPaletteRows(rows);
  return {std::move(rows), background};
}

std::string formatPaletteText(const TGridArray &rows, const colorEntry &background) {
  std::string text;
  // The kept texts are written, not the component bytes, so the spelling survives a round trip;
  // parsing trims the blank after the comma.
  for (const paletteEntry &row : rows) text += row.colorText + ", " + row.positionText + "|";
  return text + colorToHex(background.rgb);
}

void sortPaletteRows(TGridArray &rows) {
  // A single row is never compared, so its position is not converted here.
  if (rows.size() < 2) return;
  std::vector<std::pair<long double, paletteEntry>> keyed;
  keyed.reserve(rows.size());
  // Rows are copied, not moved, because a later position may still throw, and the caller's rows
  // must then be intact.
  for (paletteEntry &row : rows) keyed.emplace_back(textToNumber(row.positionText), row);
  // Positions such as "1" and "1.0" have equal keys and keep their order.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].second);
}

} // namespace kaleidra
