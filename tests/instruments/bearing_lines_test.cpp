// Bearing reports heard from three stations on one hidden transmitter: their bearing lines, in
// yellow, cross at the transmitter; quality 8 is drawn solid, quality 2 dashed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/data_store.h"
#include "core/number_text.h"
#include "decode/received_line_parser.h"
#include "geo/coordinates.h"
#include "map/map_test_support.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "support/rig.h"

namespace velt::test {
namespace {

// The hidden transmitter, and three stations around it (west, north, south-east).
constexpr float transmitterLatitude = 38 + 53.0f / 60, transmitterLongitude = 77 + 2.0f / 60;

struct Finder {
  const char* call;
  const char* latitudeText;
  const char* longitudeText;
  char quality;
};

constexpr Finder finders[] = {
    {"W3DF", "3853.00N", "07712.00W", '8'},   // due west: bearing 090
    {"K3FOX", "3901.00N", "07702.00W", '2'},  // due north: bearing 180
    {"N3HNT", "3847.00N", "07655.00W", '5'},  // south-east
};

float minutesValue(const std::string& text, int degreeDigits) {
  return textValue(text.substr(0, degreeDigits)) + textValue(text.substr(degreeDigits, 5)) / 60;
}

class BearingLines : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.openTnc();
    DataStore& store = rig.store();
    store.program.screenName = "MAP";
    store.stations.stationRecord[0] = "N0CALL    211530 @211530/3853.86N/07702.19W-Own station";
    store.stamp.ddhhmm = "211530";
    store.stamp.withBlank = "211530 ";
    store.stamp.marked = "z211530";
    store.toggles.headingDf = true;
    setView(store, transmitterLatitude, transmitterLongitude, 16);
  }
  // The finder's bearing report as the TNC prints it, the bearing taken from its position.
  void hear(const Finder& finder) {
    const float latitude = minutesValue(finder.latitudeText, 2);
    const float longitude = minutesValue(finder.longitudeText, 3);
    const BearingRange toTransmitter = flatBearingRange(latitude, longitude, transmitterLatitude,
                                                        transmitterLongitude, rig.store().view.C);
    char bearing[4];
    std::snprintf(bearing, sizeof bearing, "%03d", toTransmitter.bearing);
    rig.feedTnc(std::string(finder.call) + ">VELT,RELAY*:@211528/" + finder.latitudeText + "/" +
                finder.longitudeText + "\\000/000/" + bearing + "/90" + finder.quality +
                "/DF Bearing & Quality\r");
    processReceivedLines(rig.store());
  }
  int x(float longitude) {
    return static_cast<int>(std::lround(lonToScreenX(rig.store(), longitude)));
  }
  int y(float latitude) {
    return static_cast<int>(std::lround(latToScreenY(rig.store(), latitude)));
  }
  // True when the pixel or one of its eight neighbours is yellow.
  bool yellowNear(int px, int py) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        if (rig.pixel(px + dx, py + dy) == 14) return true;
      }
    }
    return false;
  }
  Rig rig;
};

TEST_F(BearingLines, EachFindersLineRunsThroughTheTransmitter) {
  const int tx = x(transmitterLongitude), ty = y(transmitterLatitude);
  for (const Finder& finder : finders) {
    SCOPED_TRACE(finder.call);
    rig.screen().clear();
    hear(finder);
    if (finder.quality == '8' || finder.quality == '5') {
      EXPECT_TRUE(yellowNear(tx, ty));
    } else {
      // The dashed line of the northern finder runs down the transmitter's column: dashes on both
      // sides of it, within one dash period.
      bool above = false, below = false;
      for (int d = 0; d <= 12; ++d) {
        above = above || rig.pixel(tx, ty - d) == 14;
        below = below || rig.pixel(tx, ty + d) == 14;
      }
      EXPECT_TRUE(above && below);
    }
  }
}

TEST_F(BearingLines, ThreeReportsCrossAtTheTransmitter) {
  for (const Finder& finder : finders) hear(finder);
  EXPECT_EQ(rig.store().stations.stationCount, 3);
  EXPECT_EQ(rig.pixel(x(transmitterLongitude), y(transmitterLatitude)), 14);
}

TEST_F(BearingLines, Quality8IsSolidAndQuality2Dashed) {
  for (const Finder& finder : finders) hear(finder);
  // The western finder's line runs east along its row: every pixel between it and the crossing.
  const int westX = x(minutesValue("07712.00", 3)), row = y(transmitterLatitude);
  const int crossing = x(transmitterLongitude);
  int lit = 0;
  for (int px = westX + 16; px < crossing - 4; ++px) lit += rig.pixel(px, row) == 14;
  EXPECT_EQ(lit, crossing - 4 - westX - 16);
  // The northern finder's line runs south down its column with the pattern 4^2 - 1: four of
  // every sixteen pixels.
  const int column = x(transmitterLongitude), northY = y(minutesValue("3901.00", 2));
  std::string pattern;
  for (int py = northY + 16; py < northY + 16 + 64; ++py) {
    pattern += rig.pixel(column, py) == 14 ? '#' : '.';
  }
  int dashes = 0;
  for (char c : pattern) dashes += c == '#';
  EXPECT_EQ(dashes, 16) << pattern;
  EXPECT_NE(pattern.find("....####............####"), std::string::npos) << pattern;
}

}  // namespace
}  // namespace velt::test
