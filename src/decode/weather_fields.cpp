// Today's weather fields into the weather text of a station record.
#include "decode/weather_fields.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/text_helpers.h"

namespace velt {

namespace {

struct Field {
  char letter;
  std::size_t width;
};

// The fields in the order a report may send them, with the width of each value.
constexpr Field fields[] = {{'g', 3}, {'t', 3}, {'r', 3}, {'p', 3}, {'P', 3}, {'h', 2}, {'b', 5}};
constexpr std::size_t fieldCount = std::size(fields);

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// A value of digits (a temperature may begin with "-"), or of dots or blanks only (not known).
bool isValue(std::string_view value, bool signedValue) {
  if (value.find_first_not_of(". ") == std::string_view::npos) return true;
  std::size_t first = 0;
  if (signedValue && value[0] == '-') first = 1;
  if (first == value.size()) return false;
  return std::all_of(value.begin() + static_cast<std::ptrdiff_t>(first), value.end(), isDigit);
}

// The field that text begins with, or fieldCount.
std::size_t fieldAt(std::string_view text) {
  if (text.empty()) return fieldCount;
  for (std::size_t i = 0; i < fieldCount; ++i) {
    const Field& field = fields[i];
    if (text[0] != field.letter || text.size() < field.width + 1) continue;
    if (isValue(text.substr(1, field.width), field.letter == 't')) return i;
  }
  return fieldCount;
}

std::optional<long> numberOf(std::string_view value) {
  if (value.empty() || value.find_first_not_of(". ") == std::string_view::npos) return std::nullopt;
  long number = 0;
  bool negative = false;
  for (char c : value) {
    if (c == '-') {
      negative = true;
    } else {
      number = number * 10 + (c - '0');
    }
  }
  return negative ? -number : number;
}

// Three characters of a direction, speed or temperature: the digits sent, "..." when not known.
std::string threeCharacters(std::string_view value) {
  if (value.size() != 3 || value.find_first_not_of(". ") == std::string_view::npos) return "...";
  return std::string(value);
}

}  // namespace

bool beginsWithWeatherField(std::string_view text) {
  return fieldAt(text) != fieldCount;
}

std::string weatherText(std::string_view direction, std::string_view speed,
                        std::string_view text) {
  std::string_view values[fieldCount];
  while (true) {
    const std::size_t i = fieldAt(text);
    if (i == fieldCount) break;
    values[i] = text.substr(1, fields[i].width);
    text.remove_prefix(fields[i].width + 1);
  }
  auto value = [&](char letter) {
    for (std::size_t i = 0; i < fieldCount; ++i) {
      if (fields[i].letter == letter) return numberOf(values[i]);
    }
    return std::optional<long>();
  };
  std::string weather = "_" + threeCharacters(direction) + "/" + threeCharacters(speed) + "/T";
  const std::string_view temperature = values[1];
  weather += temperature.empty() ? std::string("...") : threeCharacters(temperature);
  // Rain is sent in hundredths of an inch and kept in tenths.
  constexpr long hundredthsPerTenth = 10;
  if (const auto rain = value('r')) {
    weather += "/R" + zeroPadded(std::min(*rain / hundredthsPerTenth, 99L), 2);
  }
  if (const auto rain = value('P')) {
    weather += "/P" + zeroPadded(std::min(*rain / hundredthsPerTenth, 999L), 3);
  }
  if (const auto pressure = value('b')) weather += "/B" + zeroPadded(*pressure % 1000, 3);
  if (const auto humidity = value('h')) {
    // "00" stands for 100 per cent.
    weather += "/H" + (*humidity == 0 ? std::string("100") : zeroPadded(*humidity, 2));
  }
  if (const auto gust = value('g')) weather += "/G" + zeroPadded(*gust, 3);
  if (!text.empty()) weather += "/" + std::string(text);
  return weather;
}

}  // namespace velt
