// The position forms of today's stations, read into the position texts of a station record: the
// 19-character text position (with its blanked digits of ambiguity), the 13-character compressed
// position (base-91 digits), and the position carried in the destination call.
//
// Every reader checks every character: a form with a character out of its range is no position
// (the result is empty), and the caller then treats the payload as text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velt {

struct FormPosition {
  std::string latitude;   // 8 characters "DDMM.mmN", the centre of an ambiguous area
  std::string longitude;  // 9 characters "DDDMM.mmW"
  char table = '/';       // symbol table, or the overlay character (column 34 of the record)
  char symbol = ' ';      // symbol code (column 44)
  bool hasCourse = false;
  int course = 0;         // degrees, 1..360; 0 unknown
  int speed = 0;          // knots
  std::string extraText;  // what the form says besides: "/A=001234" or "RNG0012", else empty
  std::size_t length = 0; // characters of the payload the position took
};

// "4903.50N/07201.75W>": latitude, table, longitude, symbol; trailing minute digits (and then
// minute digits of either coordinate) may be blanks, up to the whole minutes.
std::optional<FormPosition> readTextPosition(std::string_view text);

// "/5L!!<*e7>7P[": table, four latitude and four longitude digits of base 91, symbol, then course
// and speed, altitude or range, and the type byte.
std::optional<FormPosition> readCompressedPosition(std::string_view text);

// The text position or the compressed one, by the first character: a digit or a blank begins a
// text position.
std::optional<FormPosition> readPosition(std::string_view text);

// The same test as readPosition without reading the position into texts: true when the text
// begins with a position.
bool isPositionForm(std::string_view text);

// "ccc/sss" after a text position's symbol: course 001..360 (000, blanks or dots unknown) and
// speed in knots. False (and nothing set) when the seven characters are no such extension.
bool readCourseSpeed(std::string_view text, FormPosition& position);

// The position in the destination call (6 characters, any SSID ignored) and the payload's bytes
// 2 to 9; the comment is what follows them, the radio type and altitude taken out.
struct DestinationPosition {
  FormPosition position;
  std::string status;       // "En Route", "Emergency", "Custom-3", ...
  bool emergency = false;   // the three standard bits are all 0
  std::size_t commentStart = 0;  // index in the payload where the free comment begins
};
std::optional<DestinationPosition> readDestinationPosition(std::string_view destination,
                                                           std::string_view payload);

// A coordinate in degrees (latitude positive north, longitude positive east) as the position text
// of a record, rounded to hundredths of a minute.
std::string latitudeText(double degrees);
std::string longitudeText(double degrees);

// Altitude in feet as today's comment writes it: "/A=" and six digits, or "-" and five.
std::string altitudeText(long feet);

}  // namespace velt
