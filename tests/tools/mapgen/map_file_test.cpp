// The map file as the station reads it back: layout, colours, positions and limits.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "mapgen/map_build.h"
#include "tools/mapgen/map_file_reader.h"

using namespace mapgen;
using mapgen_test::readMapText;

namespace {

// The middle vertex stands 0.01 degree east of the halfway point, so the three points do not lie
// on one straight line: between (-77.9, 38.1) and (-76.1, 38.2) it is (-76.99, 38.15), not (-77,
// 38.15).
GeoLine diagonal(double lon0, double lat0, double lon1, double lat1) {
  return {{lon0, lat0}, {(lon0 + lon1) / 2 + 0.01, (lat0 + lat1) / 2}, {lon1, lat1}};
}

// The seven one-line layers lie in bands that do not overlap: each rises 0.1 degree and the next
// starts 0.25 higher, from 38.1 up to 39.7, inside the box. EachLayerIsDrawnInItsColour relies on
// the order of kinds running from south to north.
MapRequest everyKind() {
  MapRequest r;
  r.name = "TEST.MAP";
  r.title = "every layer kind";
  r.box = GeoBox{-78, 38, -76, 40};
  const LayerKind kinds[] = {LayerKind::boundary, LayerKind::coast,     LayerKind::lake,
                             LayerKind::river,    LayerKind::roadMajor, LayerKind::roadMinor,
                             LayerKind::roadLocal};
  double lat = 38.1;
  for (LayerKind k : kinds) {
    r.layers.push_back(Layer{k, {diagonal(-77.9, lat, -76.1, lat + 0.1)}});
    lat += 0.25;
  }
  r.places = {Place{"Washington, D.C.", {-77.0364, 38.8951}, 601723},
              Place{"Laurel", {-76.8483, 39.0993}, 25115}};
  return r;
}

}  // namespace

TEST(MapFile, WrittenFileReadsBackInTheStationsFormat) {
  const MapFile map = buildMap(everyKind());
  const std::string text = mapFileText(map);
  const auto read = readMapText(text);
  EXPECT_TRUE(read.allLinesCrLf);
  // The streamed operand is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(read.faults.empty()) << read.faults.front();
  EXPECT_DOUBLE_EQ(read.refLat, 39);
  EXPECT_DOUBLE_EQ(read.refLonWest, 77) << "west positive";
  EXPECT_EQ(read.scale, 32000);
  EXPECT_EQ(read.header[0], static_cast<double>(read.points.size())) << "line 4: point lines";
  EXPECT_EQ(read.header[1], 2) << "line 5: labels";
  // Prefix 9, name 8, separator 2, title 16 and CR LF make 37 characters. If the prefix is
  // missing, find gives npos and substr throws, which fails the test.
  EXPECT_EQ(text.substr(text.find("VELT map"), 37), "VELT map TEST.MAP: every layer kind\r\n");
  ASSERT_FALSE(read.points.empty());
  EXPECT_EQ(read.points.front().x, 0) << "the vectors open with a polyline start";
  EXPECT_EQ(read.points.back().x, 0) << "and close with the end line";
  EXPECT_LE(read.points.size(), 1500u);
  ASSERT_EQ(read.labels.size(), 2u);
  EXPECT_EQ(read.labels[0].name, "Washington");
  EXPECT_DOUBLE_EQ(read.labels[0].lat, 38.8951);
  EXPECT_DOUBLE_EQ(read.labels[0].lonWest, 77.0364);
  // The square root of 601723 is 775.7; the limit is written in whole miles, cut down.
  EXPECT_EQ(read.labels[0].range, 775);
}

TEST(MapFile, EachLayerIsDrawnInItsColour) {
  const auto read = readMapText(mapFileText(buildMap(everyKind())));
  // Colour of each polyline start, with the latitude of its first point: layers were laid out
  // from south to north in the order boundary, coast, lake, river, major, minor, local road.
  std::vector<std::pair<double, int>> starts;
  // Stopping two short leaves out the end line, which has X = 0 too, and keeps points[i + 1] in
  // range. With the sum on the left an empty list cannot wrap round.
  for (size_t i = 0; i + 2 < read.points.size(); ++i) {
    if (read.points[i].x == 0) {
      starts.emplace_back(read.refLat - read.points[i + 1].y / read.scale, read.points[i].y);
    }
  }
  // Sorted by latitude, the starts match the expected colours whatever order the layers have in
  // the file.
  std::sort(starts.begin(), starts.end());
  const int expected[] = {6, 11, 11, 3, 12, 4, 7};
  ASSERT_EQ(starts.size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(starts[i].second, expected[i]) << "layer " << i;
  EXPECT_EQ(colourOf(LayerKind::boundary), 6);
  EXPECT_EQ(colourOf(LayerKind::roadLocal), 7);
}

TEST(MapFile, PointsLandWhereTheStationProjectsThem) {
  MapRequest r;
  r.name = "POS.MAP";
  r.box = GeoBox{-78, 38, -76, 40};
  // At 32000 units per degree from 39 N, 77 W these become (-16000, -16000) and (24000, 8000):
  // whole units, so the way back is exact.
  r.layers.push_back(Layer{LayerKind::coast, {{{-77.5, 39.5}, {-76.25, 38.75}}}});
  const auto read = readMapText(mapFileText(buildMap(r)));
  ASSERT_EQ(read.points.size(), 4u);
  // Longitude west positive = reference - X / S; latitude = reference - Y / S.
  EXPECT_DOUBLE_EQ(read.refLonWest - read.points[1].x / read.scale, 77.5);
  EXPECT_DOUBLE_EQ(read.refLat - read.points[1].y / read.scale, 39.5);
  EXPECT_DOUBLE_EQ(read.refLonWest - read.points[2].x / read.scale, 76.25);
  EXPECT_DOUBLE_EQ(read.refLat - read.points[2].y / read.scale, 38.75);
  EXPECT_EQ(read.points[3].x, 0);
}

TEST(MapFile, ADenseMapFitsTheSlotAndClipsToTheBox) {
  MapRequest r;
  r.name = "DENSE.MAP";
  r.box = GeoBox{-1, -1, 1, 1};
  GeoLine spiral;
  // The radius grows from 0.05 to about 2.05 degrees in some 32 turns, so the outer ones lie
  // wholly beyond the box corners at 1.41.
  for (int i = 0; i < 20000; ++i) {
    const double a = i * 0.01, radius = 0.05 + i * 0.0001;  // reaches beyond the box
    spiral.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  r.layers.push_back(Layer{LayerKind::coast, {spiral}});
  const auto read = readMapText(mapFileText(buildMap(r)));
  EXPECT_TRUE(read.faults.empty());
  EXPECT_LE(read.points.size(), 1500u);
  EXPECT_GT(read.points.size(), 1400u);
  for (const auto& p : read.points) {
    // Y of a polyline start is a colour, not a position. The bounds below allow one unit for
    // rounding at the box edge.
    if (p.x == 0) continue;
    EXPECT_LE(std::abs(p.x), static_cast<int>(read.scale) + 1);
    EXPECT_LE(std::abs(p.y), static_cast<int>(read.scale) + 1);
  }
}

TEST(MapFile, RequestsThatCannotMakeAMapAreRefused) {
  MapRequest r = everyKind();
  r.name = "MUCHTOOLONG.MAP";
  EXPECT_THROW(buildMap(r), InputError);
  // Starting again from a request that builds leaves one wrong field per case.
  r = everyKind();
  r.box = GeoBox{1, 1, 0, 2};
  EXPECT_THROW(buildMap(r), InputError);
  r = everyKind();
  r.pointLimit = 1501;
  EXPECT_THROW(buildMap(r), InputError);
  MapRequest empty;
  empty.name = "EMPTY.MAP";
  EXPECT_THROW(buildMap(empty), InputError) << "no lines and no box: no area";
}

TEST(MapFile, TitleTextNeverBreaksALine) {
  MapRequest r = everyKind();
  r.title = "two\r\nlines";
  const auto read = readMapText(mapFileText(buildMap(r)));
  EXPECT_TRUE(read.faults.empty());
  EXPECT_EQ(read.header[0], static_cast<double>(read.points.size()));
}
