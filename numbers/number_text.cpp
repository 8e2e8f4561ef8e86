// Number/text conversions. Printing and parsing go through the C locale explicitly,
// because the Qt program adopts the user's locale (which may use ',' as separator).
#include "numbers/number_text.h"

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <numbers>

#include "numbers/errors.h"

namespace kaleidra {

namespace {

// Converts numbers, integers, booleans and colours to and from text, with a few numeric helpers
// beside them. Formatting works on decimal digit strings: expansion18 gets the digits of the
// magnitude, roundDigits shortens them, and formatNumber or formatGeneral places sign, point and
// exponent. textToNumber checks the grammar by hand before it calls the library conversion. Both
// directions share one C locale object, created on first use and kept from then on. Malformed
// numbers raise ConversionError, which incrementLastDigit turns into a beep and an empty string.
locale_t cLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

// Null until setBeepHook is called with a function; beep() does nothing while it is null.
BeepHook beepHook = nullptr;

// Control characters count as blanks too; the unsigned cast keeps bytes from 0x80 up from
// comparing as negative and passing for blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

[[noreturn]] void notANumber(const std::string &text) {
  throw ConversionError("'" + text + "' is not a valid number");
}

// A finite non-negative value as 0.d1d2...dn x 10^exponent (d1 != 0 unless the value is 0).
struct Decimal {
  std::string digits;
  // Counts the digits before the point: 123.45 has digits 12345 and exponent 3, and 0.05 has digit
  // 5 and exponent -1.
  int exponent = 0;
};

// Rounds a digit string to n digits, half away from zero (the digits are a magnitude).
void roundDigits(Decimal &d, int n) {
  if (static_cast<int>(d.digits.size()) <= n) {
    d.digits.resize(n, '0');
    return;
  }
  bool up = d.digits[n] >= '5';
  d.digits.resize(n);
  if (!up) return;
  int i = n - 1;
  // A carry runs left through the nines. If it leaves the string, a 1 goes in front and the
  // exponent grows: 0.999 cut to two digits becomes "00", then "10" with exponent 1, which is 1.0.
  for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
  if (i >= 0) {
    ++d.digits[i];
  } else {
    d.digits.insert(d.digits.begin(), '1');
    d.digits.resize(n);
    ++d.exponent;
  }
}

// The magnitude's decimal expansion, first to 40 correctly rounded digits, then half
// away from zero to 18 significant digits.
Decimal expansion18(long double magnitude) {
  Decimal d;
  if (magnitude == 0) {
    d.digits.assign(18, '0');
    return d;
  }
  char buf[80];
  // uselocale switches the calling thread only, and the old locale is put back right after
  // printing.
  locale_t old = uselocale(cLocale());
  std::snprintf(buf, sizeof buf, "%.39Le", magnitude);
  uselocale(old);
  // buf is "d.ddd...de[+-]XX"
  std::string s(buf);
  std::size_t e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  // The printed form has one digit before the point and Decimal has none, so the exponent is one
  // higher: 1.2345e+02 becomes 0.12345 x 10^3.
  d.exponent = std::atoi(s.c_str() + e + 1) + 1;
  roundDigits(d, 18);
  return d;
}

// The magnitude's digits rounded to n significant digits as the formatting rules say; a
// value that this rounding would carry beyond the extended range is cut toward zero at its
// last digit instead, so that every formatted text reads back.
Decimal roundedWithinRange(long double magnitude, int n) {
  Decimal d = expansion18(magnitude);
  roundDigits(d, n);
  // Only a value in the topmost decade can be rounded past the range, so the trial conversion
  // below is skipped for the others.
  if (d.exponent <= std::numeric_limits<long double>::max_exponent10) return d;
  std::string text = "0." + d.digits + "e" + std::to_string(d.exponent);
  std::fexcept_t saved;
  // The trial conversion may raise the overflow flag, which a running draw would take for its own
  // fault.
  std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
  bool overflows = std::isinf(strtold_l(text.c_str(), nullptr, cLocale()));
  std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
  if (!overflows) return d;
  char buf[80];
  locale_t old = uselocale(cLocale());
  std::snprintf(buf, sizeof buf, "%.39Le", magnitude);
  uselocale(old);
  std::string s(buf);
  d.digits = (s.substr(0, 1) + s.substr(2, s.find('e') - 2)).substr(0, std::min(n, 18));
  d.digits.resize(n, '0');
  return d;
}

struct Pattern {
  int integerZeros = 0; // '0' places before the point
  std::string decimals; // the '0' / '#' places after the point
  bool grouping = false;
};

// A comma turns grouping on wherever it stands, and a '#' before the point has no effect. "0,.0#"
// gives one integer zero, grouping and the decimals "0#".
Pattern parsePattern(const std::string &pattern) {
  Pattern p;
  bool afterPoint = false;
  for (char c : pattern) {
    if (c == ',')
      p.grouping = true;
    else if (c == '.')
      afterPoint = true;
    else if (c == '0' || c == '#') {
      if (afterPoint)
        p.decimals += c;
      else if (c == '0')
        ++p.integerZeros;
    }
  }
  return p;
}

std::string group(const std::string &digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes where the number of digits left is a multiple of three: 1234567 gets them
    // before the 2 and the 5.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

long double powerOfTen(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

} // namespace

void setBeepHook(BeepHook hook) { beepHook = hook; }

void beep() {
  if (beepHook) beepHook();
}

std::string roundTo(std::uint8_t n, char fill, long double x) {
  long double scale = powerOfTen(n);
  // Rounding here, half to even in the default rounding mode, decides ties before formatNumber
  // could round them away from zero: 0.125 at two decimals becomes 12.5, then 12, and prints as
  // 0.12.
  long double v = std::nearbyint(x * scale) / scale;
  // So large a value is whole already; scaling it would give an infinity.
  if (std::isfinite(x) && !std::isfinite(v)) v = x;
  return formatNumber("0." + std::string(n, fill), v);
}

long double safeArcTan2(long double y, long double x) {
  constexpr long double halfPi = std::numbers::pi_v<long double> / 2;
  if (x == 0) return y > 0 ? halfPi : -halfPi;
  return std::atan2(y, x);
}

void splitExponent(const std::string &text, std::string &mantissa, std::string &exponent) {
  std::size_t upper = text.find('E');
  std::size_t lower = text.find('e');
  std::size_t p = std::string::npos;
  if (upper != std::string::npos && lower != std::string::npos)
    p = std::max(upper, lower);
  else
    p = upper != std::string::npos ? upper : lower;
  if (p == std::string::npos) {
    exponent.clear();
    mantissa = text;
    return;
  }
  // Six characters hold the longest exponent of the extended range, such as "e-4932".
  exponent = text.substr(p, 6);
  mantissa = text;
  mantissa.erase(mantissa.find(exponent), exponent.size());
}

std::string incrementLastDigit(const std::string &text, std::int8_t direction) {
  try {
    std::string m, e;
    splitExponent(text, m, e);
    std::size_t point = m.find('.');
    int k = point == std::string::npos ? 0 : static_cast<int>(m.size() - point - 1);
    // Only the mantissa is stepped, by one unit of its last decimal: "1.29e-3" with direction 1
    // has k = 2, gives 1.30 and returns "1.30e-3". The '0' places in the pattern keep the trailing
    // zero.
    long double v = textToNumber(m) + direction / powerOfTen(k);
    return formatNumber("0." + std::string(k, '0'), v) + e;
  } catch (...) {
    beep();
    return "";
  }
}

long double floatMod(long double x, long double y) { return x - y * std::trunc(x / y); }

std::string boolToText(bool b) { return b ? "True" : "False"; }

bool textToBool(const std::string &text) {
  static const char word[] = "true";
  if (text.size() != 4) return false;
  for (int i = 0; i < 4; ++i)
    if ((text[i] | 0x20) != word[i]) return false;
  return true;
}

std::uint32_t hexToColor(const std::string &text) {
  if (text.size() != 6) return 0;
  std::uint32_t pairs[3];
  for (int i = 0; i < 3; ++i) {
    int hi = hexValue(text[2 * i]), lo = hexValue(text[2 * i + 1]);
    if (hi < 0 || lo < 0) throw ConversionError("'" + text + "' is not a valid colour");
    pairs[i] = static_cast<std::uint32_t>(hi * 16 + lo);
  }
  // The first pair is red and lands in the lowest byte: "FF8000" gives 255 + 256 * 128 = 33023.
  return pairs[0] + 256 * pairs[1] + 65536 * pairs[2];
}

std::string colorToHex(std::uint32_t color) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02X%02X%02X", color % 256, (color / 256) % 256,
                (color / 65536) % 256);
  return buf;
}

std::string formatGeneral(long double value, int digits) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  Decimal d = roundedWithinRange(std::fabs(value), digits);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  int n = static_cast<int>(d.digits.size());
  // 0.00001 is 0.1 x 10^-4 and stays fixed, while 0.000009 has exponent -5 and prints as 9E-6.
  // With three digits, 1234567 has exponent 7 and prints as 1.23E6.
  if (d.exponent > digits || d.exponent < -4) {
    out += d.digits[0];
    if (n > 1) out += "." + d.digits.substr(1);
    out += "E" + std::to_string(d.exponent - 1);
  } else if (d.exponent <= 0) {
    out += "0." + std::string(-d.exponent, '0') + d.digits;
  } else {
    std::string whole = d.digits.substr(0, std::min(n, d.exponent));
    // Puts back the zeros stripped above that belong to the integer part: 1200 arrives as "12"
    // with exponent 4.
    whole.resize(d.exponent, '0');
    out += whole;
    if (n > d.exponent) out += "." + d.digits.substr(d.exponent);
  }
  return out;
}

std::string formatNumber(const std::string &pattern, long double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e18L) return formatGeneral(value, 15);
  Pattern p = parsePattern(pattern);
  int places = static_cast<int>(p.decimals.size());

  // value * 10^places rounded half away from zero, as a digit string.
  Decimal d = expansion18(std::fabs(value));
  std::string scaled;
  // The number of digits kept once the value is scaled. Below zero the value is less than half a
  // unit of the last place; at zero the first digit alone decides, so 0.005 at two places becomes
  // 0.01.
  int integerDigits = d.exponent + places;
  if (value == 0 || integerDigits < 0) {
    scaled = "0";
  } else if (integerDigits == 0) {
    scaled = d.digits[0] >= '5' ? "1" : "0";
  } else {
    Decimal r = d;
    roundDigits(r, std::min(integerDigits, 18));
    scaled = r.digits;
    // A carry adds a digit: 9.996 at two places rounds to "100" with the exponent up by one, is
    // extended to "1000" and prints as 10.00.
    scaled.resize(integerDigits + (r.exponent - d.exponent), '0');
  }
  std::size_t first = scaled.find_first_not_of('0');
  bool zero = first == std::string::npos;

  // Guarantees a digit before the point for the split below: 0.05 at two places is "5", padded to
  // "005".
  if (static_cast<int>(scaled.size()) < places + 1)
    scaled.insert(0, places + 1 - scaled.size(), '0');
  std::string whole = scaled.substr(0, scaled.size() - places);
  std::string fraction = scaled.substr(scaled.size() - places);

  // Trailing optional places vanish when their digit is 0.
  while (!fraction.empty() && p.decimals[fraction.size() - 1] == '#' && fraction.back() == '0')
    fraction.pop_back();

  // The pattern alone decides the leading zeros, so without a '0' before the point 0.05 prints as
  // ".05".
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (static_cast<int>(whole.size()) < p.integerZeros)
    whole.insert(0, p.integerZeros - whole.size(), '0');
  if (p.grouping) whole = group(whole);

  // A negative value that rounds to zero gets no minus sign.
  std::string out = (value < 0 && !zero) ? "-" : "";
  out += whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

long double textToNumber(const std::string &text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::size_t i = b;
  if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
  int mantissaDigits = 0;
  while (i < e && isDigit(text[i])) ++i, ++mantissaDigits;
  if (i < e && text[i] == '.') {
    ++i;
    while (i < e && isDigit(text[i])) ++i, ++mantissaDigits;
  }
  // Digits on either side of the point suffice, so "5." and ".5" pass but "." does not. Checking
  // first also keeps out forms strtold would accept, such as "inf" or hexadecimal.
  if (mantissaDigits == 0) notANumber(text);
  if (i < e && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    int exponentDigits = 0;
    while (i < e && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) notANumber(text);
  }
  if (i != e) notANumber(text);

  // The conversion's own inexact or overflow flags must not leak into a running draw.
  std::fexcept_t saved;
  std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
  std::string core = text.substr(b, e - b);
  long double v = strtold_l(core.c_str(), nullptr, cLocale());
  std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
  if (std::isinf(v)) notANumber(text);
  return v;
}

std::int32_t textToInteger(const std::string &text) {
  auto fail = [&]() -> std::int32_t {
    throw ConversionError("'" + text + "' is not a valid integer");
  };
  if (text.empty()) return fail();
  if (text[0] == '$') {
    if (text.size() == 1) return fail();
    std::uint64_t v = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
      int h = hexValue(text[i]);
      if (h < 0) return fail();
      v = v * 16 + static_cast<std::uint64_t>(h);
      // Testing after each digit keeps v far from overflowing 64 bits, however long the text.
      if (v > 0xFFFFFFFFull) return fail();
    }
    // The 32 bits are reinterpreted as signed, so "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
  }
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') negative = text[i++] == '-';
  if (i == text.size()) return fail();
  std::int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (!isDigit(text[i])) return fail();
    v = v * 10 + (text[i] - '0');
    // Lets 2147483648 through because it is valid with a minus sign; the test after negation
    // refuses it without one.
    if (v > 2147483648LL) return fail();
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return fail();
  return static_cast<std::int32_t>(v);
}

} // namespace kaleidra
