// Position texts and numbers and flat bearing/range.
#include "geo/coordinates.h"

#include <algorithm>

#include <cctype>
#include <cmath>

#include "base/text_helpers.h"
#include "core/number_text.h"

namespace velt {

namespace {

constexpr float minutesPerDegree = 60;
constexpr float degreesPerRadianForBearing = 57.3f;
constexpr float milesPerDegree = 73;

// The five-character minutes field, cut from the number text of the minutes.
std::string minutesField(float minutes) {
  if (minutes < 0.1f) {
    int hundredths = static_cast<int>(std::floor(minutes * 100));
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
  float minutes = minutesPerDegree * (magnitude - degrees);
  std::string digits = std::string(degreeDigits - 1, '0') + numberDigits(degrees);
  digits = lastCharacters(digits, static_cast<std::size_t>(degreeDigits));
  return digits + minutesField(minutes) + letter;
}

}  // namespace

LatLon parsePosition(std::string_view record, float latitudeIfUnmarked) {
  LatLon position;
  position.latitude = latitudeIfUnmarked;
  float latDegrees = textValue(recordColumns(record, 26, 27));
  float latMinutes = textValue(recordColumns(record, 28, 32));
  char latLetter = upperAt(record, 33);
  if (latLetter == 'N') {
    position.latitude = latDegrees + latMinutes / minutesPerDegree;
  } else if (latLetter == 'S') {
    position.latitude = -latDegrees - latMinutes / minutesPerDegree;
  }
  position.longitude = textValue(recordColumns(record, 35, 37)) +
                       textValue(recordColumns(record, 38, 42)) / minutesPerDegree;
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
    int b = static_cast<int>(std::floor(degreesPerRadianForBearing * std::atan(dy / dx)));
    result.bearing = dx > 0 ? b + 270 : b + 90;
  }
  return result;
}

}  // namespace velt
