// The map cursor mark and the position readout.
#include "map/cursor_readout.h"

#include <gtest/gtest.h>

#include <string>

#include "app/data_store.h"
#include "map/projection.h"
#include "support/rig.h"
#include "ui/ui_test_support.h"

namespace velt {
namespace {

using test::photo;
using test::press;
using test::shot;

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

  // The position text the Ins dialog puts into the record it builds (on row 24 at the course
  // question), from its first "/": the dialog takes the cursor's position text. The own position
  // counts as not set, so that Ins moves the own station.
  std::string positionInsTakes() {
    rig.store().settings.ownPositionUnset = true;
    rig.store().program.insertTarget = 0;
    press(rig, "{Ins}{Enter}" + shot(rig, "insert") + "{Enter}{Enter}{Enter}{Enter}n{Enter}");
    const std::string row = photo(rig, "insert").row(24);
    const std::size_t slash = row.find('/');
    return slash == std::string::npos ? row : row.substr(slash, 19);
  }

  // The first and last x of the yellow cursor mark on pixel row y; -1, -1 when there is none.
  std::pair<int, int> markSpan(int y) {
    int first = -1, last = -1;
    for (int x = 0; x < 640; ++x) {
      if (rig.pixel(x, y) != 14) continue;
      if (first < 0) first = x;
      last = x;
    }
    return {first, last};
  }
};

TEST_F(CursorReadout, WritesTheThreeRowsAndTheFrame) {
  showCursorReadout(rig.store());
  EXPECT_EQ(rig.text(1, 1, 16), " Rng  64 Miles  ");
  EXPECT_EQ(rig.text(2, 1, 15), " Lat  38 59.12N");
  EXPECT_EQ(rig.text(3, 1, 15), " Lon 077 12.34W");
  EXPECT_EQ(rig.pixel(126, 20), 12);  // the frame's right edge
  EXPECT_EQ(rig.pixel(60, 42), 12);   // its bottom, at the bottom of row 3
  // Nothing is left to write later: a text put over row 2 stays while the main loop runs.
  rig.screen().locate(2, 1);
  rig.screen().print("xxxxxx", false);
  rig.runFor(0.5);
  EXPECT_EQ(rig.text(2, 1, 6), "xxxxxx");
  EXPECT_EQ(positionInsTakes(), "/3859.12N/07712.34W");
}

TEST_F(CursorReadout, MovesTheCursorMark) {
  showCursorReadout(rig.store());
  EXPECT_EQ(rig.pixel(324, 175), 14);        // radius 4 around the centre (320, 175)
  rig.store().view.cursorLongitude -= 0.2f;  // east: to the right
  showCursorReadout(rig.store());
  EXPECT_EQ(rig.pixel(316, 175), 0);  // the old mark is erased
  // The new mark, radius 4, stands right of the centre where the longitude projects.
  const auto [left, right] = markSpan(175);
  EXPECT_GT(left, 316);
  const float x = lonToScreenX(rig.store(), rig.store().view.cursorLongitude);
  EXPECT_EQ(right, static_cast<int>(x + 0.5f) + 4);
}

TEST_F(CursorReadout, WaitsWhileKeysComeFasterThanATenthOfASecond) {
  rig.store().keys.lastKeyTime = rig.clock();
  showCursorReadout(rig.store());
  EXPECT_EQ(rig.text(2, 1, 15), std::string(15, ' '));
  // The position text is up to date even while the rows wait: Ins, typed as fast, takes it.
  EXPECT_EQ(positionInsTakes(), "/3859.12N/07712.34W");
  // Once the keys pause, the main loop writes the rows that waited.
  rig.runFor(0.5);
  EXPECT_EQ(rig.text(2, 1, 15), " Lat  38 59.12N");
}

}  // namespace
}  // namespace velt
