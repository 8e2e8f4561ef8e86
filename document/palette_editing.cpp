// The palette editor's rules: the grid, the working palette and the commands.
#include "document/palette_editing.h"

#include <cmath>
#include <utility>

#include "files/ini_file.h"
#include "files/map_file.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"

namespace kaleidra {

namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail. Letter case counts.
bool endsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The colour goes through the shared converter, which raises for six characters that are not
// hexadecimal. The position text is copied unchecked; sorting is what needs it to be a number.
paletteEntry gridEntry(int number, const paletteGridRow &row) {
  paletteEntry e;
  e.number = number;
  e.colorText = row.colorText;
  e.positionText = row.positionText;
  const colorEntry c = colorFromRgb(hexToColor(row.colorText)); // black unless six digits
  e.red = c.red;
  e.green = c.green;
  e.blue = c.blue;
  return e;
}

} // namespace

// Without a slash find_last_of gives npos, and npos + 1 is 0, so the whole path is taken. Just the
// last extension goes: "maps/fire.v2.map" gives "fire.v2". A dot in first place is kept, so ".map"
// does not become an empty name, which would read as unsaved.
std::string paletteNameOf(const std::string &path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

void PaletteEditing::show(const appliedPalette &applied) {
  editRows = applied.paletteRows;
  editBackground = applied.paletteBackground;
  fillGrid();
  expand(false);
  paletteName = "current palette";
}

// The rows are built and sorted in a local array and moved into editRows last, so an exception on
// the way leaves editRows as it was.
void PaletteEditing::readGrid(bool sorted) {
  TGridArray rows;
  for (std::size_t r = 0; r < grid.size(); ++r)
    rows.push_back(gridEntry(static_cast<int>(r + 1), grid[r]));
  if (sorted) sortPaletteRows(rows);
  editRows = std::move(rows);
}

void PaletteEditing::fillGrid() {
  grid.clear();
  for (const paletteEntry &row : editRows) grid.push_back({row.colorText, row.positionText});
}

void PaletteEditing::expand(bool single) {
  editColorTable = expandPalette(editRows, single);
  // Single-colours mode also counts when it was not asked for but the second row's position text
  // is the marker. The size test guards that row's access.
  expandedAsSingleColors =
      single || (editRows.size() > 1 && editRows[1].positionText == singleColorsMarker);
}

// All steps run on a copy that replaces the editor only at the end, so an exception in any of them
// changes nothing. The grid is refilled because reading sorted the rows, and the cleared name
// makes unsaved() true.
void PaletteEditing::generate() {
  PaletteEditing next = *this;
  next.readGrid(true);
  next.fillGrid();
  next.expand(false);
  next.paletteName.clear();
  *this = std::move(next);
}

void PaletteEditing::numberPositions(bool single) {
  PaletteEditing next = *this;
  // Read unsorted: the numbering follows the grid's present order, and the old positions, even
  // texts that are no numbers, are overwritten below.
  next.readGrid(false);
  for (std::size_t i = 0; i < next.editRows.size(); ++i) {
    const long double place = static_cast<long double>(i);
    // Single colours get i/256 rounded to four decimals: for i = 3, 117.1875 rounds to 117, giving
    // 0.0117. Otherwise the position is the plain index 0, 1, 2 and so on.
    next.editRows[i].positionText =
        single ? formatGeneral(std::nearbyintl(place / 256 * 10000) / 10000) : std::to_string(i);
  }
  next.fillGrid();
  next.expand(single);
  next.paletteName.clear();
  *this = std::move(next);
}

void PaletteEditing::restoreDefault() {
  const paletteRows parsed = parsePaletteText(defaultPaletteText);
  editRows = parsed.rows;
  editBackground = parsed.background;
  fillGrid();
  expand(false);
  paletteName.clear();
}

void PaletteEditing::sortGrid() {
  // Sorting passes through editRows on its way to the grid, so the working rows are set aside here
  // and put back afterwards.
  TGridArray keep = editRows;
  readGrid(true); // raises before anything changes
  fillGrid();
  editRows = std::move(keep); // the working palette follows only at the next command
}

void PaletteEditing::insertRowBelow(int row) {
  if (row < 1 || row > static_cast<int>(grid.size())) return;
  const paletteGridRow copy = grid[static_cast<std::size_t>(row - 1)];
  // Row numbers start at 1, so begin() + row is the place just after the row: a copy of row 2
  // becomes row 3, and a copy of the last row is appended.
  grid.insert(grid.begin() + row, copy);
}

void PaletteEditing::deleteRow(int row) {
  if (!canDeleteRows() || row < 1 || row > static_cast<int>(grid.size())) return;
  grid.erase(grid.begin() + (row - 1));
}

void PaletteEditing::setColorText(int row, const std::string &text) {
  if (row >= 1 && row <= static_cast<int>(grid.size()))
    grid[static_cast<std::size_t>(row - 1)].colorText = text;
}

void PaletteEditing::setPositionText(int row, const std::string &text) {
  if (row >= 1 && row <= static_cast<int>(grid.size()))
    grid[static_cast<std::size_t>(row - 1)].positionText = text;
}

bool PaletteEditing::acceptsKey(int column, char key, const std::string &cellText,
                                bool partSelected) {
  const bool digit = key >= '0' && key <= '9';
  switch (column) {
  case 2: {
    if (key == '\b') return true;
    const bool hex = digit || (key >= 'A' && key <= 'F') || (key >= 'a' && key <= 'f');
    // A full cell of six characters still takes a digit when part of it is selected, since typing
    // replaces the selection.
    return hex && (cellText.size() < 6 || partSelected);
  }
  case 3: return key == '\b' || key == '.' || digit;
  default: return false;
  }
}

void PaletteEditing::load(const std::string &path) {
  paletteRows loaded;
  if (endsWith(path, ".map")) {
    loaded = readMapFile(path, editBackground);
  } else if (endsWith(path, ".cfg")) {
    const IniFile file = IniFile::load(path);
    // A configuration without a palette key loads the default palette instead of failing.
    loaded = parsePaletteText(file.read("Display", "palette").value_or(defaultPaletteText));
  } else {
    throw FileError("Not a palette file: " + path + " (a .map or .cfg file is needed).");
  }
  // The file is already read at this point; the copy covers the expansion, which can still raise.
  // The name set last is not empty, so a loaded palette counts as saved.
  PaletteEditing next = *this;
  next.editRows = std::move(loaded.rows);
  next.editBackground = loaded.background;
  next.fillGrid();
  next.expand(false);
  next.paletteName = paletteNameOf(path);
  *this = std::move(next);
}

void PaletteEditing::save(const std::string &path) {
  // The working rows are written, not the grid, so cell edits reach the file only after a command
  // has read them. The name changes after the write, so a write that raises leaves the palette
  // marked as it was.
  writeMapFile(path, {editRows, editBackground});
  paletteName = paletteNameOf(path);
}

appliedPalette PaletteEditing::applied() const {
  appliedPalette palette;
  palette.paletteRows = editRows;
  palette.colorTable = editColorTable;
  palette.colorCount = static_cast<std::int32_t>(editColorTable.size());
  palette.paletteBackground = editBackground;
  palette.paletteText = formatPaletteText(editRows, editBackground);
  return palette;
}

std::string PaletteEditing::colorCountCaption() const {
  const std::size_t n = editColorTable.size();
  return std::to_string(n) + (n > 1 ? " colors" : " color");
}

} // namespace kaleidra
