// Grid squares: the approximate position of a grid-square report heard from another station.
#pragma once

#include <string>
#include <string_view>

namespace velt {

struct GridReportPosition {
  float latitude = 0, longitude = 0;  // degrees, longitude positive west
  std::string positionText;  // "/" + latitude text + "/" + longitude text, precision reduced
  std::string comment;       // its first character serves as the record's symbol
};

constexpr const char* squareReportComment = "Grid SQ rept (not shown below 128 mi)";
constexpr const char* subsquareReportComment = "?Grid SQ rept (not shown below 8 mi)";

// The reference point of the square in a "[" report: line is the packet line, offset the position
// (from 1) of the character before the "[", callsign the sender padded to nine characters. The
// 4-character form ("]" at offset + 6) is spread over the square by the callsign so that the
// stations of one square do not overlap; the 6-character form ("]" at offset + 8) lies inside its
// subsquare. Returns an empty position text when neither form is present.
GridReportPosition gridReportPosition(std::string_view line, int offset, std::string_view callsign);

}  // namespace velt
