// The position forms of today's stations: text, compressed and destination-encoded positions.
#include "decode/position_forms.h"

#include <algorithm>
#include <cmath>

#include "base/text_helpers.h"

namespace velt {

namespace {

constexpr int hundredthsPerDegree = 6000;  // hundredths of a minute
constexpr int latitudeLimit = 90;
constexpr int longitudeLimit = 180;
constexpr int base91 = 91;
constexpr char base91First = '!';
constexpr char base91Last = '{';
constexpr double compressedLatitudeScale = 380926;
constexpr double compressedLongitudeScale = 190463;
constexpr double feetPerMetre = 3.28084;
constexpr int altitudeOffsetMetres = 10000;
// What the blanked digits of each level of ambiguity leave: the centre of the area, in hundredths
// of a minute from the digits kept (level 1 blanks the hundredths, 4 every minute digit).
constexpr int ambiguityCentre[] = {0, 5, 50, 500, 3000};
constexpr int ambiguityUnit[] = {1, 10, 100, 1000, 6000};
constexpr int highestAmbiguity = 4;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

bool isUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

bool isBase91(char c) {
  return c >= base91First && c <= base91Last;
}

bool isSymbolCode(char c) {
  return c > ' ' && c < 127;
}

// A symbol table of a text position: primary, alternate, or an overlay digit or capital.
bool isTextTable(char c) {
  return c == '/' || c == '\\' || isDigit(c) || isUpper(c);
}

// A coordinate in hundredths of a minute as its text: degree digits, "MM.mm", hemisphere letter.
std::string coordinateText(long hundredths, int degreeDigits, char letter) {
  return zeroPadded(hundredths / hundredthsPerDegree, degreeDigits) +
         zeroPadded(hundredths % hundredthsPerDegree / 100, 2) + "." +
         zeroPadded(hundredths % 100, 2) + letter;
}

// One coordinate of a text position ("4903.50N" or "07201.75W"): its magnitude in hundredths of a
// minute at the centre of its area, or -1. The digits are read in order (the point skipped); once
// one is a blank all that follow must be, and at most the minute digits may be. The level of
// ambiguity is at least minimumLevel (a longitude follows its latitude's), and is returned.
long readCoordinate(std::string_view field, int degreeDigits, int limit, int minimumLevel,
                    int& level) {
  const std::size_t point = static_cast<std::size_t>(degreeDigits) + 2;
  if (field[point] != '.') return -1;
  long degrees = 0;
  for (int i = 0; i < degreeDigits; ++i) {
    if (!isDigit(field[static_cast<std::size_t>(i)])) return -1;
    degrees = degrees * 10 + (field[static_cast<std::size_t>(i)] - '0');
  }
  // The four minute digits, tens of minutes first.
  const std::size_t minuteAt[] = {point - 2, point - 1, point + 1, point + 2};
  long minutes = 0;
  int blanks = 0;
  for (std::size_t at : minuteAt) {
    const char c = field[at];
    if (c == ' ') {
      ++blanks;
      minutes *= 10;
    } else if (isDigit(c) && blanks == 0) {
      minutes = minutes * 10 + (c - '0');
    } else {
      return -1;
    }
  }
  if (minutes >= 6000) return -1;
  level = blanks > minimumLevel ? blanks : minimumLevel;
  // Digits kept beyond the level (a longitude more precise than its latitude) are dropped.
  minutes -= minutes % ambiguityUnit[level];
  const long total = degrees * hundredthsPerDegree + minutes + ambiguityCentre[level];
  if (total > static_cast<long>(limit) * hundredthsPerDegree) return -1;
  return total;
}

int letterSign(char letter, char positive, char negative) {
  if (letter == positive) return 1;
  if (letter == negative) return -1;
  return 0;
}

long base91Value(std::string_view digits) {
  long value = 0;
  for (char c : digits) value = value * base91 + (c - base91First);
  return value;
}

// Hundredths of a minute at the centre of the area that the blanked level leaves.
long centred(long hundredths, int level) {
  return hundredths - hundredths % ambiguityUnit[level] + ambiguityCentre[level];
}

// The message bits' names, from bits "111" down to "000".
constexpr const char* standardStatus[] = {"Emergency", "Priority",  "Special",  "Committed",
                                          "Returning", "In Service", "En Route", "Off Duty"};

// The payload bytes of a destination-encoded position carry value = code - 28.
int offsetValue(char c) {
  return static_cast<unsigned char>(c) - 28;
}

}  // namespace

std::string latitudeText(double degrees) {
  const long hundredths = std::lround(std::fabs(degrees) * hundredthsPerDegree);
  return coordinateText(hundredths, 2, degrees < 0 ? 'S' : 'N');
}

std::string longitudeText(double degrees) {
  const long hundredths = std::lround(std::fabs(degrees) * hundredthsPerDegree);
  return coordinateText(hundredths, 3, degrees < 0 ? 'W' : 'E');
}

std::string altitudeText(long feet) {
  constexpr long highest = 999999, lowest = -99999;
  if (feet > highest) feet = highest;
  if (feet < lowest) feet = lowest;
  if (feet < 0) return "/A=-" + zeroPadded(-feet, 5);
  return "/A=" + zeroPadded(feet, 6);
}

namespace {

constexpr std::size_t textLength = 19;
constexpr std::size_t compressedLength = 13;

// The checks of a text position, its coordinates in hundredths of a minute.
bool checkTextPosition(std::string_view text, long& latitude, long& longitude) {
  if (text.size() < textLength) return false;
  int latLevel = 0, lonLevel = 0;
  latitude = readCoordinate(text.substr(0, 8), 2, latitudeLimit, 0, latLevel);
  longitude = readCoordinate(text.substr(9, 9), 3, longitudeLimit, latLevel, lonLevel);
  return latitude >= 0 && longitude >= 0 && letterSign(text[7], 'N', 'S') != 0 &&
         letterSign(text[17], 'E', 'W') != 0 && isTextTable(text[8]) && isSymbolCode(text[18]);
}

// The checks of a compressed position, its coordinates in degrees (north and east positive).
bool checkCompressedPosition(std::string_view text, double& latitude, double& longitude) {
  if (text.size() < compressedLength) return false;
  const char table = text[0];
  if (!(table == '/' || table == '\\' || isUpper(table) || (table >= 'a' && table <= 'j'))) {
    return false;
  }
  for (std::size_t i = 1; i <= 8; ++i) {
    if (!isBase91(text[i])) return false;
  }
  if (!isSymbolCode(text[9])) return false;
  // Course and speed, altitude or range: a blank, or three base-91 characters.
  if (text[10] != ' ' && (!isBase91(text[10]) || !isBase91(text[11]) || !isBase91(text[12]))) {
    return false;
  }
  latitude =
      latitudeLimit - static_cast<double>(base91Value(text.substr(1, 4))) / compressedLatitudeScale;
  longitude = -longitudeLimit + static_cast<double>(base91Value(text.substr(5, 4))) /
                                    compressedLongitudeScale;
  return std::fabs(latitude) <= latitudeLimit && std::fabs(longitude) <= longitudeLimit;
}

}  // namespace

std::optional<FormPosition> readTextPosition(std::string_view text) {
  long latitude = 0, longitude = 0;
  if (!checkTextPosition(text, latitude, longitude)) return std::nullopt;
  FormPosition position;
  position.latitude = coordinateText(latitude, 2, text[7]);
  position.longitude = coordinateText(longitude, 3, text[17]);
  position.table = text[8];
  position.symbol = text[18];
  position.length = textLength;
  return position;
}

std::optional<FormPosition> readCompressedPosition(std::string_view text) {
  double latitude = 0, longitude = 0;
  if (!checkCompressedPosition(text, latitude, longitude)) return std::nullopt;
  FormPosition position;
  position.latitude = latitudeText(latitude);
  position.longitude = longitudeText(longitude);
  const char table = text[0];
  position.table = table >= 'a' && table <= 'j' ? static_cast<char>('0' + (table - 'a')) : table;
  position.symbol = text[9];
  position.length = compressedLength;
  const char c = text[10], s = text[11], type = text[12];
  if (c == ' ') return position;
  const int cValue = c - base91First, sValue = s - base91First;
  constexpr int ggaSource = 2;  // bits 3 and 4 of the type byte: the fix came from a GGA sentence
  if ((((type - base91First) >> 3) & 3) == ggaSource) {
    const double feet = std::pow(1.002, cValue * base91 + sValue);
    position.extraText = altitudeText(std::lround(feet));
  } else if (c == base91Last) {
    const double miles = 2 * std::pow(1.08, sValue);
    position.extraText = "RNG" + zeroPadded(std::min(std::lround(miles), 9999L), 4);
  } else {
    constexpr int degreesPerStep = 4;
    position.hasCourse = true;
    position.course = cValue == 0 ? 360 : cValue * degreesPerStep;
    position.speed =
        static_cast<int>(std::min(std::lround(std::pow(1.08, sValue) - 1), 999L));
  }
  return position;
}

bool isPositionForm(std::string_view text) {
  if (text.empty()) return false;
  if (isDigit(text[0]) || text[0] == ' ') {
    long latitude = 0, longitude = 0;
    return checkTextPosition(text, latitude, longitude);
  }
  double latitude = 0, longitude = 0;
  return checkCompressedPosition(text, latitude, longitude);
}

std::optional<FormPosition> readPosition(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (isDigit(text[0]) || text[0] == ' ') return readTextPosition(text);
  return readCompressedPosition(text);
}

bool readCourseSpeed(std::string_view text, FormPosition& position) {
  if (text.size() < 7 || text[3] != '/') return false;
  // Three digits, or three blanks or dots for a value not known.
  auto field = [](std::string_view f, int& value) {
    if (f == "   " || f == "...") {
      value = 0;
      return true;
    }
    value = 0;
    for (char c : f) {
      if (!isDigit(c)) return false;
      value = value * 10 + (c - '0');
    }
    return true;
  };
  int course = 0, speed = 0;
  if (!field(text.substr(0, 3), course) || !field(text.substr(4, 3), speed)) return false;
  constexpr int fullCircle = 360;
  if (course > fullCircle) return false;
  position.hasCourse = true;
  position.course = course;
  position.speed = speed;
  return true;
}

std::optional<DestinationPosition> readDestinationPosition(std::string_view destination,
                                                           std::string_view payload) {
  constexpr std::size_t callLength = 6, fixedBytes = 9;
  const std::size_t dash = destination.find('-');
  if (dash != std::string_view::npos) destination = destination.substr(0, dash);
  if (destination.size() != callLength || payload.size() < fixedBytes) return std::nullopt;
  if (payload[0] != '`' && payload[0] != '\'') return std::nullopt;
  // Each destination character: a latitude digit (or a blank) and, in the first three, a bit.
  int digits[callLength] = {};
  int blanks = 0;
  int bits = 0;
  bool custom = false;
  bool flag[callLength] = {};  // P-Z (north, +100, west in the last three)
  for (std::size_t i = 0; i < callLength; ++i) {
    const char c = destination[i];
    int digit = -1;
    bool bit = false;
    if (isDigit(c)) {
      digit = c - '0';
    } else if (c >= 'P' && c <= 'Y') {
      digit = c - 'P';
      bit = true;
    } else if (c == 'Z') {
      bit = true;
    } else if (c == 'L') {
      // A blank digit with the bit 0.
    } else if (i < 3 && c >= 'A' && c <= 'J') {
      digit = c - 'A';
      bit = custom = true;
    } else if (i < 3 && c == 'K') {
      bit = custom = true;
    } else {
      return std::nullopt;
    }
    if (digit < 0) {
      ++blanks;
    } else if (blanks > 0) {
      return std::nullopt;  // a digit after a blank
    } else {
      digits[i] = digit;
    }
    flag[i] = c >= 'P' && c <= 'Z';
    if (i < 3) bits = bits * 2 + (bit ? 1 : 0);
  }
  if (blanks > highestAmbiguity) return std::nullopt;
  const long latitudeMinutes =
      (digits[2] * 10 + digits[3]) * 100 + digits[4] * 10 + digits[5];
  const long latitude =
      centred((digits[0] * 10 + digits[1]) * hundredthsPerDegree + latitudeMinutes, blanks);
  if (digits[2] * 10 + digits[3] >= 60 ||
      latitude > static_cast<long>(latitudeLimit) * hundredthsPerDegree) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < fixedBytes; ++i) {
    if (offsetValue(payload[i]) < 0 || static_cast<unsigned char>(payload[i]) > 127) {
      return std::nullopt;
    }
  }
  int degrees = offsetValue(payload[1]) + (flag[4] ? 100 : 0);
  if (degrees >= 180 && degrees <= 189) {
    degrees -= 80;
  } else if (degrees >= 190 && degrees <= 199) {
    degrees -= 190;
  }
  int minutes = offsetValue(payload[2]);
  if (minutes >= 60) minutes -= 60;
  const int hundredths = offsetValue(payload[3]);
  if (degrees > longitudeLimit || minutes >= 60 || hundredths > 99) return std::nullopt;
  const long longitude =
      centred(degrees * hundredthsPerDegree + minutes * 100 + hundredths, blanks);
  if (longitude > static_cast<long>(longitudeLimit) * hundredthsPerDegree) return std::nullopt;
  const int sp = offsetValue(payload[4]), dc = offsetValue(payload[5]), se = offsetValue(payload[6]);
  int speed = sp * 10 + dc / 10;
  if (speed >= 800) speed -= 800;
  int course = (dc % 10) * 100 + se;
  if (course >= 400) course -= 400;
  if (course > 360 || speed > 999) return std::nullopt;
  const char symbol = payload[7], table = payload[8];
  if (!isSymbolCode(symbol) || !isTextTable(table)) return std::nullopt;

  DestinationPosition result;
  FormPosition& position = result.position;
  position.latitude = coordinateText(latitude, 2, flag[3] ? 'N' : 'S');
  position.longitude = coordinateText(longitude, 3, flag[5] ? 'W' : 'E');
  position.table = table;
  position.symbol = symbol;
  position.hasCourse = true;
  position.course = course;
  position.speed = speed;
  position.length = fixedBytes;
  result.emergency = bits == 0;
  if (bits == 0) {
    result.status = standardStatus[0];
  } else if (custom) {
    result.status = "Custom-" + std::to_string(7 - bits);
  } else {
    result.status = standardStatus[bits];
  }
  // The comment: a radio type first, then perhaps an altitude of three base-91 digits and "}".
  std::size_t at = fixedBytes;
  if (at < payload.size()) {
    const char first = payload[at];
    if (first == '>' || first == ']' || first == '`' || first == '\'') ++at;
  }
  if (payload.size() >= at + 4 && payload[at + 3] == '}' && isBase91(payload[at]) &&
      isBase91(payload[at + 1]) && isBase91(payload[at + 2])) {
    const long metres = base91Value(payload.substr(at, 3)) - altitudeOffsetMetres;
    position.extraText = altitudeText(std::lround(static_cast<double>(metres) * feetPerMetre));
    at += 4;
  }
  result.commentStart = at;
  return result;
}

}  // namespace velt
