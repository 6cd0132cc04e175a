// How numbers become text and text becomes numbers, everywhere in the program.
#pragma once

#include <string>
#include <string_view>

namespace velt {

// The number text of a value: a leading blank for values not below zero, "-" for negative values,
// at most seven significant digits, no trailing zeros and no trailing point, no "0" before the point
// for magnitudes below 1 (0.5 gives " .5", 30 gives " 30"). Magnitudes below 0.01 or from 1E+07 up
// are written in exponent form (" 1E-03", " 1.5E+07"), which reads back to the same value.
std::string numberText(float value);

// numberText without its leading blank (negative values keep their "-").
std::string numberDigits(float value);

// The whole part of a value that is not negative as three digits with leading zeros, the form of
// angles and speeds in a record ("045", 7.5 gives "007"); of a larger value its last three digits.
std::string threeDigits(float value);

// The text value of a text: blanks ignored, an optional sign, digits with an optional point and an
// optional exponent; reading stops at the first other character; no digits gives 0.
float textValue(std::string_view text);

}  // namespace velt
