// The number conversions: a text that reads as a number formats (in every form but the
// grouped one, which is for display) to texts
// that read back, the 18-digit general form to within its rounding; any extended value
// (from raw bytes) does the same. Integers, stepping and colours never crash.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "numbers/errors.h"
#include "numbers/number_text.h"

using namespace kaleidra;

namespace {

void formatsReadBack(long double v) {
  if (!std::isfinite(v)) return;
  for (int digits : {1, 7, 12, 15, 18}) {
    const std::string text = formatGeneral(v, digits);
    long double back = 0;
    try {
      back = textToNumber(text);
    } catch (const ConversionError &) {
      fuzz::require(false, "a formatted number reads back", text);
    }
    if (digits == 18 && std::fabs(v) >= std::numeric_limits<long double>::min())
      fuzz::require(std::fabs(back - v) <= std::fabs(v) * 1e-17L, "18 digits keep the value", text);
  }
  for (const char *pattern : {"0", "0.00", "0.##", "0.000000"}) {
    const std::string text = formatNumber(pattern, v);
    try {
      (void)textToNumber(text);
    } catch (const ConversionError &) {
      fuzz::require(false, "a formatted number reads back", text);
    }
  }
  for (int n : {0, 1, 4}) {
    const std::string text = roundTo(static_cast<std::uint8_t>(n), '#', v);
    try {
      (void)textToNumber(text);
    } catch (const ConversionError &) {
      fuzz::require(false, "a rounded number reads back", text);
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string text = fuzz::inputText(data, size);
  try {
    formatsReadBack(textToNumber(text));
  } catch (const ConversionError &) {
  }
  try {
    (void)textToInteger(text);
  } catch (const ConversionError &) {
  }
  try {
    (void)hexToColor(text);
  } catch (const ConversionError &) {
  }
  (void)incrementLastDigit(text, 1);
  (void)incrementLastDigit(text, -1);
  if (size >= 10) {
    // Any value of the extended format: the integer bit set exactly when the exponent is not
    // 0, as arithmetic leaves it (the other encodings are not numbers any operation makes).
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
    std::memcpy(&mantissa, data, 8);
    std::memcpy(&signAndExponent, data + 8, 2);
    const std::uint64_t integerBit = std::uint64_t{1} << 63;
    mantissa = (signAndExponent & 0x7FFF) ? mantissa | integerBit : mantissa & ~integerBit;
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double raw;
    std::memcpy(&raw, bytes, sizeof raw);
    formatsReadBack(raw);
  }
  return 0;
}
