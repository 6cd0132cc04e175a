// Number text and text value: how every number the station writes looks, and how texts read back.
#include "core/number_text.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(NumberText, ReadsBackToTheSameValue) {
  for (float value : {0.5f, -0.5f, 30.0f, 12.34568f, 0.001f, -0.0025f, 1.234568e7f, 1e7f, 38.98533f,
                      -77.20567f, 0.0f}) {
    EXPECT_FLOAT_EQ(textValue(numberText(value)), value) << numberText(value);
  }
}

}  // namespace
}  // namespace velt
