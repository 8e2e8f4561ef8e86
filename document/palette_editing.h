// The palette editor's model, without a window: the grid's rows as typed, the
// working palette (editRows, editColorTable, editBackground), the palette's name, and the
// editor's commands. The window shows the grid and strips and asks its questions; every
// rule is here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "palette/palette_model.h"

namespace kaleidra {

// One grid row as typed: the colour (six hexadecimal digits) and the position text.
struct paletteGridRow {
  std::string colorText, positionText;
  bool operator==(const paletteGridRow &) const = default;
};

class PaletteEditing {
public:
  static constexpr int maxVisibleRows = 13; // grid rows shown, the header included

  std::vector<paletteGridRow> grid; // grid rows 1 ... n
  TGridArray editRows;
  TColorArray editColorTable;
  colorEntry editBackground;
  bool expandedAsSingleColors = false; // the last expansion ran in single-colours mode
  // The name readout: "current palette", a file's name, or "" for a changed, unsaved palette.
  std::string paletteName;

  // FormShow: the working palette := the applied one, the grid filled, the table expanded.
  void show(const appliedPalette &applied);

  // readGrid: editRows from the grid (a colour text not of six characters is black);
  // sorted when asked. Raises for a position that is no number (when sorting) or a colour
  // of six characters that are not hexadecimal; editRows then stays as it was.
  void readGrid(bool sorted);
  // fillGrid: the grid from editRows.
  void fillGrid();
  // expandPalette on the working palette; raises (the table unchanged) as it does.
  void expand(bool singleColors);

  // The commands; each one either completes or, raising, leaves grid, rows and table.
  void generate();
  void autoNumber() { numberPositions(false); }
  void singleColors() { numberPositions(true); }
  void numberPositions(bool single);
  void restoreDefault();
  // The "position" header: the grid sorted by position; nothing expanded, the name kept.
  void sortGrid();

  // Row numbers are the grid's, 1 ... grid.size().
  void insertRowBelow(int row); // a copy of the row below it
  bool canDeleteRows() const { return grid.size() >= 2; }
  void deleteRow(int row); // ignored while one row is left
  void setColorText(int row, const std::string &text);
  void setPositionText(int row, const std::string &text);
  // The grid cell (1 ... 3) accepts the typed character, given its text and whether part
  // of it is selected in the cell editor (StringGrid1KeyPress).
  static bool acceptsKey(int column, char key, const std::string &cellText, bool partSelected);

  // load: ".map" or ".cfg" (letter case counts); any other extension is refused with a
  // file error, and so is a file without rows (the working palette stays).
  void load(const std::string &path);
  // save: writeMapFile of the working palette; the name follows the file.
  void save(const std::string &path);
  // apply: the working palette as the program's applied palette.
  appliedPalette applied() const;

  // The colour count readout: "1 color", "1536 colors".
  std::string colorCountCaption() const;
  // The close prompt is due: the palette changed and was not saved.
  bool unsaved() const { return paletteName.empty(); }
};

// The file's name without folder and extension.
std::string paletteNameOf(const std::string &path);

} // namespace kaleidra
