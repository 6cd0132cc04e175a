// Grid squares: the six-character locator of a position, and the approximate position of a
// grid-square report heard from another station.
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

// The six-character locator of a position (longitude positive west): field letters "A"-"R",
// square digits, subsquare letters "a"-"x", longitude before latitude in each pair, for example
// FM18jx for 38.98533 N, 77.20567 W. A latitude at or beyond a pole lies in the last (or first)
// row of fields, and a longitude beyond the date line is taken round the globe, so that every
// position gives a locator of the standard alphabet.
std::string positionLocator(float latitude, float longitude);

// The reference point of the square in a "[" report: line is the packet line, offset the position
// (from 1) of the character before the "[", callsign the sender padded to nine characters. The
// 4-character form ("]" at offset + 6) is spread over the square by the callsign so that the
// stations of one square do not overlap; the 6-character form ("]" at offset + 8) lies inside its
// subsquare. Returns an empty position text when neither form is present, or when the
// characters name no square (field letters outside "A"-"R", square characters that are not
// digits, subsquare letters outside "a"-"x"; upper-case subsquare letters are read as lower case),
// or when the point would lie beyond a pole or the date line.
GridReportPosition gridReportPosition(std::string_view line, int offset, std::string_view callsign);

}  // namespace velt
