// Position texts and numbers, bearing and range.
#include "geo/coordinates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace velt {
namespace {

// A record text with the position text at column 26.
std::string recordWith(const std::string& position) {
  // The 25 blanks put the latitude in columns 26 to 33, the slash in 34 and the longitude in 35 to
  // 43, counted from 1.
  return std::string(25, ' ') + position;
}

// Expected values are in degrees, north and west positive, so an east longitude is negative.
struct ParseCase {
  const char* legend;
  const char* position;
  float latitude;
  float longitude;
};

TEST(ParsePosition, ReadsDegreesMinutesAndHemispheres) {
  // Degrees plus minutes / 60: 3859.12N is 38 + 59.12 / 60 = 38.98533. Blanks after the minutes
  // add nothing, so 3830 with three blanks is 38.5.
  const ParseCase cases[] = {
      {"north and west", "3859.12N/07712.34W", 38.98533f, 77.20567f},
      {"south and east", "3859.12S/07712.34E", -38.98533f, -77.20567f},
      {"lower-case letters act like upper case", "3859.12s/07712.34e", -38.98533f, -77.20567f},
      {"lower-case north", "3859.12n/07712.34w", 38.98533f, 77.20567f},
      {"minutes field with blanks", "3830   N/07715   W", 38.5f, 77.25f},
      {"the 60-minute field reads as the next degree", "0060   N/00000.00W", 1.0f, 0.0f},
      {"no digits read as 0", "  .  N/   .  W", 0.0f, 0.0f},
      {"the null position", "0000.00N/00000.00W", 0.0f, 0.0f},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.legend);
    LatLon position = parsePosition(recordWith(c.position));
    // Single-precision values near 77 lie about 0.0000076 apart, so the tolerance leaves room for
    // little more than one step.
    EXPECT_NEAR(position.latitude, c.latitude, 1e-5);
    EXPECT_NEAR(position.longitude, c.longitude, 1e-5);
  }
}

TEST(ParsePosition, UnknownLatitudeLetterKeepsThePreviousLatitude) {
  // The second argument is the latitude to fall back on. It must come back unchanged, hence the
  // exact comparison.
  LatLon position = parsePosition(recordWith("3859.12X/07712.34Q"), 12.5f);
  EXPECT_EQ(position.latitude, 12.5f);
  // Any longitude letter but E means west.
  EXPECT_NEAR(position.longitude, 77.20567f, 1e-5);
}

TEST(ParsePosition, ShortRecordReadsMissingColumnsAsBlanks) {
  // The six characters end long before column 26, so digits and hemisphere letters all read as
  // blanks, and no earlier latitude is passed.
  LatLon position = parsePosition("N0CALL");
  EXPECT_EQ(position.latitude, 0.0f);
  EXPECT_EQ(position.longitude, 0.0f);
}

// This check is stricter than parsePosition, which reads 60 minutes as the next degree and letter
// Q as west; both are refused here. The limits 90 and 180 themselves pass, and blanks may only
// trail in the minutes.
TEST(IsPossiblePosition, OnlyPlacesOnTheGlobeAreAccepted) {
  struct Case {
    const char* legend;
    const char* position;
    bool possible;
  };
  const Case cases[] = {
      {"an ordinary position", "3859.12N/07712.34W", true},
      {"south and east, lower-case letters", "3859.12s/07712.34e", true},
      {"the poles and the date line", "9000.00N/18000.00E", true},
      {"trailing minute digits blank", "3859.1 N/07712.  W", true},
      {"a square's whole minutes", "3830   N/07715   W", true},
      {"no minute digits at all", "38  .  N/077  .  W", true},
      {"the null position", "0000.00N/00000.00W", true},
      {"latitude 99", "9912.00N/07712.34W", false},
      {"longitude 999", "3859.12N/99912.34W", false},
      {"beyond the pole", "9000.01N/07712.34W", false},
      {"beyond the date line", "3859.12N/18000.50W", false},
      {"latitude minutes of 75", "3875.12N/07712.34W", false},
      {"longitude minutes of 60", "3859.12N/07760.00W", false},
      {"a letter among the latitude digits", "38A9.12N/07712.34W", false},
      {"a letter among the longitude digits", "3859.12N/077O2.34W", false},
      {"a sign in front", "-859.12N/07712.34W", false},
      {"a comma for the point", "3859,12N/07712.34W", false},
      {"a digit after a blank", "385 .12N/07712.34W", false},
      {"blank degrees", " 859.12N/07712.34W", false},
      {"hemisphere X", "3859.12X/07712.34W", false},
      {"longitude letter Q", "3859.12N/07712.34Q", false},
      {"no longitude letter", "3859.12N/07712.34 ", false},
      {"cut short", "3859.12N/0771", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPossiblePosition(recordWith(c.position)), c.possible) << c.legend;
  }
  // parsePosition reads this same record as 0, 0, a valid place, so only this check tells a
  // missing position from a real one.
  EXPECT_FALSE(isPossiblePosition("N0CALL"));
}

struct FormatCase {
  const char* legend;
  float latitude;
  float longitude;
  const char* latitudeText;
  const char* longitudeText;
};

// The sign shows only in the hemisphere letter: -0.5 becomes 0030 and S. Decimals are cut, so
// 59.23456 minutes gives 59.23. The last case is the largest float below 1; its 59.9999964 minutes
// are written as 60 without a carry into the degrees.
TEST(FormatPosition, WritesEveryMinutesFieldRule) {
  const FormatCase cases[] = {
      {"whole minutes leave three blanks", 38.5f, 77.25f, "3830   N", "07715   W"},
      {"south and east", -38.5f, -77.25f, "3830   S", "07715   E"},
      {"whole degrees and zero", -38.0f, 0.0f, "3800.00S", "00000.00W"},
      {"between -1 and 0 is 00 and S", -0.5f, 1.0f, "0030   S", "00100.00W"},
      // Whole degrees of 0 keep the minutes exact to seven digits in single precision.
      {"below 0.1 minute: hundredths digit", 0.05f / 60, 0.0f, "0000.05N", "00000.00W"},
      {"below 1 minute, one decimal", 0.5f / 60, 0.53f / 60, "0000.5 N", "00000.53W"},
      {"below 10 minutes", 5.25f / 60, 5.5f / 60, "0005.25N", "00005.5 W"},
      {"one decimal leaves a blank", 59.2f / 60, 177.5f, "0059.2 N", "17730   W"},
      {"two decimals kept, not rounded", 38.0f + 59.23456f / 60, 77.0f + 12.345678f / 60,
       "3859.23N", "07712.34W"},
      {"minutes a hair below 60 are written as 60", 0.99999994f, 0.0f, "0060   N", "00000.00W"},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.legend);
    PositionText text = formatPosition(c.latitude, c.longitude);
    EXPECT_EQ(text.latitude, c.latitudeText);
    EXPECT_EQ(text.longitude, c.longitudeText);
  }
}

TEST(FormatPosition, TextsReadBackToThePosition) {
  const float positions[][2] = {{38.98533f, 77.20567f}, {-33.8675f, -151.207f}, {0.99999994f, 0}};
  for (const auto& p : positions) {
    PositionText text = formatPosition(p[0], p[1]);
    LatLon back = parsePosition(recordWith(text.latitude + "/" + text.longitude));
    // Cutting to hundredths loses up to 0.01 minute, or 0.01 / 60 degree; the extra 1e-5 covers
    // single-precision rounding. The third pair goes through the text 0060 and must still read
    // back as about 1 degree.
    EXPECT_NEAR(back.latitude, p[0], 0.01f / 60 + 1e-5);
    EXPECT_NEAR(back.longitude, p[1], 0.01f / 60 + 1e-5);
  }
}

// A position text read in and written out again stands for the same place, to the hundredth of a
// minute: a station hooked on the map reads out, and an object placed on it is stored, where its
// report put it (a cut of the single-precision minutes wrote many of them one hundredth lower).
TEST(FormatPosition, ATextReadInIsWrittenOutForTheSamePlace) {
  char typed[24];
  for (int degrees : {0, 1, 38, 40, 89}) {
    for (int hundredths = 0; hundredths < 6000; ++hundredths) {
      const int longitudeDegrees = degrees * 2 + (degrees > 40 ? 1 : 0);  // 0, 2, 76, 80, 179
      std::snprintf(typed, sizeof typed, "%02d%02d.%02dN/%03d%02d.%02dW", degrees, hundredths / 100,
                    hundredths % 100, longitudeDegrees, (5999 - hundredths) / 100,
                    (5999 - hundredths) % 100);
      const LatLon read = parsePosition(recordWith(typed));
      const PositionText written = formatPosition(read.latitude, read.longitude);
      const LatLon again = parsePosition(recordWith(written.latitude + "/" + written.longitude));
      ASSERT_EQ(again.latitude, read.latitude) << typed << " written " << written.latitude;
      ASSERT_EQ(again.longitude, read.longitude) << typed << " written " << written.longitude;
    }
  }
}

struct BearingCase {
  const char* legend;
  float toLat;
  float toLon;  // west positive; from (0, 0) with cosLat 1
  int bearing;
  int range;
};

// The bearing is not confined to 0 to 359: just off north it is 360 on the west side and -1 on the
// east, and code using it must accept both. The diagonal range is 73 x 1.414 = 103.2, cut to 103.
TEST(FlatBearingRange, FollowsItsRoundingRules) {
  const BearingCase cases[] = {
      {"due west", 0, 1, 270, 73},
      {"due east", 0, -1, 90, 73},
      {"due north: one degree reads 73 miles", 1, 0, 0, 73},
      {"due south", -1, 0, 180, 73},
      {"north-west", 1, 1, 315, 103},
      {"south-east", -1, -1, 135, 103},
      {"north-east rounds down to 44", 1, -1, 44, 103},
      {"south-west rounds down to 224", -1, 1, 224, 103},
      {"nearly north from the west side", 1, 0.00005f, 360, 73},
      {"nearly north from the east side", 1, -0.00005f, -1, 73},
      {"nearly south from the west side", -1, 0.00005f, 179, 73},
      {"nearly south from the east side", -1, -0.00005f, 180, 73},
      {"the same point", 0, 0, 0, 0},
  };
  for (const BearingCase& c : cases) {
    SCOPED_TRACE(c.legend);
    BearingRange result = flatBearingRange(0, 0, c.toLat, c.toLon, 1);
    EXPECT_EQ(result.bearing, c.bearing);
    EXPECT_EQ(result.rangeMiles, c.range);
  }
}

TEST(FlatBearingRange, LongitudeShrinksWithTheCosineFactor) {
  // The factor 0.5 is passed in directly and is not the cosine of latitude 40, which is about
  // 0.77. Only the longitude difference counts here, as both latitudes are equal.
  BearingRange result = flatBearingRange(40, 80, 40, 81, 0.5f);
  EXPECT_EQ(result.bearing, 270);
  EXPECT_EQ(result.rangeMiles, 36);  // 73 x 0.5, rounded down
}

TEST(FlatBearingRange, AWildPositionGivesAHeldRangeNotAnOverflow) {
  // 3.4e38 is close to the largest float, so multiplying it by 73 would exceed single precision.
  // The expected cap of 1000000000 still fits a 32-bit int.
  BearingRange result = flatBearingRange(0, 0, 3.4e38f, 0, 1);
  EXPECT_EQ(result.bearing, 0);
  EXPECT_EQ(result.rangeMiles, 1000000000);
}

}  // namespace
}  // namespace velt
