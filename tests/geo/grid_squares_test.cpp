// Tests of locators of positions and of the positions given to grid-square reports heard from
// other stations.
#include "geo/grid_squares.h"

#include <gtest/gtest.h>

#include <string>

namespace velt {
namespace {

TEST(PositionLocator, TheCursorExampleAndTheEdgesOfTheRules) {
  EXPECT_EQ(positionLocator(38.98533f, 77.20567f), "FM18jx");
  // Rounding down also below the equator: field "F", square "4".
  EXPECT_EQ(positionLocator(-35.5f, 77.20567f).substr(1, 1), "F");
  EXPECT_EQ(positionLocator(-35.5f, 77.20567f).substr(3, 1), "4");
  // A whole even longitude starts its square: subsquare "a".
  EXPECT_EQ(positionLocator(38.98533f, 76).substr(4, 1), "a");
}

TEST(PositionLocator, AgreesWithTheStandardLocatorsOnEveryContinent) {
  // legend: place, latitude, longitude (west positive), its standard six-character locator
  const struct {
    const char* place;
    float latitude, longitude;
    const char* locator;
  } cases[] = {
      {"Newington, CT", 41.7148f, 72.7272f, "FN31pr"},
      {"Washington, DC", 38.8977f, 77.0365f, "FM18lv"},
      {"London", 51.5074f, 0.1278f, "IO91wm"},
      {"Sydney", -33.8568f, -151.2153f, "QF56od"},
      {"Tokyo", 35.6762f, -139.6503f, "PM95tq"},
      {"Rio de Janeiro", -22.9068f, 43.1729f, "GG87jc"},
      {"Cape Town", -33.9249f, -18.4241f, "JF96fb"},
      {"Nairobi", -1.2921f, -36.8219f, "KI88jq"},
      {"Reykjavik", 64.1466f, 21.9426f, "HP94ad"},
      {"Honolulu", 21.3069f, 157.8583f, "BL11bh"},
      {"McMurdo Station", -77.8419f, -166.6863f, "RB32id"},
      {"Auckland", -36.8485f, -174.7633f, "RF73jd"},
      {"Buenos Aires", -34.6037f, 58.3816f, "GF05tj"},
      {"Singapore", 1.3521f, -103.8198f, "OJ11vi"},
      {"Quito", -0.1807f, 78.4678f, "FI09st"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(positionLocator(c.latitude, c.longitude), c.locator) << c.place;
  }
}

TEST(PositionLocator, PolesAndTheDateLineStayInsideTheAlphabet) {
  // legend: latitude, longitude (west positive), locator
  const struct {
    float latitude, longitude;
    const char* locator;
  } cases[] = {
      {90, 0, "JR09ax"},    // the north pole belongs to the last row of fields
      {-90, 0, "JA00aa"},   // the south pole to the first
      {95, 0, "JR09ax"},    // beyond a pole: held at the pole
      {0, 180, "AJ00aa"},   // 180 W
      {0, -180, "AJ00aa"},  // 180 E is the same meridian
      {0, -190, "AJ50aa"},  // 190 E is 170 W
      {0, 179.99f, "AJ00aa"}, {0, -179.99f, "RJ90xa"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(positionLocator(c.latitude, c.longitude), c.locator)
        << c.latitude << " " << c.longitude;
  }
}

TEST(GridReportPosition, AFourCharacterSquareIsSpreadByTheCallsign) {
  const std::string line = "N3X>VELT:[FM18]Portable";
  const GridReportPosition grid = gridReportPosition(line, 9, "N3X      ");
  EXPECT_NEAR(grid.longitude, 76.75f, 1e-4);
  EXPECT_NEAR(grid.latitude, 38.1979f, 1e-4);
  EXPECT_EQ(grid.positionText, "/3811   N/07645   W");
  EXPECT_EQ(grid.comment, "Grid SQ rept (not shown below 128 mi)");
}

TEST(GridReportPosition, ASixCharacterSquareLiesInsideItsSubsquare) {
  const std::string line = "K3ABC-7>VELT:[FM18jx]Field day";
  const GridReportPosition grid = gridReportPosition(line, 13, "K3ABC-7  ");
  // FM18jx: 77 deg 10 to 77 deg 15 west, 38 deg 57.5 to 39 deg 0 north.
  EXPECT_GT(grid.longitude, 77 + 10 / 60.0f);
  EXPECT_LT(grid.longitude, 77 + 15 / 60.0f);
  EXPECT_GT(grid.latitude, 38 + 57.5f / 60);
  EXPECT_LT(grid.latitude, 39.0f);
  ASSERT_EQ(grid.positionText.size(), 19u);
  EXPECT_EQ(grid.positionText.substr(0, 4), "/385");
  EXPECT_EQ(grid.positionText.substr(7, 3), " N/");
  EXPECT_EQ(grid.positionText.substr(10, 5), "07714");
  EXPECT_EQ(grid.positionText.substr(17, 2), " W");
  EXPECT_EQ(grid.comment, "?Grid SQ rept (not shown below 8 mi)");
}

TEST(GridReportPosition, TwoStationsOfOneSquareAreSpreadApart) {
  const std::string a = gridReportPosition("W3AA>VELT:[FM18]x", 10, "W3AA     ").positionText;
  const std::string b = gridReportPosition("K3ZZ>VELT:[FM18]x", 10, "K3ZZ     ").positionText;
  EXPECT_NE(a, b);
}

TEST(GridReportPosition, CharactersThatNameNoSquareGiveNoPosition) {
  // legend: payload; field letters outside A-R, square characters that are no digits, subsquare
  // letters outside a-x
  for (const char* payload : {"[fm18]x", "[Fm18]x", "[!!18]x", "[FZ18]x", "[SM18]x", "[FM1O]x",
                              "[FM 8]x", "[FM18jy]x", "[FM18j5]x", "[FM18{x]x"}) {
    const std::string line = std::string("W3AA>VELT:") + payload;
    EXPECT_EQ(gridReportPosition(line, 10, "W3AA     ").positionText, "") << payload;
  }
}

TEST(GridReportPosition, UpperCaseSubsquareLettersNameTheSameSubsquare) {
  const GridReportPosition upper = gridReportPosition("W3AA>VELT:[FM18JX]x", 10, "W3AA     ");
  const GridReportPosition lower = gridReportPosition("W3AA>VELT:[FM18jx]x", 10, "W3AA     ");
  EXPECT_EQ(upper.positionText, lower.positionText);
  EXPECT_GT(upper.longitude, 77 + 10 / 60.0f);
  EXPECT_LT(upper.longitude, 77 + 15 / 60.0f);
}

TEST(GridReportPosition, WithoutABracketThereIsNoPosition) {
  const GridReportPosition grid = gridReportPosition("W3AA>VELT:[FM18", 10, "W3AA     ");
  EXPECT_EQ(grid.positionText, "");
  EXPECT_EQ(grid.comment, "");
}

}  // namespace
}  // namespace velt
