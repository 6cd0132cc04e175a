// Grid squares: locators of positions, and positions of grid-square reports.
#include "geo/grid_squares.h"

#include <algorithm>
#include <cmath>

#include "geo/coordinates.h"

namespace velt {

namespace {

// The character code at a position (from 1) of a text; 0 beyond its end.
int codeAt(std::string_view text, int position) {
  if (position < 1 || position > static_cast<int>(text.size())) return 0;
  return static_cast<unsigned char>(text[position - 1]);
}

// A latitude just short of the north pole: the pole itself belongs to the last row of fields.
constexpr float lastLatitude = 89.99999f;
constexpr int lastField = 17;      // "R"
constexpr int lastSquare = 9;      // "9"
constexpr int lastSubsquare = 23;  // "x"

// The part of x above its whole part rounded down.
float fraction(float x) {
  return x - std::floor(x);
}

// The character of a locator pair: first + index, held to the alphabet (rounding at its far
// edge cannot make an 'S' field or a ':' square).
char letter(char first, float index, int last) {
  const int held = std::max(0, std::min(static_cast<int>(index), last));
  return static_cast<char>(first + held);
}

}  // namespace

std::string positionLocator(float latitude, float longitude) {
  if (!std::isfinite(latitude)) latitude = 0;
  if (!std::isfinite(longitude)) longitude = 0;
  latitude = std::fmax(-90.0f, std::fmin(latitude, lastLatitude));
  // Longitudes beyond the date line go round the globe, into (-180, 180].
  longitude = longitude - 360 * std::floor((longitude + 180) / 360);
  if (longitude == -180) longitude = 180;

  const float longitudeField = std::floor((180 - longitude) / 20);
  const float latitudeField = std::floor((latitude + 90) / 10);
  const float longitudeSquare = std::floor(((180 - longitude) - 20 * longitudeField) / 2);
  const float latitudeSquare = std::floor(latitude - 10 * std::floor(latitude / 10));
  const float halfLongitude = longitude / 2;
  const float longitudeSubsquare = halfLongitude == std::floor(halfLongitude)
                                       ? 0
                                       : std::floor((60 - 60 * fraction(halfLongitude)) / 2.5f);
  const float latitudeSubsquare = std::floor(fraction(latitude) * 60 / 2.5f);

  std::string locator(6, ' ');
  locator[0] = letter('A', longitudeField, lastField);
  locator[1] = letter('A', latitudeField, lastField);
  locator[2] = letter('0', longitudeSquare, lastSquare);
  locator[3] = letter('0', latitudeSquare, lastSquare);
  locator[4] = letter('a', longitudeSubsquare, lastSubsquare);
  locator[5] = letter('a', latitudeSubsquare, lastSubsquare);
  return locator;
}

GridReportPosition gridReportPosition(std::string_view line, int offset,
                                      std::string_view callsign) {
  GridReportPosition report;
  auto c = [&](int k) { return codeAt(line, offset + k); };
  // The sender's callsign, padded to nine characters, spreads the stations of one square.
  auto s = [&](int k) {
    const int code = codeAt(callsign, k);
    return code == 0 ? ' ' : code;
  };
  const bool square = c(6) == ']';
  const bool subsquare = !square && c(8) == ']';
  if (!square && !subsquare) return report;
  // Field letters "A"-"R", square digits, subsquare letters "a"-"x" (or "A"-"X", read as the
  // same): anything else names no place on the globe.
  auto within = [](int code, char first, char last) { return code >= first && code <= last; };
  if (!within(c(2), 'A', 'R') || !within(c(3), 'A', 'R') || !within(c(4), '0', '9') ||
      !within(c(5), '0', '9')) {
    return report;
  }
  int subLongitude = c(6), subLatitude = c(7);
  if (subsquare) {
    if (within(subLongitude, 'A', 'X')) subLongitude += 'a' - 'A';
    if (within(subLatitude, 'A', 'X')) subLatitude += 'a' - 'A';
    if (!within(subLongitude, 'a', 'x') || !within(subLatitude, 'a', 'x')) return report;
  }

  // Field letters count 20 degrees of longitude (west positive) and 10 of latitude from "A".
  float longitude = 1480 - 20 * c(2);
  float latitude = 10 * c(3) - 740;
  longitude = longitude - (2 * c(4) - 96);
  latitude = latitude + (c(5) - 48);
  if (subsquare) {
    // Subsquares are 5 minutes of longitude by 2.5 of latitude; the point lies a little inside.
    longitude = longitude - (5 * subLongitude - 485) / 60.0f - 0.02f;
    latitude = latitude + (subLatitude - 97) * 2.5f / 60.0f + 0.01f;
    longitude = longitude - (s(9) + s(3) - 110) / 1200.0f;
    latitude = latitude + (s(1) + s(2) - 110) / 2400.0f;
    report.comment = subsquareReportComment;
  } else {
    longitude = longitude - 0.5f - (s(9) + s(3) - 96) / 32.0f;
    latitude = latitude + (s(1) + s(2) - 110) / 96.0f;
    report.comment = squareReportComment;
  }
  // The far edge of the last field and the callsign's spread can still pass a pole or the date
  // line: such a report gets no position rather than a garbage one.
  if (!(std::fabs(latitude) <= 90 && std::fabs(longitude) <= 180)) return {};
  report.latitude = latitude;
  report.longitude = longitude;

  const PositionText text = formatPosition(latitude, longitude);
  std::string position = "/" + text.latitude + "/" + text.longitude;
  // Only the precision the locator carries is written: tenths of a minute for a subsquare, whole
  // minutes for a square.
  auto blankAt = [&](int first, int last) {
    for (int i = first; i <= last && i <= static_cast<int>(position.size()); ++i)
      position[i - 1] = ' ';
  };
  if (subsquare) {
    blankAt(8, 8);
    blankAt(18, 18);
  } else {
    blankAt(6, 8);
    blankAt(16, 18);
  }
  report.positionText = position;
  return report;
}

}  // namespace velt
