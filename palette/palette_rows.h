// Helpers shared by the palette text and ".map" readers (not part of the model's interface).
#pragma once

#include <string>

#include "palette/palette_model.h"

namespace kaleidra {

// The text without leading and trailing blanks (any character up to ' ').
std::string trimBlanks(const std::string &text);

// A row from its texts; red, green and blue are the first three hexadecimal pairs of the
// colour text. Fewer than six characters, or a non-hexadecimal one among the first six,
// raise a conversion error.
paletteEntry makePaletteRow(std::int32_t number, const std::string &colorText,
                            const std::string &positionText);

// The background from a whole text: black unless exactly six characters.
colorEntry backgroundFromText(const std::string &text);

} // namespace kaleidra
