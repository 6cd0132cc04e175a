// Tests of the position forms of today's stations read on their own: the worked examples and
// hand-computed cases, and forms with a character out of range refused.
#include "decode/position_forms.h"

#include <gtest/gtest.h>

#include <string>

namespace velt {
namespace {

// Legend: what the case shows; the position text; latitude, table, longitude, symbol as the
// record keeps them ("" for a form that is no position).
struct TextCase {
  const char* name;
  std::string text;
  std::string latitude, longitude;
};

class TextPosition : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextPosition, IsReadAtTheCentreOfItsArea) {
  const auto position = readPosition(GetParam().text);
  if (GetParam().latitude.empty()) {
    EXPECT_FALSE(position.has_value());
    return;
  }
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->latitude, GetParam().latitude);
  EXPECT_EQ(position->longitude, GetParam().longitude);
  EXPECT_EQ(position->length, 19u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, TextPosition,
    ::testing::Values(
        TextCase{"Exact", "4903.50N/07201.75W>", "4903.50N", "07201.75W"},
        TextCase{"SouthEast", "3351.20S\\15112.90E#", "3351.20S", "15112.90E"},
        // Each level of ambiguity: the centre of what the blanked digits leave open.
        TextCase{"Hundredths", "4903.5 N/07201.7 W-", "4903.55N", "07201.75W"},
        TextCase{"Tenths", "4903.  N/07201.  W-", "4903.50N", "07201.50W"},
        TextCase{"Minutes", "490 .  N/0720 .  W-", "4905.00N", "07205.00W"},
        TextCase{"TensOfMinutes", "49  .  N/072  .  W-", "4930.00N", "07230.00W"},
        // The longitude is as vague as its latitude, whatever digits it sends.
        TextCase{"LongitudeFollowsLatitude", "49  .  N/07201.75W-", "4930.00N", "07230.00W"},
        TextCase{"Overlay", "4903.50N907201.75W#", "4903.50N", "07201.75W"},
        TextCase{"Pole", "9000.00N/18000.00W-", "9000.00N", "18000.00W"},
        TextCase{"MinutesOfSixty", "4960.50N/07201.75W-", "", ""},
        TextCase{"PastThePole", "9000.01N/07201.75W-", "", ""},
        TextCase{"PastTheDateLine", "4903.50N/18000.01W-", "", ""},
        TextCase{"DigitAfterABlank", "490 .5 N/07201.75W-", "", ""},
        TextCase{"BlankDegrees", "4 03.50N/07201.75W-", "", ""},
        TextCase{"NoHemisphere", "4903.50X/07201.75W-", "", ""},
        TextCase{"LowerCaseTable", "4903.50Nx07201.75W-", "", ""},
        TextCase{"NoSymbol", "4903.50N/07201.75W", "", ""},
        TextCase{"ControlSymbol", "4903.50N/07201.75W\x01", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Legend: what the case shows; the 13 characters; latitude, table, longitude, symbol, course,
// speed and the text kept ("" latitude for no position).
struct CompressedCase {
  const char* name;
  std::string text;
  std::string latitude, longitude;
  char table;
  bool hasCourse;
  int course, speed;
  std::string extra;
};

class CompressedPosition : public ::testing::TestWithParam<CompressedCase> {};

TEST_P(CompressedPosition, GivesItsPositionCourseSpeedAltitudeOrRange) {
  const CompressedCase& c = GetParam();
  const auto position = readPosition(c.text);
  if (c.latitude.empty()) {
    EXPECT_FALSE(position.has_value());
    return;
  }
  ASSERT_TRUE(position.has_value());
  EXPECT_EQ(position->latitude, c.latitude);
  EXPECT_EQ(position->longitude, c.longitude);
  EXPECT_EQ(position->table, c.table);
  EXPECT_EQ(position->hasCourse, c.hasCourse);
  EXPECT_EQ(position->course, c.course);
  EXPECT_EQ(position->speed, c.speed);
  EXPECT_EQ(position->extraText, c.extra);
  EXPECT_EQ(position->length, 13u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CompressedPosition,
    ::testing::Values(
        // 49.5 N, 72.75 W; course (55-33)x4 = 88, speed 1.08^47 - 1 = 36.2 knots.
        CompressedCase{"CourseSpeed", "/5L!!<*e7>7P[", "4930.00N", "07245.00W", '/', true, 88, 36,
                       ""},
        // The GGA bits of the type byte: 1.002^(50x91 + 60) = 10005 feet.
        CompressedCase{"Altitude", "/5L!!<*e7OS]S", "4930.00N", "07245.00W", '/', false, 0, 0,
                       "/A=010005"},
        // "{": radio range 2 x 1.08^30 = 20 miles.
        CompressedCase{"Range", "/5L!!<*e7>{?!", "4930.00N", "07245.00W", '/', false, 0, 0,
                       "RNG0020"},
        // The worked example: 90 - 11407968 / 380926 = 60.0520 N, range 2 x 1.08^12 = 5 miles.
        CompressedCase{"WorkedExample", "I0-X;T_Wv&{-A", "6003.12N", "02430.27E", 'I', false, 0, 0,
                       "RNG0005"},
        // Course byte "!": course 360.
        CompressedCase{"North", "/5L!!<*e7>!!!", "4930.00N", "07245.00W", '/', true, 360, 0, ""},
        CompressedCase{"OverlayDigit", "c5L!!<*e7>   ", "4930.00N", "07245.00W", '2', false, 0, 0,
                       ""},
        // 90 - 19465319 / 380926 = 38.8999990 N is 38 54.00 to the nearest hundredth of a
        // minute (not 53.99), and 1.08^50 - 1 = 45.9 knots is 46.
        CompressedCase{"Rounded", "/:lWX;\"nA>7SH", "3854.00N", "07703.00W", '/', true, 88, 46,
                       ""},
        // Type "Q" (48: bits 3 and 4 are 10) is a GGA fix: 1.002^(37x91 + 90) = 999.3 feet.
        CompressedCase{"AltitudeOfGga", "\\:l-d;\"YGkF{Q", "3854.60N", "07703.60W", '\\', false,
                       0, 0, "/A=000999"},
        CompressedCase{"SouthEast", "/_X**taWX-   ", "3351.00S", "15112.00E", '/', false, 0, 0, ""},
        CompressedCase{"CapitalOverlay", "D:k5#;\"/T#   ", "3855.80N", "07704.80W", 'D', false, 0,
                       0, ""},
        CompressedCase{"OutOfRangeLatitude", "/5L!|<*e7>7P[", "", "", ' ', false, 0, 0, ""},
        CompressedCase{"OutOfRangeLongitude", "/5L!!<*e}>7P[", "", "", ' ', false, 0, 0, ""},
        CompressedCase{"OutOfRangeCourse", "/5L!!<*e7>|P[", "", "", ' ', false, 0, 0, ""},
        CompressedCase{"PastTheSouthPole", "/{{{{<*e7>7P[", "", "", ' ', false, 0, 0, ""},
        CompressedCase{"BadTable", "k5L!!<*e7>7P[", "", "", ' ', false, 0, 0, ""},
        CompressedCase{"CutShort", "/5L!!<*e7>7P", "", "", ' ', false, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Legend: what the case shows; destination; payload; latitude, longitude, course, speed, status
// and text kept ("" latitude for no position).
struct DestinationCase {
  const char* name;
  std::string destination, payload;
  std::string latitude, longitude;
  int course, speed;
  std::string status, extra;
};

class PositionInDestination : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(PositionInDestination, GivesItsQuadrantCourseSpeedAndMessage) {
  const DestinationCase& c = GetParam();
  const auto decoded = readDestinationPosition(c.destination, c.payload);
  if (c.latitude.empty()) {
    EXPECT_FALSE(decoded.has_value());
    return;
  }
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->position.latitude, c.latitude);
  EXPECT_EQ(decoded->position.longitude, c.longitude);
  EXPECT_EQ(decoded->position.course, c.course);
  EXPECT_EQ(decoded->position.speed, c.speed);
  EXPECT_EQ(decoded->status, c.status);
  EXPECT_EQ(decoded->emergency, c.status == "Emergency");
  EXPECT_EQ(decoded->position.extraText, c.extra);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PositionInDestination,
    ::testing::Values(
        // The worked example: 41 47.26 N, 71 25.21 W, 57 knots, course 435 - 400 = 35.
        DestinationCase{"NorthWest", "TQ4W2V", "`c51!f?>/", "4147.26N", "07125.21W", 35, 57,
                        "En Route", ""},
        DestinationCase{"NorthEast", "TQ4W26", "`c51!f?>/", "4147.26N", "07125.21E", 35, 57,
                        "En Route", ""},
        DestinationCase{"SouthWest", "TQ472V", "`c51!f?>/", "4147.26S", "07125.21W", 35, 57,
                        "En Route", ""},
        DestinationCase{"SouthEast", "TQ4726-9", "'c51!f?>/", "4147.26S", "07125.21E", 35, 57,
                        "En Route", ""},
        // Character 5 ("R": digit 2) adds 100 degrees: 71 + 100 = 171.
        DestinationCase{"Offset", "TQ4WRV", "`c51!f?>/", "4147.26N", "17125.21W", 35, 57,
                        "En Route", ""},
        // "q" = 85, + 100 = 185, - 80 = 105 degrees; "{" = 95, + 100 = 195, - 190 = 5.
        DestinationCase{"OffsetAbove180", "TQ4WRV", "`q51!f?>/", "4147.26N", "10525.21W", 35, 57,
                        "En Route", ""},
        DestinationCase{"OffsetAbove190", "TQ4WRV", "`{51!f?>/", "4147.26N", "00525.21W", 35, 57,
                        "En Route", ""},
        DestinationCase{"Emergency", "414W2V", "`c51!f?>/", "4147.26N", "07125.21W", 35, 57,
                        "Emergency", ""},
        DestinationCase{"OffDuty", "TQTW2V", "`c51!f?>/", "4147.26N", "07125.21W", 35, 57,
                        "Off Duty", ""},
        // D and A are custom bits 1, "4" a bit 0: 110 is Custom-1.
        DestinationCase{"Custom", "DA4W2V", "`c51!f?>/", "3047.26N", "07125.21W", 35, 57,
                        "Custom-1", ""},
        // "Z": the last latitude digit blank; the hundredths of both coordinates are the centre.
        DestinationCase{"Ambiguity", "TQ4W2Z", "`c51!f?>/", "4147.25N", "07125.25W", 35, 57,
                        "En Route", ""},
        // After the radio type "]", "\"3x}": 1 x 8281 + 18 x 91 + 87 - 10000 = 6 m = 20 feet.
        DestinationCase{"Altitude", "TQ4W2V", "`c51!f?>/]\"3x}Hello", "4147.26N", "07125.21W",
                        35, 57, "En Route", "/A=000020"},
        // "[" = 63 minutes, less 60 = 3; "n" = 82 tens of knots: 820 + 3 = 823, less 800 = 23.
        DestinationCase{"MinutesAbove60SpeedAbove800", "S8UU1R", "`i[In;K>/", "3855.12N",
                        "07703.45W", 147, 23, "In Service", ""},
        // The byte 28 is the value 0: " " = 4 gives course 400, less 400 = 0; speed 800 - 800.
        DestinationCase{"ValueZeroByte", "S8UU1R", "`i[Il \x1c>/", "3855.12N", "07703.45W", 0,
                        0, "In Service", ""},
        // South, east, 51 + 100 = 151 degrees, "d" = 72 minutes less 60; custom 011.
        DestinationCase{"SouthEastOffsetOlderFix", "3DF1U0", "'Od>lPb-/", "3351.50S", "15112.34E",
                        270, 5, "Custom-4", ""},
        DestinationCase{"Returning", "S85U1R", "`i[In;K>/", "3855.12N", "07703.45W", 147, 23,
                        "Returning", ""},
        DestinationCase{"Committed", "3XUU1R", "`i[In;K>/", "3855.12N", "07703.45W", 147, 23,
                        "Committed", ""},
        DestinationCase{"Special", "3X5U1R", "`i[In;K>/", "3855.12N", "07703.45W", 147, 23,
                        "Special", ""},
        DestinationCase{"CustomLowestBit", "38FU1R", "`i[In;K>/", "3855.12N", "07703.45W", 147, 23,
                        "Custom-6", ""},
        DestinationCase{"Priority", "38UU1R", "`i[In;K>/", "3855.12N", "07703.45W", 147,
                        23, "Priority", ""},
        DestinationCase{"CustomAllBits", "DIFU1R", "`i[In;K>/", "3855.12N", "07703.45W", 147, 23,
                        "Custom-0", ""},
        // A custom bit among standard ones makes the message custom.
        DestinationCase{"MixedBits", "SIUU1R", "`i[In;K>/", "3855.12N", "07703.45W", 147, 23,
                        "Custom-0", ""},
        // Three digits blank ("Z", "L", "Z"): 38 55.00 N and 077 05.00 W, the centres.
        DestinationCase{"AmbiguityOfMinutes", "S8UZLZ", "`i[In;K>/", "3855.00N", "07705.00W",
                        147, 23, "In Service", ""},
        // After the radio type "`", "\"4{}": 1 x 8281 + 19 x 91 + 90 - 10000 = 100 m = 328 feet.
        DestinationCase{"AltitudeAfterBacktick", "S8UU1R", "`i[In;K>/`\"4{}Up", "3855.12N",
                        "07703.45W", 147, 23, "In Service", "/A=000328"},
        DestinationCase{"LatitudeMinutesOf75", "387U1R", "`i[In;K>/", "", "", 0, 0, "", ""},
        DestinationCase{"BadCharacter", "TQMW2V", "`c51!f?>/", "", "", 0, 0, "", ""},
        DestinationCase{"CustomBitInLongitudeHalf", "TQ4A2V", "`c51!f?>/", "", "", 0, 0, "", ""},
        DestinationCase{"ShortCall", "TQ4W2", "`c51!f?>/", "", "", 0, 0, "", ""},
        DestinationCase{"DigitAfterBlank", "TQLW2V", "`c51!f?>/", "", "", 0, 0, "", ""},
        DestinationCase{"ControlByte", "TQ4W2V", "`c\x10" "1!f?>/", "", "", 0, 0, "", ""},
        DestinationCase{"CutShort", "TQ4W2V", "`c51!f?>", "", "", 0, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourseSpeed, ReadsDigitsAndUnknownValuesAndRefusesOthers) {
  FormPosition p;
  EXPECT_TRUE(readCourseSpeed("088/036", p));
  EXPECT_EQ(p.course, 88);
  EXPECT_EQ(p.speed, 36);
  EXPECT_TRUE(readCourseSpeed(".../005", p));
  EXPECT_EQ(p.course, 0);
  EXPECT_FALSE(readCourseSpeed("361/005", p));
  EXPECT_FALSE(readCourseSpeed("PHG5132", p));
  EXPECT_FALSE(readCourseSpeed("088/03", p));
}

TEST(Altitude, IsWrittenAsTodaysCommentWritesIt) {
  EXPECT_EQ(altitudeText(1234), "/A=001234");
  EXPECT_EQ(altitudeText(-79), "/A=-00079");
}

}  // namespace
}  // namespace velt
