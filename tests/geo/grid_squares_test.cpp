// Tests of the positions given to grid-square reports heard from other stations.
#include "geo/grid_squares.h"

#include <gtest/gtest.h>

#include <string>

namespace velt {
namespace {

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

TEST(GridReportPosition, WithoutABracketThereIsNoPosition) {
  const GridReportPosition grid = gridReportPosition("W3AA>VELT:[FM18", 10, "W3AA     ");
  EXPECT_EQ(grid.positionText, "");
  EXPECT_EQ(grid.comment, "");
}

}  // namespace
}  // namespace velt
