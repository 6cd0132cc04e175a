// The map projection and the view keys: where positions land on the screen, zoom with its
// clamps, recentring on the cursor and cursor steps.
#include "map/projection.h"

#include <gtest/gtest.h>

#include "map/map_keys.h"
#include "map/plotting.h"
#include "map_test_support.h"

namespace velt::test {
namespace {

TEST(ProjectionTest, TheCentreLandsOnTheScreenCentreInEveryMode) {
  // video, expected centre pixel
  struct Case {
    const char* video;
    float x, y;
  };
  for (const Case& c : {Case{"ega", 320, 175}, Case{"cga", 320, 100}, Case{"mono", 320, 100}}) {
    SCOPED_TRACE(c.video);
    RigOptions options;
    options.video = c.video;
    Rig rig(options);
    setView(rig.store(), 38.5f, 77.25f, 64);
    EXPECT_EQ(lonToScreenX(rig.store(), 77.25f), c.x);
    EXPECT_EQ(latToScreenY(rig.store(), 38.5f), c.y);
  }
}

TEST(ProjectionTest, EastLongitudesLieRightOfTheCentreAndNorthLiesUp) {
  Rig rig;
  DataStore& store = rig.store();
  setView(store, 0, 0, 100);                 // K = 100, C = 1
  EXPECT_GT(lonToScreenX(store, -10), 320);  // 10 degrees east
  EXPECT_LT(lonToScreenX(store, 10), 320);   // 10 degrees west
  EXPECT_FLOAT_EQ(lonToScreenX(store, -1), 320 + 100 * 1.3714286f);
  EXPECT_FLOAT_EQ(latToScreenY(store, 1), 175 - 100);
}

TEST(ProjectionTest, LongitudeShrinksWithTheCosineOfTheCentreLatitude) {
  Rig rig;
  DataStore& store = rig.store();
  setView(store, 60, 0, 100);  // C = cos(60 / 57.296)
  const float C = std::cos(60 / 57.296f);
  EXPECT_FLOAT_EQ(store.view.H, 1.3714286f * C);
  EXPECT_FLOAT_EQ(lonToScreenX(store, -1), 320 + 100 * 1.3714286f * C);
  EXPECT_FLOAT_EQ(store.view.panDivisor, 100);
}

TEST(ProjectionTest, TheCgaScreenFlattensTheMapByHalf) {
  RigOptions options;
  options.video = "cga";
  Rig rig(options);
  DataStore& store = rig.store();
  setView(store, 0, 0, 100);
  EXPECT_FLOAT_EQ(latToScreenY(store, 1), 100 - 50);
  EXPECT_FLOAT_EQ(store.view.panDivisor, 50);
}

class ZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    addListedMap(rig, 1, "AREA.MAP", 40, 100, 9000);
    setView(rig.store(), 40, 100, 64);
  }
  Rig rig;
};

TEST_F(ZoomTest, ZoomingIsClampedBetweenAnEighthMileAnd8192Miles) {
  // start range, zoom factors applied in turn, the range readout on row 1 after each
  struct Case {
    float start;
    std::vector<float> factors;
    std::vector<std::string> ranges;
  };
  const Case cases[] = {
      // PgUp twice: the second is clamped back
      {4096, {2, 2}, {" Rng8192 Miles", " Rng8192 Miles"}},
      {1, {0.125f}, {" Rng.125 Miles"}},    // Ctrl-PgDn from 1 mile
      {0.5f, {0.125f}, {" Rng.125 Miles"}},  // Ctrl-PgDn from 0.5: clamped
      // PgDn, Ctrl-PgUp, Home
      {64, {0.5f, 8, 1}, {" Rng  32 Miles", " Rng 256 Miles", " Rng 256 Miles"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    rig.store().view.rangeMiles = c.start;
    for (std::size_t i = 0; i < c.factors.size(); ++i) {
      zoomView(rig.store(), c.factors[i]);
      EXPECT_EQ(rig.text(1, 1, 14), c.ranges[i]);
    }
  }
}

TEST_F(ZoomTest, ZoomRecentresOnTheCursorAndTheRedrawPutsTheCursorAtTheCentre) {
  DataStore& store = rig.store();
  store.view.cursorLatitude = 40.5f;
  store.view.cursorLongitude = 99.5f;
  homeKey(store);
  // The readout: the range kept and the cursor where it was.
  EXPECT_EQ(rig.text(1, 1, 14), " Rng  64 Miles");
  EXPECT_EQ(rig.text(2, 1, 15), " Lat  40 30   N");
  EXPECT_EQ(rig.text(3, 1, 15), " Lon 099 30   W");
  // The redraw wrote the scale bar and drew the cursor circle (yellow, radius 4) at the centre of
  // the map, so the map is centred on the cursor.
  EXPECT_EQ(rig.text(25, 16, 25), "|<-- 64Statute Mi -->   |");
  EXPECT_EQ(rig.pixel(324, 175), 14);
  EXPECT_EQ(rig.pixel(316, 175), 14);
}

}  // namespace
}  // namespace velt::test
