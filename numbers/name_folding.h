// Names as people type them: accents, letter case, blanks and dashes set aside, so that
// "Henon", "HÉNON" and "hénon" name one procedure and a file name stays ASCII.
#pragma once

#include <string>
#include <string_view>

namespace kaleidra {

// UTF-8 text with the Latin letters of U+00C0 ... U+017F written without their marks
// ("é" as "e", "ß" as "ss", "Æ" as "AE") and every dash (U+2010 ... U+2015, U+2212) as
// "-"; any other character beyond ASCII (and a byte that is no UTF-8) is left out.
std::string asciiFolded(std::string_view utf8);

// The key two names are compared by: asciiFolded, lower case, letters and digits only
// ("Gumowski–Mira", "gumowski-mira" and "GUMOWSKI MIRA" all give "gumowskimira").
std::string nameKey(std::string_view utf8);

} // namespace kaleidra
