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

}  // namespace

std::string numberDigits(float value) {
  if (std::isnan(value)) return "NaN";
  // Written into a small buffer, so the text costs no allocation (it fits a short string).
  char out[32];
  std::size_t length = 0;
  if (value < 0) out[length++] = '-';
  const float magnitude = std::fabs(value);
  if (magnitude == 0) return "0";
  if (std::isinf(magnitude)) return std::string(out, length) + "1.701412E+38";
  // The magnitude as its seven rounded significant digits, "d.dddddde+XX" (the exact decimal
  // rounding of the value, as the C library's exponent format gives it).
  char scientific[32];
  const auto written =
      std::to_chars(scientific, scientific + sizeof scientific, static_cast<double>(magnitude),
                    std::chars_format::scientific, significantDigits - 1);
  char digits[significantDigits];
  std::size_t count = 0;
  digits[count++] = scientific[0];
  for (int k = 0; k < significantDigits - 1; ++k) digits[count++] = scientific[2 + k];
  while (count > 1 && digits[count - 1] == '0') --count;
  const char* e = scientific + 1 + significantDigits;  // the 'e'
  int exponent = 0;
  std::from_chars(e + 2, written.ptr, exponent);
  if (e[1] == '-') exponent = -exponent;
  auto put = [&](char c) { out[length++] = c; };
  if (exponent >= -2 && exponent < significantDigits) {
    if (exponent >= 0) {
      const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
      for (std::size_t k = 0; k < std::max(whole, count); ++k) {
        if (k == whole) put('.');
        put(k < count ? digits[k] : '0');
      }
    } else {
      put('.');
      for (int k = 0; k < -exponent - 1; ++k) put('0');
      for (std::size_t k = 0; k < count; ++k) put(digits[k]);
    }
  } else {
    put(digits[0]);
    if (count > 1) {
      put('.');
      for (std::size_t k = 1; k < count; ++k) put(digits[k]);
    }
    const int shown = std::abs(exponent);
    put('E');
    put(exponent < 0 ? '-' : '+');
    if (shown >= 100) put(static_cast<char>('0' + shown / 100));
    put(static_cast<char>('0' + shown / 10 % 10));
    put(static_cast<char>('0' + shown % 10));
  }
  return std::string(out, length);
}

std::string numberText(float value) {
  std::string digits = numberDigits(value);
  return digits[0] == '-' ? digits : " " + digits;
}

std::string threeDigits(float value) {
  const std::string digits = "000" + numberDigits(std::floor(value));
  return digits.substr(digits.size() - 3);
}

namespace {

bool isTextBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The general reading: blanks, tabs and line feeds anywhere in the number, an optional sign, the
// digits with at most one point, and an exponent (E or D) when digits follow it.
float textValueInGeneral(std::string_view text) {
  std::string clean;
  for (char c : text) {
    if (!isTextBlank(c)) clean.push_back(c);
  }
  std::size_t i = 0;
  bool negative = false;
  if (i < clean.size() && (clean[i] == '+' || clean[i] == '-')) negative = clean[i++] == '-';
  std::string number;
  bool point = false;
  for (; i < clean.size(); ++i) {
    if (isDigit(clean[i])) {
      number.push_back(clean[i]);
    } else if (clean[i] == '.' && !point) {
      point = true;
      number.push_back('.');
    } else {
      break;
    }
  }
  if (!std::any_of(number.begin(), number.end(), isDigit)) return 0.0f;
  if (i < clean.size() && std::string_view("EeDd").find(clean[i]) != std::string_view::npos) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < clean.size() && (clean[j] == '+' || clean[j] == '-')) exponent.push_back(clean[j++]);
    const std::size_t digitsStart = exponent.size();
    while (j < clean.size() && isDigit(clean[j])) exponent.push_back(clean[j++]);
    if (exponent.size() > digitsStart) number += exponent;
  }
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  // Too large gives the largest single-precision value below; too small gives 0.
  if (result.ec == std::errc::result_out_of_range) value = std::strtod(number.c_str(), nullptr);
  if (value > 3.4e38) value = 3.4e38;
  return static_cast<float>(negative ? -value : value);
}

// The powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

float textValue(std::string_view text) {
  // Most texts are a plain number of a few digits ("3853.00", "077", "-.5"): read at once. Up to
  // 15 digits the digits are exact as a whole number, and so is the power of ten, so their one
  // rounded quotient is the double the decimal text stands for, as the general reading gives it.
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint64_t whole = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; i < n; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      whole = whole * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      if (point) ++fractionDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // What follows the number must end it plainly: blanks may stand inside a number and an
  // exponent may follow it, which the general reading takes; so do digits beyond the exact ones.
  while (i < n && isTextBlank(text[i])) ++i;
  const bool plainEnd =
      i >= n || !((text[i] >= '0' && text[i] <= '9') || text[i] == '.' || text[i] == 'E' ||
                  text[i] == 'e' || text[i] == 'D' || text[i] == 'd');
  if (!plainEnd || digits > 15) return textValueInGeneral(text);
  if (digits == 0) return 0.0f;
  const double value = static_cast<double>(whole) / exactPowersOfTen[fractionDigits];
  return static_cast<float>(negative ? -value : value);
}

}  // namespace velt
