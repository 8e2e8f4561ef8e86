// One run of kaleidra-render: the program's initial state, loading the input, the draw,
// and the --info report.
#pragma once

#include <cstdio>
#include <string>

#include "cli/progress_bar.h"
#include "document/headless_load.h"

namespace kaleidra::cli {

// The state the program starts in, without the window's start-up draw of Hopalong: the
// default table and palette, Hopalong selected, a 400 x 400 image, imageScale, xOffset,
// yOffset and maxValue 0.
void startProgram(headlessControls &controls);

// Loads path as File > Load Configuration does. False, with nothing changed, for a file
// that does not exist, cannot be read or is refused.
bool loadInput(const std::string &path, headlessControls &controls);

// Fills the image with the background and runs the current driver as the draw command
// does. Returns the failure's status text ("Invalid parameter.", ...), empty on success.
std::string drawPicture(const headlessControls &controls, ProgressBar &bar);

// name, width, height, imageScale, xOffset, yOffset, maxValue, hitMax, median and
// colorCount, one key=value a line; reals as the single value widened, with %.15g.
void printInfo(std::FILE *out);

} // namespace kaleidra::cli
