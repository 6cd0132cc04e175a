// The preview of velt-mapgen is the station's own map screen: the map file read by the station and
// drawn by its redraw gives the same pixels.
#include "map_preview.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "map/map_files.h"
#include "map/plotting.h"
#include "map/projection.h"
#include "map_build.h"
#include "platform/ega_colours.h"
#include "support/rig.h"

namespace {

mapgen::MapFile testMap() {
  mapgen::MapRequest request;
  request.name = "DCTEST.MAP";
  request.box = mapgen::GeoBox{-77.4, 38.6, -76.7, 39.2};
  request.layers.push_back(
      {mapgen::LayerKind::coast, {{{-77.3, 38.7}, {-77.1, 38.8}, {-77.0, 38.9}, {-76.8, 39.1}}}});
  request.layers.push_back(
      {mapgen::LayerKind::boundary,
       {{{-77.2, 38.8}, {-77.0, 38.8}, {-77.0, 39.0}, {-77.2, 39.0}, {-77.2, 38.8}}}});
  request.layers.push_back(
      {mapgen::LayerKind::roadMajor, {{{-77.6, 38.95}, {-76.5, 38.95}}}});  // cut at the box
  request.layers.push_back({mapgen::LayerKind::river, {{{-77.05, 38.5}, {-77.05, 39.3}}}});
  request.places = {{"Washington, D.C.", {-77.03637, 38.89511}, 601723},
                    {"Laurel", {-76.8483, 39.0993}, 25115}};
  return mapgen::buildMap(request);
}

// The station's map screen with the map read from its file: the labels and vectors of the redraw.
velt::Framebuffer stationScreen(const mapgen::MapFile& map, float range) {
  velt::test::Rig rig;
  velt::DataStore& store = rig.store();
  rig.writeFile("MAPS/DCTEST.MAP", mapgen::mapFileText(map));
  store.mapList.name[1] = "DCTEST.MAP";
  store.mapList.count = 1;
  velt::loadMapFile(store, 1);
  store.view.centreLatitude = static_cast<float>((map.frame.box.south + map.frame.box.north) / 2);
  store.view.centreLongitude = static_cast<float>(-(map.frame.box.west + map.frame.box.east) / 2);
  store.view.rangeMiles = range;
  velt::selectMap(store);
  velt::recomputeScale(store);
  rig.screen().setColours(velt::colour::white, velt::colour::black);
  rig.screen().clear();
  velt::drawMapLabels(store);
  velt::drawMapVectors(store);
  return rig.screen().pixels();
}

int pixelsOf(const velt::Framebuffer& image, int colour) {
  return static_cast<int>(std::count(image.data().begin(), image.data().end(), colour));
}

TEST(MapPreview, ShowsWhatTheStationsMapScreenShows) {
  const mapgen::MapFile map = testMap();
  const double whole = mapgen::rangeShowingWhole(map);
  for (double range : {whole, whole / 4, whole * 8}) {
    SCOPED_TRACE(range);
    const velt::Framebuffer preview = mapgen::renderPreview(map, range);
    const velt::Framebuffer station = stationScreen(map, static_cast<float>(range));
    ASSERT_EQ(preview.height(), velt::egaHeightPx);
    EXPECT_TRUE(preview.data() == station.data());
    EXPECT_GT(pixelsOf(preview, velt::colour::coast), 0);
    EXPECT_GT(pixelsOf(preview, velt::colour::boundary), 0);
    EXPECT_GT(pixelsOf(preview, velt::colour::roadMajor), 0);
  }
  EXPECT_GT(pixelsOf(mapgen::renderPreview(map, whole), velt::colour::white), 0);  // the labels
}

TEST(MapPreview, TheWholeMapFillsTheScreen) {
  const mapgen::MapFile map = testMap();
  const velt::Framebuffer preview = mapgen::renderPreview(map, mapgen::rangeShowingWhole(map));
  // The box is higher than the screen is wide: the river along it, cut at the box, runs from the
  // top row to the bottom one.
  int top = velt::egaHeightPx, bottom = -1;
  for (int y = 0; y < preview.height(); ++y) {
    for (int x = 0; x < preview.width(); ++x) {
      if (preview.get(x, y) != velt::colour::river) continue;
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_LE(top, 1);
  EXPECT_GE(bottom, velt::egaBottomPx - 1);
}

}  // namespace
