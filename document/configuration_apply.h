// Loading a configuration into the program's state and taking the state for saving: the
// part that needs no window. The window runs these between the steps that set its
// controls; kaleidra-render runs them through loadConfigurationHeadless.
//
// Order of a load: readConfigurationFile (refuses unusable files), applyConfiguredPalette
// (the only step that can still fail, run first so that a refused file changes nothing),
// applyRowValues, the colour and auto controls, applyImageWidth, applyViewGeometry, then
// the equation is selected.
#pragma once

#include "files/config_model.h"

namespace kaleidra {

// paletteText := the file's palette, then applyPaletteText. A palette that does not decode
// (or has no rows) raises, and the applied palette and paletteText stay as they were.
void applyConfiguredPalette(const configuration &record);

// Row procedureIndex of the table: its x ... g, points and scrollPosition (as a single).
// The other rows are untouched.
void applyRowValues(const configuration &record);

// TrackBar2's position for the start position figure (0 ... 6): Round(figure / 6 x 600),
// kept within 0 ... 600 as the track bar keeps its positions.
int startPositionFromFigure(double figure);

// Label1's caption for a TrackBar2 position: the figure 0 ... 6 to one optional decimal.
std::string startPositionCaption(int position);

// imageWidth := the file's width, imageHeight := the same (the image is square).
void applyImageWidth(const configuration &record);

// imageScale, xOffset and yOffset take the file's values when all three are above -32768;
// otherwise all three keep theirs. True when they were taken.
bool applyViewGeometry(const configuration &record);

// The keys of the program's own state for saving: name, procedureName and procedureIndex of
// the current row, the palette text, the image width, scale and offsets. The window adds
// the values of its controls.
void captureProgramState(configuration &record);

} // namespace kaleidra
