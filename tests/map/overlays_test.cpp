// Tests of the overlays: map outlines and centre crosses, the CAP grid, range rings, and the
// "Features OFF" reminder, as the screen shows them.
#include "map/overlays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "map/map_test_support.h"
#include "map/projection.h"
#include "platform/ega_colours.h"

namespace velt {
namespace {

int px(float value) {
  return static_cast<int>(std::lround(value));
}

// A list of maps at the view's centre (40 N, 100 W) with these coverages.
void listMaps(DataStore& store, std::initializer_list<float> coverages) {
  MapList& list = store.mapList;
  int i = 0;
  for (float coverage : coverages) {
    ++i;
    list.name[static_cast<std::size_t>(i)] = "MAP" + std::to_string(i) + ".MAP";
    list.latitude[static_cast<std::size_t>(i)] = 40;
    list.longitude[static_cast<std::size_t>(i)] = 100;
    list.coverage[static_cast<std::size_t>(i)] = coverage;
  }
  list.count = i;
}

TEST(DrawAllBorders, CentreCrossesShowTheMapsNearTheRangeWhetherOrNotBordersAreShown) {
  // legend: coverage at range 100, the colour of its cross (black: none)
  const struct {
    float coverage;
    int cross;
  } cases[] = {
      {150, colour::yellow}, {60, colour::white}, {40, colour::black}, {250, colour::black}};
  for (const auto& c : cases) {
    test::Rig rig;
    DataStore& store = rig.store();
    test::setView(store, 40, 100, 100);
    listMaps(store, {c.coverage});
    drawAllBorders(store);
    EXPECT_EQ(rig.pixel(323, 175), c.cross) << c.coverage;
    EXPECT_EQ(rig.pixel(320, 172), c.cross) << c.coverage;
    EXPECT_EQ(rig.row(24), std::string(80, ' ')) << "no notice while the borders are off";
  }
}

TEST(DrawAllBorders, OutlinesAreColouredByCoverageAndNamedWhenLargeEnough) {
  test::Rig rig;
  DataStore& store = rig.store();
  test::setView(store, 40, 100, 500);
  store.toggles.borderDisplay = true;
  store.view.outlineLimit = 64;  // F3 twice
  listMaps(store, {100, 300});
  drawAllBorders(store);
  const MapView& view = store.view;
  // Coverage 100: light red, half height 100 K V / 60, no name (500 / 4 = 125 is not below it).
  const float hh = 100 * view.K / 60;
  const float hw = hh / 400 * 640 * view.C;
  EXPECT_EQ(rig.pixel(px(320 + hw), 175), colour::lightRed);
  EXPECT_EQ(rig.pixel(320, px(175 - hh)), colour::lightRed);
  EXPECT_EQ(rig.screenText().find("MAP1.MAP"), std::string::npos);
  // Coverage 300: light magenta and named.
  EXPECT_EQ(rig.pixel(px(320 + 3 * hw), 175), colour::lightMagenta);
  EXPECT_NE(rig.screenText().find("MAP2.MAP"), std::string::npos);
  const std::string notice =
      " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than 64";
  EXPECT_EQ(rig.row(24).substr(0, notice.size()), notice);
  EXPECT_EQ(rig.row(25).substr(0, 80),
            " Use SPACE BAR to cancel.  Use F3 to see smaller maps and F4 to see larger maps.");
  EXPECT_EQ(rig.pixel(0, 23 * 14), colour::yellow);
  EXPECT_EQ(rig.pixel(639, 25 * 14 - 1), colour::yellow);
}

TEST(DrawAllBorders, TheThresholdIsHeldToHalfTheRangeAndAQuarterMile) {
  // legend: range, threshold before, threshold as the notice on row 24 then shows it
  const struct {
    float range, before;
    const char* after;
  } cases[] = {{400, 512, " 200"}, {400, 64, " 64"}, {0.25f, 0.01f, " .125"}, {64, 0.1f, " .25"}};
  for (const auto& c : cases) {
    test::Rig rig;
    DataStore& store = rig.store();
    test::setView(store, 40, 100, c.range);
    store.toggles.borderDisplay = true;
    store.view.outlineLimit = c.before;
    listMaps(store, {1000});
    drawAllBorders(store);
    const std::string notice =
        " Showing BORDERS of all MAPS in  MAPLIST.MAP file with ranges greater than";
    EXPECT_EQ(rig.row(24),
              (notice + c.after).append(80 - notice.size() - std::string(c.after).size(), ' '))
        << c.range << " " << c.before;
  }
}

// The shipped CAPGRID.dat in the station directory.
void shipCapGrid(test::Rig& rig) {
  std::ifstream in(std::string(VELT_SOURCE_DIR) + "/data/station/CAPGRID.dat", std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  rig.writeFile("CAPGRID.dat", contents.str());
}

TEST(DrawCapGrid, TheShippedFileHoldsThe37GridsOfTheSectionalCharts) {
  test::Rig rig;
  shipCapGrid(rig);
  DataStore& store = rig.store();
  test::setView(store, 38.9f, 77.0f, 512);
  store.program.screenName = "MAP";
  drawCapGrid(store);
  int grids = 0;
  for (int i = 0; i < capGridCount; ++i) {
    const CapGrid grid = parseCapGrid(store.overlays.overlayRows[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(grid.ok) << i;
    if (grid.ok) ++grids;
  }
  EXPECT_EQ(grids, 37);
  // Above 64 miles the grids are named at their south-east corners.
  EXPECT_NE(rig.screenText().find("WASHDC"), std::string::npos) << rig.screenText();
  // The file begins with the Albuquerque grid ("ALB..."), which marks the grids as read: the next
  // drawing takes them from memory, whatever the file now holds.
  rig.writeFile("CAPGRID.dat", "NOGRID  39.0  77.0  4  4\r\n");
  rig.screen().clear();
  drawCapGrid(store);
  EXPECT_NE(rig.screenText().find("WASHDC"), std::string::npos) << rig.screenText();
  EXPECT_EQ(rig.screenText().find("NOGRID"), std::string::npos) << rig.screenText();
}

TEST(DrawCapGrid, OverTheDemoAreaTheCellsOfTheCursorsGridAreNumbered) {
  test::Rig rig;
  shipCapGrid(rig);
  DataStore& store = rig.store();
  test::setView(store, 38.9f, 77.03f, 32);
  store.program.screenName = "MAP";
  drawCapGrid(store);
  // The Washington grid: north edge 40, west edge 79, 28 cells a row. The cell from 77.0 to
  // 77.25 W and 38.75 to 39.0 N is row 5, column 8: number 4 x 28 + 8 = 120, written ending just
  // left of its south-east corner, one row up.
  const float x = lonToScreenX(store, 77.0f), y = latToScreenY(store, 38.75f);
  const int row = static_cast<int>(std::lround(y / 14 - 1));
  const int column = static_cast<int>(std::lround(x / 8 - 3));
  EXPECT_EQ(rig.text(row, column, 3), "120") << rig.screenText();
  // The quarter-degree line through the cell corner is solid light magenta; the eighth-degree
  // lines are left out above 16 miles.
  EXPECT_EQ(rig.pixel(px(x), 200), colour::lightMagenta);
  EXPECT_EQ(rig.pixel(px(lonToScreenX(store, 77.125f)), 201), colour::black);
}

TEST(DrawCapGrid, AtSixteenMilesTheEighthDegreeLinesAreDotted) {
  test::Rig rig;
  shipCapGrid(rig);
  DataStore& store = rig.store();
  test::setView(store, 38.9f, 77.03f, 16);
  store.program.screenName = "MAP";
  drawCapGrid(store);
  const int x = px(lonToScreenX(store, 77.125f));
  int lit = 0;
  for (int y = 100; y < 116; ++y) lit += rig.pixel(x, y) == colour::lightMagenta ? 1 : 0;
  EXPECT_GT(lit, 0);
  EXPECT_LT(lit, 16);
}

TEST(DrawCapGrid, AMissingTruncatedOrGarbledFileDrawsNoGridFromIt) {
  // legend: file contents (null: no file), grid rectangles expected
  const struct {
    const char* contents;
    bool drawn;
    const char* message;
  } cases[] = {
      {nullptr, false, "CAPGRID.dat-NotFound"},
      {"", false, ""},
      {"ALBUQU  36.0 109.0 28 16\r\nWASHDC  40.0  79", true, "1 line is not a grid"},
      {"ALBUQU  36.0 109.0 28 16\r\nWASHDC  4x.0  79.0 28 16\r\n", true, "1 line is not a grid"},
      {"ALBUQU 999.0 109.0 28 16\r\n\x01\x02garbage\r\n", false, "2 lines are not"},
  };
  for (const auto& c : cases) {
    test::Rig rig;
    if (c.contents) rig.writeFile("CAPGRID.dat", c.contents);
    DataStore& store = rig.store();
    test::setView(store, 34, 105, 512);
    store.program.screenName = "MAP";
    drawCapGrid(store);
    // The Albuquerque grid's north edge at 105 W.
    const int y = px(latToScreenY(store, 36));
    EXPECT_EQ(rig.pixel(320, y) == colour::yellow, c.drawn) << (c.contents ? c.contents : "none");
    EXPECT_NE(rig.screenText().find(c.message), std::string::npos) << rig.screenText();
  }
}

TEST(DrawRangeRings, TwoRingsAndTheCursorsBearingAndRangeFromTheCentre) {
  // legend: cursor offset north and west in degrees, the readout
  const struct {
    float north, west;
    const char* readout;
  } cases[] = {
      {0.5f, 0, " B/R 000 36 mi"}, {0, -0.5f, " B/R 090 27 mi"}, {0, 0.5f, " B/R 270 27 mi"}};
  for (const auto& c : cases) {
    test::Rig rig;
    DataStore& store = rig.store();
    test::setView(store, 40, 100, 64);
    store.view.cursorLatitude = 40 + c.north;
    store.view.cursorLongitude = 100 + c.west;
    drawRangeRings(store);
    EXPECT_EQ(rig.text(4, 1, static_cast<int>(std::string(c.readout).size())), c.readout);
    EXPECT_EQ(rig.pixel(0, 20), colour::lightBlue);
    EXPECT_EQ(rig.pixel(126, 56), colour::lightBlue);
  }
  test::Rig rig;
  test::setView(rig.store(), 40, 100, 64);
  drawRangeRings(rig.store());
  // Radii of 196 and 98 pixels across; up and down they are scaled by the pixel aspect.
  EXPECT_EQ(rig.pixel(320 + 196, 175), colour::lightGrey);
  EXPECT_EQ(rig.pixel(320 - 98, 175), colour::lightGrey);
}

TEST(ShowFeaturesOff, NamesTheTogglesThatAreOffInTheirOrder) {
  test::Rig rig;
  DataStore& store = rig.store();
  showFeaturesOff(store);
  EXPECT_EQ(rig.text(1, 18, 16), std::string(16, ' '));
  DisplayToggles& t = store.toggles;
  t.water = t.calls = t.mapVectors = false;
  showFeaturesOff(store);
  EXPECT_EQ(rig.text(1, 18, 22), " Features OFF = A C W ");
  EXPECT_EQ(rig.pixel(136, 5), colour::yellow);
  EXPECT_EQ(rig.pixel(384, 13), colour::yellow);
}

}  // namespace
}  // namespace velt
