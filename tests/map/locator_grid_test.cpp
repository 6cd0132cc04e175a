// Tests of the locator grid over the map and the cursor's grid-square readout.
#include "map/locator_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/map_test_support.h"
#include "map/projection.h"
#include "platform/ega_colours.h"

namespace velt {
namespace {

int column(DataStore& store, float longitude) {
  return static_cast<int>(std::lround(lonToScreenX(store, longitude)));
}
int row(DataStore& store, float latitude) {
  return static_cast<int>(std::lround(latToScreenY(store, latitude)));
}

TEST(CursorLocator, TheReadoutShowsTheCursorsLocatorFramedOverRowsOneToFour) {
  test::Rig rig;
  DataStore& store = rig.store();
  test::setView(store, 39, 77, 64);
  store.view.cursorLatitude = 38.98533f;
  store.view.cursorLongitude = 77.20567f;
  EXPECT_EQ(cursorLocator(store), "FM18jx");
  EXPECT_EQ(rig.text(4, 1, 15), " Grid-SQ FM18jx");
  EXPECT_EQ(rig.pixel(126, 20), colour::lightGreen);
  EXPECT_EQ(rig.pixel(60, 0), colour::lightGreen);
  EXPECT_EQ(rig.pixel(60, 56), colour::lightGreen);
}

TEST(CursorLocator, From600MilesTheFieldGridIsDrawnBelowItTheSquareGrid) {
  // legend: range, a meridian and a parallel that must be drawn, one of each that must not
  const struct {
    float range;
    float drawnLongitude, drawnLatitude, absentLongitude, absentLatitude;
  } cases[] = {
      {600, 100, 40, 98, 41},    // fields: 20 degrees by 10
      {512, 98, 41, 99, 40.5f},  // squares: 2 degrees by 1
  };
  for (const auto& c : cases) {
    test::Rig rig;
    DataStore& store = rig.store();
    test::setView(store, 40.3f, 100.4f, c.range);
    cursorLocator(store);
    // Away from the readout and the crossing lines.
    const int probeY = row(store, 40.3f) + 3;
    const int probeX = column(store, 100.4f) + 3;
    EXPECT_EQ(rig.pixel(column(store, c.drawnLongitude), probeY), colour::blue) << c.range;
    EXPECT_EQ(rig.pixel(probeX, row(store, c.drawnLatitude)), colour::blue) << c.range;
    EXPECT_EQ(rig.pixel(column(store, c.absentLongitude), probeY), colour::black) << c.range;
    EXPECT_EQ(rig.pixel(probeX, row(store, c.absentLatitude)), colour::black) << c.range;
  }
}

TEST(CursorLocator, TheGridStopsAtThePoles) {
  test::Rig rig;
  DataStore& store = rig.store();
  // At 8192 miles the screen reaches far past the north pole.
  test::setView(store, 60, 100, 8192);
  cursorLocator(store);
  const int pole = row(store, 90);
  const int beyond = row(store, 100);
  ASSERT_GT(beyond, 60);  // below the readout frame, on the screen
  EXPECT_EQ(rig.pixel(200, pole), colour::blue);
  EXPECT_EQ(rig.pixel(200, beyond), colour::black);
}

}  // namespace
}  // namespace velt
