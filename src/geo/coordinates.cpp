// Position texts and numbers and flat bearing/range.
#include "geo/coordinates.h"

#include <algorithm>

#include <cctype>
#include <cmath>

#include "base/text_helpers.h"
#include "core/number_text.h"

namespace velt {

namespace {

constexpr float milesPerDegree = 73;

// The five-character minutes field, cut from the number text of the minutes.
std::string minutesField(float minutes) {
  if (minutes < 0.1f) {
    // The minutes come to the thousandth: a twentieth of a hundredth more cuts a float such as
    // 0.01999999 to the 2 it stands for, and no true thousandth up.
    int hundredths = static_cast<int>(std::floor(static_cast<double>(minutes) * 100 + 0.05));
    return "00.0" + std::to_string(hundredths % 10);
  }
  std::string field;
  if (minutes < 1) {
    field = "00" + numberDigits(minutes) + "   ";
  } else if (minutes < 10) {
    field = "0" + numberDigits(minutes) + "    ";
  } else {
    field = numberDigits(minutes) + "    ";
  }
  return field.substr(0, 5);
}

// Degree digits, minutes field and hemisphere letter of one coordinate.
std::string coordinateText(float value, int degreeDigits, char positiveLetter,
                           char negativeLetter) {
  char letter = std::floor(value) >= 0 ? positiveLetter : negativeLetter;
  float magnitude = std::fabs(value);
  float degrees = std::floor(magnitude);
  // A single-precision number holds a position to about a ten-thousandth of a minute, below or
  // above the text it was read from (59.12' is held as 59.119949'). Cut at once, such minutes
  // would come out one hundredth lower: a station hooked at 4000.02N would read out, and an object
  // placed on it would be stored, at 4000.01N, and lower again at each round. The minutes are
  // therefore taken to the thousandth before the field is cut to its hundredths.
  const double exactMinutes =
      static_cast<double>(minutesPerDegree) * (static_cast<double>(magnitude) - degrees);
  const float minutes = static_cast<float>(std::round(exactMinutes * 1000) / 1000);
  std::string digits = std::string(degreeDigits - 1, '0') + numberDigits(degrees);
  digits = lastCharacters(digits, static_cast<std::size_t>(degreeDigits));
  return digits + minutesField(minutes) + letter;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// One coordinate of a position text: degreeDigits digits up to limit, the minutes "mm.mm" (blanks
// from some point on), and one of the two hemisphere letters.
bool isPossibleCoordinate(std::string_view field, int degreeDigits, int limit, char oneLetter,
                          char otherLetter) {
  const std::size_t width = static_cast<std::size_t>(degreeDigits) + 6;
  if (field.size() != width) return false;
  int degrees = 0;
  for (int i = 0; i < degreeDigits; ++i) {
    if (!isDigit(field[i])) return false;
    degrees = degrees * 10 + (field[i] - '0');
  }
  const std::string_view minutes = field.substr(static_cast<std::size_t>(degreeDigits), 5);
  bool blanked = false;
  int wholeMinutes = 0;
  bool anyMinutes = false;
  for (std::size_t i = 0; i < minutes.size(); ++i) {
    const char c = minutes[i];
    if (i == 2) {
      if (c == ' ') {
        blanked = true;
      } else if (c != '.') {
        return false;
      }
    } else if (isDigit(c)) {
      if (blanked) return false;
      if (i < 2) wholeMinutes = wholeMinutes * 10 + (c - '0');
      if (c != '0') anyMinutes = true;
    } else if (c == ' ') {
      blanked = true;
    } else {
      return false;
    }
  }
  if (wholeMinutes >= 60 || degrees > limit) return false;
  if (degrees == limit && anyMinutes) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(field.back())));
  return letter == oneLetter || letter == otherLetter;
}

}  // namespace

bool isPossiblePosition(std::string_view record) {
  if (record.size() < 43) return false;
  return isPossibleCoordinate(record.substr(25, 8), 2, 90, 'N', 'S') &&
         isPossibleCoordinate(record.substr(34, 9), 3, 180, 'E', 'W');
}

LatLon parsePosition(std::string_view record, float latitudeIfUnmarked) {
  LatLon position;
  position.latitude = latitudeIfUnmarked;
  // Columns past the end of the record read as blanks, which add nothing to a value.
  float latDegrees = textValue(columnsWithin(record, 26, 27));
  float latMinutes = textValue(columnsWithin(record, 28, 32));
  char latLetter = upperAt(record, 33);
  if (latLetter == 'N') {
    position.latitude = latDegrees + latMinutes / minutesPerDegree;
  } else if (latLetter == 'S') {
    position.latitude = -latDegrees - latMinutes / minutesPerDegree;
  }
  position.longitude = textValue(columnsWithin(record, 35, 37)) +
                       textValue(columnsWithin(record, 38, 42)) / minutesPerDegree;
  if (upperAt(record, 43) == 'E') position.longitude = -position.longitude;
  return position;
}

PositionText formatPosition(float latitude, float longitude) {
  return PositionText{coordinateText(latitude, 2, 'N', 'S'),
                      coordinateText(longitude, 3, 'W', 'E')};
}

BearingRange flatBearingRange(float fromLat, float fromLon, float toLat, float toLon,
                              float cosLat) {
  float dx = (toLon - fromLon) * cosLat;  // positive when the target lies west
  float dy = toLat - fromLat;             // positive north
  BearingRange result;
  // Positions far out of range (a damaged record) are held to a range an int can carry.
  constexpr float farMiles = 1e9f;
  const float miles = milesPerDegree * std::sqrt(dx * dx + dy * dy);
  result.rangeMiles = std::isfinite(miles) ? static_cast<int>(std::floor(std::min(miles, farMiles)))
                                           : static_cast<int>(farMiles);
  if (dx == 0) {
    result.bearing = dy >= 0 ? 0 : 180;
  } else {
    int b = static_cast<int>(std::floor(degreesPerRadian * std::atan(dy / dx)));
    result.bearing = dx > 0 ? b + 270 : b + 90;
  }
  return result;
}

}  // namespace velt
