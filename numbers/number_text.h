// Numbers and their text forms, as every control, table and file of the program
// uses them, plus a few numeric helpers shared by the formulas.
#pragma once

#include <cstdint>
#include <string>

namespace kaleidra {

// x rounded half to even at n decimals, written with pattern "0." + n × fill.
std::string roundTo(std::uint8_t n, char fill, long double x);

// atan2 in (-pi, pi], with x = 0 giving +pi/2 for y > 0 and -pi/2 otherwise.
long double safeArcTan2(long double y, long double x);

// Steps a number text by one unit of its last written decimal, keeping the number of
// decimals and the exponent as written; beeps and returns "" when the text is no number.
std::string incrementLastDigit(const std::string &text, std::int8_t direction);

// Splits "1.25e-3" into "1.25" and "e-3"; the exponent is empty when there is none.
void splitExponent(const std::string &text, std::string &mantissa, std::string &exponent);

// x - y * trunc(x / y): the remainder with the sign of x.
long double floatMod(long double x, long double y);

std::string boolToText(bool b);
// True exactly for "True" in any letter case.
bool textToBool(const std::string &text);

// Colours are red + 256 * green + 65536 * blue. "RRGGBB" reads as that value; any other
// length gives 0; six characters that are not hexadecimal raise a conversion error.
std::uint32_t hexToColor(const std::string &text);
std::string colorToHex(std::uint32_t color);

// Formats with a pattern of '0', '#', '.' and ',' (see NewMath.cpp); values of 1e18 or
// more in magnitude and non-finite values are written in general form instead.
std::string formatNumber(const std::string &pattern, long double value);

// General form: fixed notation when it fits in `digits` significant digits and the value
// is at least 0.00001, otherwise a mantissa, "E" and the exponent; no trailing zeros.
std::string formatGeneral(long double value, int digits = 15);

// Correctly rounded conversion of [blanks] [sign] digits [. digits] [(E|e) [sign] digits]
// [blanks]; anything else, or a value beyond the extended range, is a conversion error.
long double textToNumber(const std::string &text);

// [sign] decimal digits, or '$' and hexadecimal digits, within 32 bits; otherwise a
// conversion error.
std::int32_t textToInteger(const std::string &text);

// The standard system beep; the window connects it, the core default is silent.
using BeepHook = void (*)();
void setBeepHook(BeepHook hook);
void beep();

} // namespace kaleidra
