// Number/text helpers: the examples and rejections of the number rules.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "numbers/errors.h"
#include "numbers/number_text.h"
#include "numbers/real_math.h"

using namespace kaleidra;

namespace {
// Pins down how numbers, flags and colours turn into text and back. Most tests run a table of
// inputs against exact texts or values, so rounding, signs and exponent form are fixed to the
// character. Parsers are tested with accepted and refused input, the refusals being
// ConversionError in most cases. The last test joins both directions: it formats values near the
// range limits in many ways and requires each text to read back close to the original.
constexpr long double pi = std::numbers::pi_v<long double>;
// Global because the hook is a lambda without captures; the test that uses it resets it first.
int beeps = 0;
} // namespace

TEST(NewMath, Sign) {
  EXPECT_EQ(signOf(0), 0);
  EXPECT_EQ(signOf(-0.0L), 0);
  EXPECT_EQ(signOf(-0.0001L), -1);
  EXPECT_EQ(signOf(5), 1);
  EXPECT_EQ(signOf(NAN), 0);
}

TEST(NewMath, RoundTo) {
  struct Case {
    int n;
    long double x;
    const char *want;
  };
  // Exact halves go to the even digit: 2.25 gives 2.2 while 0.75 gives 0.8, and 12.5 gives 12.
  // With '#' trailing zeros are dropped, so 9.96 gives "10", and a result of zero loses its minus
  // sign.
  for (auto c : {Case{1, 2.0L, "2"}, Case{1, 2.25L, "2.2"}, Case{1, 0.75L, "0.8"},
                 Case{0, 12.5L, "12"}, Case{1, 9.96L, "10"}, Case{1, -0.04L, "0"},
                 Case{2, 1.005L, "1"}, Case{3, 0.0625L, "0.062"}})
    EXPECT_EQ(roundTo(c.n, '#', c.x), c.want) << c.n << " " << (double)c.x;
  EXPECT_EQ(roundTo(2, '0', 3.1L), "3.10");
}

TEST(NewMath, SafeArcTan2) {
  // Differs from std::atan2, which gives 0 here: with a zero second argument, only a positive
  // first one yields +pi/2.
  EXPECT_EQ(safeArcTan2(0, 0), -pi / 2);
  EXPECT_EQ(safeArcTan2(1, 0), pi / 2);
  EXPECT_EQ(safeArcTan2(-3, 0), -pi / 2);
  EXPECT_EQ(safeArcTan2(0, -1), pi);
  EXPECT_EQ(safeArcTan2(1, 1), pi / 4);
}

TEST(NewMath, SplitExponent) {
  struct Case {
    const char *text, *mantissa, *exponent;
  };
  // The split is at the last E, so "1e2E3" keeps "1e2" as mantissa. An exponent part holds at most
  // six characters: from "5E-1234567" it takes "E-1234", and the remaining "567" joins the
  // mantissa as "5567".
  for (auto c :
       {Case{"1.25e-3", "1.25", "e-3"}, Case{"2E+100", "2", "E+100"}, Case{"0.5", "0.5", ""},
        Case{"1e2E3", "1e2", "E3"}, Case{"5E-1234567", "5567", "E-1234"}}) {
    std::string m, e;
    splitExponent(c.text, m, e);
    EXPECT_EQ(m, c.mantissa) << c.text;
    EXPECT_EQ(e, c.exponent) << c.text;
  }
}

TEST(NewMath, IncrementLastDigit) {
  struct Case {
    const char *text;
    int dir;
    const char *want;
  };
  // The step is one unit of the last written digit of the mantissa, and the number of decimals
  // stays: 9.99 goes up to 10.00. The exponent is kept, and a result of zero has no minus sign.
  for (auto c : {Case{"0.55", 1, "0.56"}, Case{"0.020", 1, "0.021"}, Case{"9.99", 1, "10.00"},
                 Case{"1", 1, "2"}, Case{"1.5e-3", 1, "1.6e-3"}, Case{"0", -1, "-1"},
                 Case{"0.01", -1, "0.00"}, Case{"-0.02", -1, "-0.03"}, Case{"-0.01", 1, "0.00"},
                 Case{"0.09", 1, "0.10"}, Case{"5.00", -1, "4.99"}, Case{"24", 1, "25"},
                 Case{"-1", 1, "0"}, Case{"2E+10", -1, "1E+10"}})
    EXPECT_EQ(incrementLastDigit(c.text, c.dir), c.want) << c.text << " " << c.dir;
}

TEST(NewMath, IncrementLastDigitBeepsOnNonNumbers) {
  beeps = 0;
  setBeepHook([] { ++beeps; });
  for (const char *text : {"abc", "", "-", "1.2.3"}) EXPECT_EQ(incrementLastDigit(text, 1), "");
  // Removes the hook so that later tests do not count into beeps.
  setBeepHook(nullptr);
  EXPECT_EQ(beeps, 4);
}

TEST(NewMath, FloatMod) {
  EXPECT_EQ(floatMod(7, 2 * pi), 7 - 2 * pi);
  EXPECT_EQ(floatMod(-1, 2 * pi), -1);
  // The remainder keeps the sign of the first argument: -7 gives about -0.717, not the positive
  // 5.566.
  EXPECT_EQ(floatMod(-7, 2 * pi), -7 + 2 * pi);
  EXPECT_EQ(floatMod(5, 5), 0);
}

TEST(NewMath, Flags) {
  EXPECT_EQ(boolToText(true), "True");
  EXPECT_EQ(boolToText(false), "False");
  for (const char *t : {"True", "TRUE", "true", "tRuE"}) EXPECT_TRUE(textToBool(t)) << t;
  // Anything but the whole word counts as false without an error, even "True " with a trailing
  // blank.
  for (const char *t : {"yes", "", "1", "True ", "False"}) EXPECT_FALSE(textToBool(t)) << t;
}

TEST(NewMath, Colours) {
  // Red is the first pair of the text but the lowest byte of the number: 255 + 128 * 256 = 33023.
  EXPECT_EQ(hexToColor("FF8000"), 33023u);
  EXPECT_EQ(hexToColor("ff8000"), 33023u);
  EXPECT_EQ(hexToColor("0000FF"), 0xFF0000u);
  // A wrong length quietly gives 0; only a text of six characters that is not hexadecimal throws,
  // and a sign is not accepted as a digit.
  EXPECT_EQ(hexToColor("FFF"), 0u);
  EXPECT_EQ(hexToColor(""), 0u);
  EXPECT_EQ(hexToColor("FF80001"), 0u);
  EXPECT_THROW(hexToColor("GG0000"), ConversionError);
  EXPECT_THROW(hexToColor("+12345"), ConversionError);
  EXPECT_EQ(colorToHex(33023), "FF8000");
  EXPECT_EQ(colorToHex(0), "000000");
  EXPECT_EQ(colorToHex(0xABCDEF), "EFCDAB");
  for (std::uint32_t c : {0u, 1u, 0x123456u, 0xFFFFFFu}) EXPECT_EQ(hexToColor(colorToHex(c)), c);
}

TEST(NewMath, FormatNumber) {
  struct Case {
    const char *pattern;
    long double value;
    const char *want;
  };
  // Halves go away from zero here, unlike in roundTo: 0.125 gives 0.13. A comma in the pattern
  // groups thousands, '#' decimals are dropped when zero, and a value that rounds to zero is
  // written without its sign.
  for (auto c : {
           Case{"0,", 1234567, "1,234,567"},
           Case{"0,", 999, "999"},
           Case{"0,", -1234, "-1,234"},
           Case{"0,", 100000, "100,000"},
           Case{"0.00", -0.001L, "0.00"},
           Case{"0.00", -0.0L, "0.00"},
           Case{"0.00", 0.125L, "0.13"}, // exact half: away from zero
           Case{"0.00", -0.125L, "-0.13"},
           Case{"0.00", 2.675L, "2.68"}, // 18 digits say 2.67500000000000000
           Case{"0.0000", 1, "1.0000"},
           Case{"0.", 12.5L, "13"},
           Case{"0.", 0.4L, "0"},
           Case{"0.", -0.4L, "0"},
           Case{"0.##", 2.5L, "2.5"},
           Case{"0.##", 2.0L, "2"},
           Case{"0.##", 0.999L, "1"},
           Case{"0.00", 9.999L, "10.00"},
           Case{"0.00", 123456789012.345L, "123456789012.35"},
           Case{"0", 999999999999999999.0L, "999999999999999999"},
           Case{"000.0", 1.25L, "001.3"},
           Case{"0.0", 0.05L, "0.1"},
           Case{"0.0", 0.04999L, "0.0"},
       })
    EXPECT_EQ(formatNumber(c.pattern, c.value), c.want) << c.pattern << " " << (double)c.value;
}

TEST(NewMath, FormatNumberFallsBackToGeneralForm) {
  // From 1e18 on the pattern is ignored; 999999999999999999, one below, still follows it.
  EXPECT_EQ(formatNumber("0.00", 1e18L), "1E18");
  EXPECT_EQ(formatNumber("0,", -2.5e20L), "-2.5E20");
  EXPECT_EQ(formatNumber("0.00", INFINITY), "INF");
  EXPECT_EQ(formatNumber("0.00", -INFINITY), "-INF");
  EXPECT_EQ(formatNumber("0.00", NAN), "NAN");
}

TEST(NewMath, FormatGeneral) {
  struct Case {
    long double value;
    const char *want;
  };
  // Keeps 15 significant digits, which exposes the error of a widened float such as 1.21. Exponent
  // form begins below 0.00001 and above 15 integer digits.
  for (auto c : {Case{(double)1.21f, "1.21000003814697"}, Case{0, "0"}, Case{1, "1"},
                 Case{-2.5L, "-2.5"}, Case{0.00001L, "0.00001"}, Case{0.000001L, "1E-6"},
                 Case{1.5e-7L, "1.5E-7"}, Case{123456789012345.0L, "123456789012345"},
                 Case{1234567890123456.0L, "1.23456789012346E15"}, Case{100, "100"},
                 Case{(double)0.1f, "0.100000001490116"}, Case{1.0L / 3, "0.333333333333333"}})
    EXPECT_EQ(formatGeneral(c.value), c.want) << (double)c.value;
}

TEST(NewMath, TextToNumberConvertsExactly) {
  struct Case {
    const char *text;
    long double want;
  };
  // Blanks around the number are accepted, and a value too small to hold becomes 0. The "-0" case
  // does not check the sign, because -0.0 and 0.0 compare equal.
  for (auto c : {Case{"0.55", 0.55L}, Case{" -1.5 ", -1.5L}, Case{"+3", 3}, Case{".5", 0.5L},
                 Case{"5.", 5}, Case{"1e3", 1000}, Case{"2.5E-2", 0.025L}, Case{"1E+2", 100},
                 Case{"0.1", 0.1L}, Case{"-0", -0.0L}, Case{"1e-5000", 0},
                 Case{"1.18973149535723176502e+4932", 1.18973149535723176502e+4932L}})
    EXPECT_EQ(textToNumber(c.text), c.want) << c.text;
  // 0.1 rounds to the nearest extended value, not to the nearest double widened.
  EXPECT_NE(textToNumber("0.1"), (long double)0.1);
}

TEST(NewMath, TextToNumberRejects) {
  // Stricter than strtold, which would take "0x10", "inf" and "nan". Too large a value is refused,
  // unlike one that is too small.
  for (const char *t : {"", " ", "1.2.3", "1,5", "+", "-", "e5", "1 000", "abc", "1e", "1e+",
                        "0x10", "1.5f", "--1", ".", "1e5000", "inf", "nan", "$10"})
    EXPECT_THROW(textToNumber(t), ConversionError) << '"' << t << '"';
}

TEST(NewMath, TextToInteger) {
  struct Case {
    const char *text;
    std::int32_t want;
  };
  // After $ the digits are a 32-bit pattern, so $FFFFFFFF is -1 rather than out of range.
  for (auto c : {Case{"0", 0}, Case{"10000", 10000}, Case{"-5", -5}, Case{"+7", 7},
                 Case{"2147483647", 2147483647}, Case{"-2147483648", INT32_MIN}, Case{"$FF", 255},
                 Case{"$ff", 255}, Case{"$FFFFFFFF", -1}})
    EXPECT_EQ(textToInteger(c.text), c.want) << c.text;
  // Blanks are refused here, although textToNumber accepts them.
  for (const char *t : {"", "1.5", "2147483648", "-2147483649", "$", "$1FFFFFFFF", "1e3", " 1", "+",
                        "$-1", "abc", "0x10"})
    EXPECT_THROW(textToInteger(t), ConversionError) << '"' << t << '"';
}

TEST(NewMath, TheLargestValuesFormatToTextsThatReadBack) {
  const long double max = std::numeric_limits<long double>::max();
  // Rounded up at 12 or 18 digits these would lie beyond the range; they are cut instead,
  // while a rounding that stays inside (15 digits) is left alone.
  EXPECT_EQ(formatGeneral(max, 12), "1.18973149535E4932");
  EXPECT_EQ(formatGeneral(-max, 12), "-1.18973149535E4932");
  EXPECT_EQ(formatGeneral(max, 15), "1.18973149535723E4932");
  EXPECT_EQ(formatGeneral(max, 18), "1.18973149535723176E4932");
  // Rounding 1.1897 to two digits would give 1.2E4932, above the maximum, so the digits are cut to
  // 1.1.
  EXPECT_EQ(formatGeneral(max, 2), "1.1E4932");
  EXPECT_EQ(formatNumber("0.00", max), "1.18973149535723E4932");
  EXPECT_EQ(roundTo(1, '#', -max), "-1.18973149535723E4932");

  const long double values[] = {max,
                                std::nextafter(max, 0.0L),
                                1.1897314953572317e4932L,
                                1.18973149535e4932L,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<float>::max()};
  for (long double magnitude : values) {
    for (long double v : {magnitude, -magnitude}) {
      std::vector<std::string> texts;
      for (int digits = 1; digits <= 20; ++digits) texts.push_back(formatGeneral(v, digits));
      for (const char *pattern : {"0", "0.00", "0,", "#.##"})
        texts.push_back(formatNumber(pattern, v));
      // 255 is the largest digit count the 8-bit parameter can hold.
      for (int n : {0, 1, 4, 18, 255})
        texts.push_back(roundTo(static_cast<std::uint8_t>(n), '0', v));
      for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        long double back = 0;
        ASSERT_NO_THROW(back = textToNumber(text));
        EXPECT_TRUE(std::isfinite(back));
        EXPECT_EQ(signOf(back), signOf(v));
        // One digit is the coarsest case: 1.19 cut to 1 is off by about 16 percent, which the 20
        // percent allowance covers.
        EXPECT_LE(std::fabs(back - v), std::fabs(v) * 0.2L);
      }
    }
  }
}
