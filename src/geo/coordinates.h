// Positions as text and as numbers, typed position entry, the cursor readout, bearing and range.
//
// Numeric positions are single-precision degrees, latitude positive north, longitude positive WEST.
// A latitude text is 8 characters (DDmm.mmN), a longitude text 9 (DDDmm.mmW); in a station record
// the position text stands at columns 26-43.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velt {

struct DataStore;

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

// Writes a position as its latitude and longitude texts.
PositionText formatPosition(float latitude, float longitude);

// Asks the operator for a latitude and a longitude on the prompt row; leaves the result in
// cursorPosition (19 characters when accepted, "//" when both answers were empty).
void enterPosition(DataStore& store);

// Moves the map cursor mark to the cursor position, recomputes cursorPosition and rewrites the
// readout in rows 1-3 (deferred while keys come faster than every 0.1 second).
void showCursorReadout(DataStore& store);

// Flat-earth bearing and range from one position to another; cosLat is the cosine factor of the
// reference latitude.
BearingRange flatBearingRange(float fromLat, float fromLon, float toLat, float toLon, float cosLat);

}  // namespace velt
