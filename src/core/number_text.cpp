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

// The general reading: blanks anywhere in the number, an exponent, very long digit runs. (Kept
// out of line, so that the quick reading of plain numbers stays small.)
[[gnu::noinline]] float textValueInGeneral(std::string_view text) {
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

bool isTextBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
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
