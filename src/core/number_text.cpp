// Number text and text value: the program's only conversions between numbers and texts.
#include "core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace velt {

namespace {

constexpr int significantDigits = 7;

// The magnitude as its seven rounded significant digits (trailing zeros removed) and the decimal
// exponent of the first digit.
void roundedDigits(float magnitude, std::string& digits, int& exponent) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1,
                static_cast<double>(magnitude));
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
  // The number is gathered into a small buffer without the blanks, tabs and line feeds that may
  // stand anywhere in it, and converted there: no copy of the text, no allocation.
  constexpr std::size_t room = 64;
  char number[room];
  std::size_t length = 0;
  bool full = false;
  auto take = [&](char c) {
    if (length < room) {
      number[length++] = c;
    } else {
      full = true;
    }
  };
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  };
  skipBlanks();
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  bool anyDigit = false;
  bool point = false;
  for (;; ++i) {
    skipBlanks();
    if (i >= text.size()) break;
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      take(c);
    } else if (c == '.' && !point) {
      point = true;
      take(c);
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0f;
  // An exponent counts only when digits follow it.
  skipBlanks();
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    std::size_t j = i + 1;
    char sign = 0;
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n')) ++j;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) sign = text[j++];
    const std::size_t mark = length;
    take('e');
    if (sign != 0) take(sign);
    bool exponentDigit = false;
    for (;; ++j) {
      while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\n')) ++j;
      if (j >= text.size() || text[j] < '0' || text[j] > '9') break;
      exponentDigit = true;
      take(text[j]);
    }
    if (!exponentDigit) length = mark;
  }
  double value = 0;
  if (full) {
    // A number longer than the buffer (hundreds of digits): the slow way, as before.
    std::string clean;
    for (char c : text) {
      if (c != ' ' && c != '\t' && c != '\n') clean.push_back(c);
    }
    value = std::fabs(std::strtod(clean.c_str() + (clean[0] == '+' || clean[0] == '-'), nullptr));
  } else if (length <= 15 &&
             std::all_of(number, number + length, [](char c) { return c >= '0' && c <= '9'; })) {
    // A whole number of up to 15 digits is exact in a double: added up digit by digit, as the
    // conversion below would give it, only sooner (record fields are mostly such numbers).
    std::uint64_t whole = 0;
    for (std::size_t k = 0; k < length; ++k)
      whole = whole * 10 + static_cast<unsigned>(number[k] - '0');
    value = static_cast<double>(whole);
  } else {
    const auto result = std::from_chars(number, number + length, value);
    if (result.ec == std::errc::result_out_of_range) {
      // Too large gives the largest single-precision value below; too small gives 0.
      value = std::strtod(std::string(number, length).c_str(), nullptr);
    }
  }
  if (value > 3.4e38) value = 3.4e38;
  return static_cast<float>(negative ? -value : value);
}

}  // namespace velt
