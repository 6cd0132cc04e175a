// Grid squares: the approximate position of a grid-square report heard from another station.
#include "geo/grid_squares.h"

#include "geo/coordinates.h"

namespace velt {

namespace {

// The character code at a position (from 1) of a text; 0 beyond its end.
int codeAt(std::string_view text, int position) {
  if (position < 1 || position > static_cast<int>(text.size())) return 0;
  return static_cast<unsigned char>(text[position - 1]);
}

}  // namespace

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

  // Field letters count 20 degrees of longitude (west positive) and 10 of latitude from "A".
  float longitude = 1480 - 20 * c(2);
  float latitude = 10 * c(3) - 740;
  longitude = longitude - (2 * c(4) - 96);
  latitude = latitude + (c(5) - 48);
  if (subsquare) {
    // Subsquares are 5 minutes of longitude by 2.5 of latitude; the point lies a little inside.
    longitude = longitude - (5 * c(6) - 485) / 60.0f - 0.02f;
    latitude = latitude + (c(7) - 97) * 2.5f / 60.0f + 0.01f;
    longitude = longitude - (s(9) + s(3) - 110) / 1200.0f;
    latitude = latitude + (s(1) + s(2) - 110) / 2400.0f;
    report.comment = subsquareReportComment;
  } else {
    longitude = longitude - 0.5f - (s(9) + s(3) - 96) / 32.0f;
    latitude = latitude + (s(1) + s(2) - 110) / 96.0f;
    report.comment = squareReportComment;
  }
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
