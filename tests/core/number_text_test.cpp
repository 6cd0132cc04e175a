// Number text and text value: how every number the station writes looks, and how texts read back.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace velt {
namespace {

// Legend: a value and its number text (leading blank or "-", seven significant digits, no
// trailing zeros or point, no "0" before the point).
struct NumberTextCase {
  float value;
  const char* text;
};

class NumberTexts : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTexts, AreWrittenAsTheStationWritesThem) {
  EXPECT_EQ(numberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    NumberText, NumberTexts,
    ::testing::Values(
        NumberTextCase{0.5f, " .5"}, NumberTextCase{30, " 30"}, NumberTextCase{-0.5f, "-.5"},
        NumberTextCase{-30, "-30"}, NumberTextCase{0, " 0"}, NumberTextCase{64, " 64"},
        NumberTextCase{100, " 100"}, NumberTextCase{750, " 750"}, NumberTextCase{-5, "-5"},
        NumberTextCase{1.5f, " 1.5"}, NumberTextCase{0.53f, " .53"}, NumberTextCase{5.25f, " 5.25"},
        NumberTextCase{5.5f, " 5.5"}, NumberTextCase{59.2f, " 59.2"}, NumberTextCase{0.1f, " .1"},
        NumberTextCase{0.01f, " .01"}, NumberTextCase{-84.25f, "-84.25"},
        NumberTextCase{34.5f, " 34.5"},
        // seven significant digits, rounded
        NumberTextCase{12.345678f, " 12.34568"}, NumberTextCase{59.23456f, " 59.23456"},
        NumberTextCase{3.14159265f, " 3.141593"}, NumberTextCase{0.123456789f, " .1234568"},
        NumberTextCase{38.98533f, " 38.98533"}, NumberTextCase{1234567, " 1234567"},
        NumberTextCase{9999999, " 9999999"},
        // minutes a hair below 60 round up to 60
        NumberTextCase{59.999996f, " 60"},
        // very small and very large magnitudes take the exponent form
        NumberTextCase{0.001f, " 1E-03"}, NumberTextCase{-0.0025f, "-2.5E-03"},
        NumberTextCase{12345678, " 1.234568E+07"}, NumberTextCase{10000000, " 1E+07"}));

TEST(NumberText, DigitsFormDropsOnlyTheLeadingBlank) {
  EXPECT_EQ(numberDigits(30), "30");
  EXPECT_EQ(numberDigits(0.5f), ".5");
  EXPECT_EQ(numberDigits(-0.5f), "-.5");
  EXPECT_EQ(numberDigits(0), "0");
}

// Legend: a text and the value it reads as (blanks ignored, optional sign, digits with an
// optional point, reading stops at the first other character, no digits gives 0).
struct TextValueCase {
  const char* text;
  float value;
};

class TextValues : public ::testing::TestWithParam<TextValueCase> {};

TEST_P(TextValues, ReadAsTheStationReadsThem) {
  EXPECT_FLOAT_EQ(textValue(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    TextValue, TextValues,
    ::testing::Values(TextValueCase{" 30 ", 30}, TextValueCase{"30", 30}, TextValueCase{"-5", -5},
                      TextValueCase{"+7", 7}, TextValueCase{".5", 0.5f}, TextValueCase{" .5", 0.5f},
                      TextValueCase{"-.5", -0.5f}, TextValueCase{"3859.12N", 3859.12f},
                      TextValueCase{"07712.34W", 7712.34f}, TextValueCase{"59.2 ", 59.2f},
                      TextValueCase{"30   ", 30}, TextValueCase{"1 2", 12},
                      TextValueCase{" - 5", -5}, TextValueCase{"12.5.3", 12.5f},
                      TextValueCase{"34.5,-84.25,100", 34.5f},
                      TextValueCase{" 750 , Maximum time period between packets", 750},
                      TextValueCase{"1E3", 1000}, TextValueCase{"1e-2", 0.01f},
                      TextValueCase{"2.5E", 2.5f}, TextValueCase{"abc", 0}, TextValueCase{"", 0},
                      TextValueCase{"   ", 0}, TextValueCase{"-", 0}, TextValueCase{".", 0},
                      TextValueCase{"N12", 0}, TextValueCase{"1 E 3", 1000},
                      TextValueCase{"2.5E+", 2.5f}, TextValueCase{"4D2", 400},
                      TextValueCase{"1E39", 3.4e38f}, TextValueCase{"-1E39", -3.4e38f},
                      TextValueCase{"1E-50", 0}, TextValueCase{"+-5", 0},
                      TextValueCase{"0000000000000000000000000000000000000000000000000000000000"
                                    "000000000000000000012.5",
                                    12.5f}));

// The number text as the C library's exponent format rounds it: seven significant digits from
// "%.6e", trailing zeros dropped, then the station's layout.
std::string libraryNumberDigits(float value) {
  if (std::isnan(value)) return "NaN";
  const std::string sign = value < 0 ? "-" : "";
  const float magnitude = std::fabs(value);
  if (magnitude == 0) return "0";
  if (std::isinf(magnitude)) return sign + "1.701412E+38";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(magnitude));
  const std::string text(buffer);
  const std::size_t e = text.find('e');
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
  const int exponent = std::atoi(text.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  if (exponent >= 0 && exponent < 7) {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
  }
  if (exponent >= -2 && exponent < 0) {
    return sign + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return sign + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + buffer;
}

// Values where rounding to seven digits is decided: steps of every size through the whole range
// of floats, hundredths and thousandths (positions, minutes, weather), decimal ties and their
// neighbours, each also negative.
std::vector<float> roundingEdgeValues() {
  std::vector<float> values;
  for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 100003u) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    values.push_back(v);
  }
  for (int k = 0; k <= 60000; ++k) {
    values.push_back(static_cast<float>(k) / 100);
    values.push_back(static_cast<float>(k) / 1000);
  }
  for (double tie :
       {0.1234565, 1.2345675, 59.999995, 59.99999, 999999.95, 1234567.5, 9999999.5, 0.00999999995,
        0.0099999995, 0.099999995, 9.9999995e6, 1.0000005e7, 3.4e38, 1.17549435e-38, 1.4e-45}) {
    float v = static_cast<float>(tie);
    for (int step = 0; step < 4; ++step) v = std::nextafter(v, 0.0f);
    for (int step = 0; step < 9; ++step, v = std::nextafter(v, HUGE_VALF)) values.push_back(v);
  }
  values.push_back(0.0f);
  values.push_back(-0.0f);
  values.push_back(HUGE_VALF);
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

TEST(NumberText, DigitsAreRoundedAsTheCLibraryRoundsThemOverTheWholeRange) {
  int wrong = 0;
  for (float value : roundingEdgeValues()) {
    const std::string expected = libraryNumberDigits(value);
    if (numberDigits(value) != expected && ++wrong <= 10) {
      ADD_FAILURE() << "value " << static_cast<double>(value) << " gave " << numberDigits(value)
                    << ", the library rounding " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Plain decimal texts read to the very float the C library's conversion gives them, however many
// digits they have (the short ones have a quick way of their own).
TEST(NumberText, PlainDecimalTextsReadAsTheCLibraryConvertsThem) {
  std::vector<std::string> texts;
  char buffer[64];
  for (int k = 0; k <= 100000; k += 7) {
    std::vector<std::string> forms;
    for (const char* format : {"%d", "%d."}) {
      std::snprintf(buffer, sizeof buffer, format, k);
      forms.push_back(buffer);
    }
    for (const char* format : {"%.2f", "%07.2f", "%.3f", "%08.2f"}) {
      std::snprintf(buffer, sizeof buffer, format, k / 100.0);
      forms.push_back(buffer);
    }
    for (const std::string& form : forms) {
      texts.push_back(form);
      texts.push_back("-" + form);
      texts.push_back("+" + form + "N");
    }
    std::snprintf(buffer, sizeof buffer, ".%05d", k);
    texts.push_back(buffer);
  }
  for (const char* long_text :
       {"123456789012345", "1234567890123456", "12345678901234567890", "999999999999999",
        "99999999999999.9", "9999999999999.99", "0.00000000000001", "0.000000000000001",
        "0.0000000000000001", "3.402823466385288", "16777217", "16777217.0",
        "0.1000000000000000055511151231257827", "33554435.00"}) {
    texts.push_back(long_text);
    texts.push_back(std::string("-") + long_text);
  }
  int wrong = 0;
  for (const std::string& text : texts) {
    const float expected = static_cast<float>(std::strtod(text.c_str(), nullptr));
    const float read = textValue(text);
    if (std::memcmp(&read, &expected, sizeof read) != 0 && ++wrong <= 10) {
      ADD_FAILURE() << '"' << text << "\" read as " << read << ", the library gives " << expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(NumberText, ReadsBackToTheSameValue) {
  for (float value : {0.5f, -0.5f, 30.0f, 12.34568f, 0.001f, -0.0025f, 1.234568e7f, 1e7f, 38.98533f,
                      -77.20567f, 0.0f}) {
    EXPECT_FLOAT_EQ(textValue(numberText(value)), value) << numberText(value);
  }
}

}  // namespace
}  // namespace velt
