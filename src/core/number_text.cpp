// Number text and text value: the program's only conversions between numbers and texts.
#include "core/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velt {

namespace {

constexpr int significantDigits = 7;

// The magnitude as its seven rounded significant digits (trailing zeros removed) and the decimal
// exponent of the first digit.
void roundedDigits(float magnitude, std::string& digits, int& exponent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, static_cast<double>(magnitude));
  // buffer: d.dddddde[+-]XX
  std::string text(buffer);
  std::size_t e = text.find('e');
  digits = text.substr(0, 1) + text.substr(2, e - 2);
  exponent = std::atoi(text.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string numberDigits(float value) {
  if (std::isnan(value)) return "NaN";
  std::string sign = value < 0 ? "-" : "";
  float magnitude = std::fabs(value);
  if (magnitude == 0) return "0";
  if (std::isinf(magnitude)) return sign + "1.701412E+38";
  std::string digits;
  int exponent = 0;
  roundedDigits(magnitude, digits, exponent);
  std::string out;
  if (exponent >= -2 && exponent < significantDigits) {
    if (exponent >= 0) {
      std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= whole) {
        out = digits + std::string(whole - digits.size(), '0');
      } else {
        out = digits.substr(0, whole) + "." + digits.substr(whole);
      }
    } else {
      out = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
  } else {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    char expText[16];
    std::snprintf(expText, sizeof expText, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    out += expText;
  }
  return sign + out;
}

std::string numberText(float value) {
  std::string digits = numberDigits(value);
  return digits[0] == '-' ? digits : " " + digits;
}

float textValue(std::string_view text) {
  // Blanks, tabs and line feeds are ignored wherever they stand.
  std::string clean;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    clean.push_back(c);
  }
  std::size_t i = 0;
  std::string number;
  if (i < clean.size() && (clean[i] == '+' || clean[i] == '-')) number.push_back(clean[i++]);
  bool anyDigit = false;
  bool point = false;
  while (i < clean.size()) {
    char c = clean[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      number.push_back(c);
    } else if (c == '.' && !point) {
      point = true;
      number.push_back(c);
    } else {
      break;
    }
    ++i;
  }
  if (!anyDigit) return 0.0f;
  // An exponent counts only when digits follow it.
  if (i < clean.size() && (clean[i] == 'E' || clean[i] == 'e' || clean[i] == 'D' || clean[i] == 'd')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < clean.size() && (clean[j] == '+' || clean[j] == '-')) exponent.push_back(clean[j++]);
    std::size_t firstDigit = j;
    while (j < clean.size() && clean[j] >= '0' && clean[j] <= '9') exponent.push_back(clean[j++]);
    if (j > firstDigit) number += exponent;
  }
  double value = std::strtod(number.c_str(), nullptr);
  if (value > 3.4e38) value = 3.4e38;
  if (value < -3.4e38) value = -3.4e38;
  return static_cast<float>(value);
}

}  // namespace velt
