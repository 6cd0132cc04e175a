// Reading layers and places, and cutting lines to the map's box.
#include <gtest/gtest.h>

#include <tuple>

#include "mapgen/clip.h"
#include "mapgen/geojson_input.h"

using namespace mapgen;

// Lines come out in document order, with nested geometries flattened. Index 0 is the LineString, 1
// and 2 are the parts of the MultiLineString, and 3 and 4 are the outer ring and the hole of the
// Polygon.
TEST(GeoJsonInput, EveryLineAndAreaGeometryBecomesLines) {
  const std::string text = R"({"type":"FeatureCollection","features":[
    {"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[1,2],[3,4]]}},
    {"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[0,0],[1,1]],[[2,2],[3,3],[4,4]]]}},
    {"type":"Feature","geometry":{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]],[[0.2,0.2],[0.3,0.2],[0.2,0.3],[0.2,0.2]]]}},
    {"type":"Feature","geometry":{"type":"MultiPolygon","coordinates":[[[[5,5],[6,5],[6,6],[5,5]]]]}},
    {"type":"Feature","geometry":{"type":"GeometryCollection","geometries":[{"type":"LineString","coordinates":[[7,7],[8,8]]}]}},
    {"type":"Feature","geometry":{"type":"Point","coordinates":[9,9]}},
    {"type":"Feature","geometry":null}]})";
  const auto lines = linesFromGeoJson(text);
  ASSERT_EQ(lines.size(), 7u)
      << "1 + 2 + 2 rings + 1 + 1; the point and the empty feature add none";
  EXPECT_EQ(lines[0], (GeoLine{{1, 2}, {3, 4}})) << "longitude first";
  EXPECT_EQ(lines[2].size(), 3u);
  EXPECT_EQ(lines[3].front(), lines[3].back()) << "a ring stays closed";
  // A bare geometry is accepted too, without a Feature or a collection around it.
  EXPECT_EQ(linesFromGeoJson(R"({"type":"LineString","coordinates":[[1,1],[2,2]]})").size(), 1u);
}

TEST(GeoJsonInput, BrokenInputIsReportedNotGuessed) {
  EXPECT_THROW(linesFromGeoJson("{not json"), InputError);
  // A position needs two numbers; neither a missing latitude nor text in place of numbers is
  // replaced by a default.
  EXPECT_THROW(linesFromGeoJson(R"({"type":"LineString","coordinates":[[1],[2,2]]})"), InputError);
  EXPECT_THROW(linesFromGeoJson(R"({"type":"LineString","coordinates":[["a","b"]]})"), InputError);
  // An unreadable file raises the same InputError as bad content, so a caller has one type to
  // catch.
  EXPECT_THROW(readGeoJsonLines("/nonexistent/layer.geojson"), InputError);
}

// The rule behind the numbers: a wrong shape above the coordinates adds nothing, while a known
// geometry with unusable coordinates is refused, but only by the reader that wants that geometry.
// A MultiLineString with an object for coordinates gives -1 for lines and 0 for places; a named
// Point without coordinates gives the reverse.
TEST(GeoJsonInput, ValidJsonOfTheWrongShapeIsPassedOverOrRefusedNeverAFaultOfTheReader) {
  // Legend: the text; the lines and places it gives, or -1 when it is refused with InputError.
  // Before, each of these ended velt-mapgen with an uncaught type fault of the JSON library.
  const std::tuple<const char*, int, int> cases[] = {
      {"5", 0, 0},
      {"[1,2]", 0, 0},
      {R"({"type":5})", 0, 0},
      {R"({"type":"FeatureCollection","features":3})", 0, 0},
      {R"({"type":"FeatureCollection","features":[7,{"type":"Feature","geometry":5}]})", 0, 0},
      {R"({"type":"GeometryCollection","geometries":{"a":1}})", 0, 0},
      {R"({"type":"MultiLineString","coordinates":{"a":[[1,1],[2,2]]}})", -1, 0},
      {R"({"type":"MultiPolygon","coordinates":[3]})", -1, 0},
      {R"({"type":"Feature","properties":{"name":"A"},"geometry":{"type":"Point"}})", 0, -1},
      {R"({"type":"Feature","properties":[1],"geometry":{"type":"Point","coordinates":[1,2]}})", 0,
       0},
      {R"({"type":"Feature","properties":{"name":"A"},"geometry":{"type":"MultiPoint",
          "coordinates":7}})",
       0, -1},
  };
  // Only InputError becomes -1. Any other exception leaves the lambda and fails the test, which is
  // what tells a refusal from a fault in the reader.
  auto count = [](auto read) -> int {
    try {
      return static_cast<int>(read().size());
    } catch (const InputError&) {
      return -1;
    }
  };
  for (const auto& [text, lines, places] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(count([&] { return linesFromGeoJson(text); }), lines);
    EXPECT_EQ(count([&] { return placesFromGeoJson(text); }), places);
  }
}

TEST(PlaceInput, CsvLinesGiveNamePositionAndPopulation) {
  // The sample mixes a header, a quoted name containing a comma, blanks after commas, both line
  // endings, an empty line and a missing population. Three places must remain.
  const auto places = placesFromCsv(
      "name,lat,lon,population\r\n"
      "\"Washington, D.C.\",38.89511,-77.03637,601723\r\n"
      "Laurel, 39.0993, -76.8483, 25115\n"
      "\n"
      "Hamlet,39.5,-77.5\n");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].name, "Washington, D.C.");
  EXPECT_DOUBLE_EQ(places[0].where.lat, 38.89511);
  EXPECT_DOUBLE_EQ(places[0].where.lon, -77.03637);
  EXPECT_EQ(places[0].population, 601723);
  EXPECT_EQ(places[1].name, "Laurel");
  EXPECT_EQ(places[2].population, 0) << "population may be left out";
  // Only the first line may pass as a header, so text in a number's place on the second line is an
  // error.
  EXPECT_THROW(placesFromCsv("a,1,2,3\nb,x,2,3\n"), InputError) << "a bad line after the first";
  // Being first does not excuse this line: its latitude and longitude are numbers, so it is read
  // as a place and its population is refused.
  EXPECT_THROW(placesFromCsv("a,1,2,many\n"), InputError);
}

// The property names are accepted in two spellings, name and population or NAME and POP_MAX, and a
// population written as a string is converted to a number.
TEST(PlaceInput, GeoJsonPointsWithNameAndPopulation) {
  const auto places = placesFromGeoJson(R"({"type":"FeatureCollection","features":[
    {"type":"Feature","properties":{"name":"Bowie","population":58025},"geometry":{"type":"Point","coordinates":[-76.73,38.94]}},
    {"type":"Feature","properties":{"NAME":"Greenbelt","POP_MAX":"23068"},"geometry":{"type":"Point","coordinates":[-76.87,39.0]}},
    {"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[0,0]}}]})");
  ASSERT_EQ(places.size(), 2u) << "a point without a name is no label";
  EXPECT_EQ(places[0].name, "Bowie");
  EXPECT_DOUBLE_EQ(places[0].where.lon, -76.73);
  EXPECT_EQ(places[1].population, 23068);
}

TEST(Clip, LinesAreCutAtTheBoxEdgesAndSplitWhereTheyLeave) {
  // The box runs from 0 to 10 both ways. The path leaves at (10, 5), its middle segment at
  // longitude 15 lies wholly outside, and it enters again at (10, 8). The two pieces must not be
  // joined along the edge.
  const GeoBox box{0, 0, 10, 10};
  // In, out across the east edge, back in: two pieces, ending and starting on the edge.
  const auto parts = clipLines({{{5, 5}, {15, 5}, {15, 8}, {5, 8}}}, box);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], (GeoLine{{5, 5}, {10, 5}}));
  EXPECT_EQ(parts[1], (GeoLine{{10, 8}, {5, 8}}));
  // A segment passing right through the box keeps its middle.
  EXPECT_EQ(clipLines({{{-5, 5}, {15, 5}}}, box), (std::vector<GeoLine>{{{0, 5}, {10, 5}}}));
  EXPECT_TRUE(clipLines({{{20, 20}, {30, 30}}}, box).empty());
}

TEST(Clip, AStepAcrossTheDateLineIsCutNotDrawnAcrossTheMap) {
  // From 179.9 to -179.9 the number changes by 359.8, though the places are only 0.2 degrees
  // apart. The line is split between these two points, and no point is added at 180 itself.
  const auto parts = cutLongitudeJumps({{{178, 60}, {179.9, 61}, {-179.9, 61}, {-178, 62}}});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].back(), (LonLat{179.9, 61}));
  EXPECT_EQ(parts[1].front(), (LonLat{-179.9, 61}));
  // The size of the step decides, not the passing of 180: from -190 to -170 is only 20 degrees, so
  // the line stays whole.
  EXPECT_EQ(cutLongitudeJumps({{{-190, 60}, {-170, 61}}}).size(), 1u) << "a short step stays";
}
