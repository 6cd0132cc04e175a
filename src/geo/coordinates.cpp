// Position texts and numbers, the typed position entry, the cursor readout and flat bearing/range.
#include "geo/coordinates.h"

#include <algorithm>

#include <cctype>
#include <cmath>

#include "core/data_store.h"
#include "core/number_text.h"
#include "map/projection.h"
#include "ui/prompts.h"

namespace velt {

namespace {

constexpr float minutesPerDegree = 60;
constexpr float degreesPerRadianForBearing = 57.3f;
constexpr float milesPerDegree = 73;
constexpr float cursorMarkRadiusPx = 4;
constexpr int cursorMarkColour = 14;
constexpr int readoutFrameColour = 12;
constexpr float readoutDeferSeconds = 0.1f;
constexpr float readoutFrameRightPx = 126;

// Columns first..last (from 1) of a text; missing columns read as blanks.
std::string recordColumns(std::string_view text, std::size_t first, std::size_t last) {
  std::string out;
  for (std::size_t column = first; column <= last; ++column) {
    out.push_back(column <= text.size() ? text[column - 1] : ' ');
  }
  return out;
}

char upperAt(std::string_view text, std::size_t column) {
  if (column > text.size()) return ' ';
  return static_cast<char>(std::toupper(static_cast<unsigned char>(text[column - 1])));
}

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The last n characters of a text (the whole text when it is shorter).
std::string lastCharacters(const std::string& text, std::size_t n) {
  return text.size() <= n ? text : text.substr(text.size() - n);
}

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

void writeReadout(DataStore& store, const PositionText& text) {
  Screen& screen = store.platform.screen();
  screen.locate(1, 1);
  screen.print(" Rng" + lastCharacters("  " + numberText(store.view.rangeMiles), 4) + " Miles  ",
               false);
  screen.locate(2, 1);
  screen.print(" Lat  " + text.latitude.substr(0, 2) + " " + lastCharacters(text.latitude, 6),
               false);
  screen.locate(3, 1);
  screen.print(" Lon " + text.longitude.substr(0, 3) + " " + lastCharacters(text.longitude, 6),
               false);
  screen.box(0, 0, readoutFrameRightPx, store.program.rows.h3, readoutFrameColour);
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

void enterPosition(DataStore& store) {
  Screen& screen = store.platform.screen();
  std::string& position = store.geo.cursorPosition;
  for (;;) {
    clearPromptRow(store);
    std::string latitude = store.platform.lineEntry("Latitude (DDmm.xxN)");
    clearPromptRow(store);
    std::string longitude = store.platform.lineEntry("Longitude (DDDmm.xxW)");
    position = upperCase("/" + latitude + "/" + longitude);
    if (position.size() == cursorPositionLength) break;
    if (position.size() == 2) {
      clearPromptRow(store);
      position = "//";
      break;
    }
    screen.locate(22, 1);
    screen.print("Redo from start...", false);
  }
  store.settings.ownPositionUnset = false;
}

void showCursorReadout(DataStore& store) {
  Screen& screen = store.platform.screen();
  MapView& view = store.view;
  screen.circle(view.cursorScreenX, view.cursorScreenY, cursorMarkRadiusPx, 0);
  view.cursorScreenX = lonToScreenX(store, view.cursorLongitude);
  view.cursorScreenY = latToScreenY(store, view.cursorLatitude);
  screen.circle(view.cursorScreenX, view.cursorScreenY, cursorMarkRadiusPx, cursorMarkColour);

  PositionText text = formatPosition(view.cursorLatitude, view.cursorLongitude);
  store.geo.cursorPosition = "/" + text.latitude + "/" + text.longitude;

  // While an arrow key repeats quickly only the mark moves; the key dispatcher redoes the readout
  // once the keys have paused for 0.1 second.
  if (std::fabs(store.platform.seconds() - store.keys.lastKeyTime) > readoutDeferSeconds) {
    writeReadout(store, text);
    store.keys.cursorReadoutPending = false;
  } else {
    store.keys.cursorReadoutPending = true;
  }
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
