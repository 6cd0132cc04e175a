// Positions as text and as numbers, bearing and range. (Typed entry is ui/position_entry.h, the
// cursor readout map/cursor_readout.h.)
//
// Numeric positions are single-precision degrees, latitude positive north, longitude positive WEST.
// A latitude text is 8 characters (DDmm.mmN), a longitude text 9 (DDDmm.mmW); in a station record
// the position text stands at columns 26-43.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velt {

constexpr float minutesPerDegree = 60;
// A radian in degrees as the station reckons bearings and course vectors (the map's cosine of the
// latitude reckons more closely).
constexpr float degreesPerRadian = 57.3f;

// The working position text: "/" + latitude text + "/" + longitude text (19 characters). Any other
// length means no position; a cancelled entry leaves "//".
constexpr std::size_t cursorPositionLength = 19;

struct GeoState {
  std::string cursorPosition;  // "/" + latitude text + "/" + longitude text, 19 characters
};

struct LatLon {
  float latitude = 0;
  float longitude = 0;  // west positive
};

struct PositionText {
  std::string latitude;   // 8 characters
  std::string longitude;  // 9 characters
};

struct BearingRange {
  int bearing = 0;     // whole degrees, normally 0 to 359
  int rangeMiles = 0;  // whole miles
};

// Reads the position text at column 26 of a record. A latitude letter other than N or S (either
// case) leaves the latitude at latitudeIfUnmarked; any longitude letter but E means west.
LatLon parsePosition(std::string_view record, float latitudeIfUnmarked = 0);

// True when the position text at column 26 of a record names a place on the globe: latitude
// "DDmm.mm" up to 90 degrees with N or S, longitude "DDDmm.mm" up to 180 degrees with E or W
// (letters in either case), minutes below 60 and none beyond the pole or the date line. The
// trailing digits of the minutes (and the point before them) may be blanks: a position made
// vague on purpose, as a grid-square report's is. Letters or marks among the digits, blank
// degrees and a text cut short are no position.
bool isPossiblePosition(std::string_view record);

// Writes a position as its latitude and longitude texts.
PositionText formatPosition(float latitude, float longitude);

// Flat-earth bearing and range from one position to another; cosLat is the cosine factor of the
// reference latitude.
BearingRange flatBearingRange(float fromLat, float fromLon, float toLat, float toLon, float cosLat);

}  // namespace velt
