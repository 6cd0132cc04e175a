// The map cursor mark and the position readout.
#include "map/cursor_readout.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "support/rig.h"

namespace velt {
namespace {

class CursorReadout : public ::testing::Test {
 protected:
  void SetUp() override {
    MapView& view = rig.store().view;
    view.rangeMiles = 64;
    view.K = 10000 / 64.0f;
    view.centreLatitude = view.cursorLatitude = 38.0f + 59.125f / 60;
    view.centreLongitude = view.cursorLongitude = 77.0f + 12.345f / 60;
    rig.platform().wait(1);  // the last key lies more than 0.1 second back
  }
  test::Rig rig;
};

TEST_F(CursorReadout, WritesTheThreeRowsAndTheFrame) {
  showCursorReadout(rig.store());
  EXPECT_EQ(rig.text(1, 1, 16), " Rng  64 Miles  ");
  EXPECT_EQ(rig.text(2, 1, 15), " Lat  38 59.12N");
  EXPECT_EQ(rig.text(3, 1, 15), " Lon 077 12.34W");
  EXPECT_EQ(rig.store().geo.cursorPosition, "/3859.12N/07712.34W");
  EXPECT_EQ(rig.pixel(126, 20), 12);  // the frame's right edge
  EXPECT_EQ(rig.pixel(60, 42), 12);   // its bottom, at the bottom of row 3
  EXPECT_FALSE(rig.store().keys.cursorReadoutPending);
}

TEST_F(CursorReadout, MovesTheCursorMark) {
  showCursorReadout(rig.store());
  EXPECT_EQ(rig.pixel(324, 175), 14);        // radius 4 around the centre (320, 175)
  rig.store().view.cursorLongitude -= 0.2f;  // east: to the right
  showCursorReadout(rig.store());
  EXPECT_EQ(rig.pixel(316, 175), 0);  // the old mark is erased
  EXPECT_GT(rig.store().view.cursorScreenX, 320.0f);
  EXPECT_EQ(rig.pixel(static_cast<int>(rig.store().view.cursorScreenX + 0.5f) + 4, 175), 14);
}

TEST_F(CursorReadout, WaitsWhileKeysComeFasterThanATenthOfASecond) {
  rig.store().keys.lastKeyTime = rig.clock();
  showCursorReadout(rig.store());
  EXPECT_TRUE(rig.store().keys.cursorReadoutPending);
  EXPECT_EQ(rig.text(2, 1, 15), std::string(15, ' '));
  // The position text is up to date even while the rows wait.
  EXPECT_EQ(rig.store().geo.cursorPosition, "/3859.12N/07712.34W");
}

}  // namespace
}  // namespace velt
