// Reference point, scale and map-list line of generated maps.
#include <gtest/gtest.h>

#include <cmath>

#include "mapgen/map_frame.h"

using namespace mapgen;

namespace {

// The map list's test for a view (centre lat, lon west positive, range) against an entry.
bool selectMapTakes(double viewLat, double viewLonWest, double range, double entryLat,
                    double entryLonWest, double coverage) {
  const double c = std::cos(viewLat / 57.296);
  return std::fabs(viewLonWest - entryLonWest) * 60 * c + range < coverage &&
         std::fabs(viewLat - entryLat) * 60 + range < coverage;
}

struct BoxCase {
  const char* what;
  GeoBox box;
};

const BoxCase boxCases[] = {
    {"the whole world", {-180, -90, 180, 90}},
    {"the continental USA", {-128, 17, -64, 59}},
    {"a 40-mile demo area", {-77.412, 38.61, -76.668, 39.19}},
    {"a tall narrow strip", {10, -60, 11, 60}},
    {"a town a few blocks across", {-77.001, 38.9, -77.0, 38.901}},
    {"Alaska across the 180th meridian", {-188, 50.5, -129, 72}},
};

}  // namespace

TEST(MapFrame, EveryCornerOfTheBoxFitsSixteenBitMapUnits) {
  for (const BoxCase& c : boxCases) {
    SCOPED_TRACE(c.what);
    const MapFrame f = chooseFrame(c.box);
    EXPECT_DOUBLE_EQ(f.refLat, (c.box.south + c.box.north) / 2);
    EXPECT_DOUBLE_EQ(f.refLon, (c.box.west + c.box.east) / 2);
    EXPECT_EQ(f.scale, std::floor(f.scale)) << "whole units per degree";
    for (LonLat corner : {LonLat{c.box.west, c.box.south}, LonLat{c.box.east, c.box.north},
                          LonLat{c.box.west, c.box.north}, LonLat{c.box.east, c.box.south}}) {
      const MapPoint m = f.toMap(corner);
      EXPECT_LE(std::abs(m.x), 32767);
      EXPECT_LE(std::abs(m.y), 32767);
    }
    // The largest scale that fits: one unit more per degree would pass the 32000-unit margin.
    const double half = std::max(c.box.east - c.box.west, c.box.north - c.box.south) / 2;
    if (f.scale < maxScale) {
      EXPECT_GT((f.scale + 1) * half, mapUnitLimit);
    } else {
      EXPECT_LE(maxScale * half, mapUnitLimit);
    }
  }
}

TEST(MapFrame, UnitsRunEastAndSouthOfTheReference) {
  const MapFrame f = chooseFrame(GeoBox{-78, 38, -76, 40});  // reference 39 N, 77 W, S = 32000
  ASSERT_EQ(f.scale, 32000);
  EXPECT_EQ(f.toMap(LonLat{-76.5, 39}), (MapPoint{16000, 0})) << "east of 77 W is +X";
  EXPECT_EQ(f.toMap(LonLat{-77.5, 38.5}), (MapPoint{-16000, 16000})) << "south is +Y";
  EXPECT_EQ(f.toMap(LonLat{-77.25, 39.75}), (MapPoint{-8000, -24000}));
}

TEST(MapFrame, APointOnTheReferenceMeridianNeverStartsAPolyline) {
  const MapFrame f = chooseFrame(GeoBox{-78, 38, -76, 40});
  EXPECT_EQ(f.toMap(LonLat{-77, 38.5}).x, 1);
  EXPECT_EQ(f.toMap(LonLat{-77.00001, 38.5}).x, -1) << "stays on its own side";
  EXPECT_EQ(f.toMap(LonLat{-76.99999, 38.5}).x, 1);
}

TEST(MapFrame, CoverageLetsInOnlyViewsCentredInsideTheMap) {
  for (const BoxCase& c : boxCases) {
    SCOPED_TRACE(c.what);
    const double coverage = coverageMiles(c.box);
    const double lat = (c.box.south + c.box.north) / 2;
    const double lonWest = -(c.box.west + c.box.east) / 2;
    EXPECT_GT(coverage, 0);
    // A view on the map centre is taken up to a range just below the coverage.
    if (coverage > 2) {
      EXPECT_TRUE(selectMapTakes(lat, lonWest, coverage - 1, lat, lonWest, coverage));
    }
    EXPECT_FALSE(selectMapTakes(lat, lonWest, coverage, lat, lonWest, coverage));
    // Views taken at the smallest range never have their centre outside the box.
    for (double dLat = -2; dLat <= 2; dLat += 0.25) {
      for (double dLon = -2; dLon <= 2; dLon += 0.25) {
        const double vLat = lat + dLat * (c.box.north - c.box.south) / 2;
        const double vLonWest = lonWest + dLon * (c.box.east - c.box.west) / 2;
        if (std::fabs(vLat) > 89 || std::fabs(vLonWest) > 200) continue;
        if (selectMapTakes(vLat, vLonWest, 0.125, lat, lonWest, coverage)) {
          EXPECT_TRUE(c.box.contains(LonLat{-vLonWest, vLat})) << vLat << " " << vLonWest;
        }
      }
    }
  }
}

TEST(MapFrame, CoverageIsTheHalfSizeInMinutesOfArcThatTheCosineAllows) {
  // 2 degrees high, 4 wide at the equator: the 60-minute half-height limits it.
  EXPECT_EQ(coverageMiles(GeoBox{-2, -1, 2, 1}), 60);
  // 10 degrees wide at 60-70 N: 300 minutes x the cosine of the farthest latitude a view may be
  // centred on; c = 300 cos(65 + c / 60) gives 117.
  EXPECT_EQ(coverageMiles(GeoBox{0, 60, 10, 70}), 117);
  // The continental USA map: a view of 1024 miles on 39 N, 98 W (the map list's start) uses it.
  const double usa = coverageMiles(GeoBox{-130, 17, -66, 61});
  EXPECT_GT(usa, 1024);
  EXPECT_TRUE(selectMapTakes(39, 98, 1024, 39, 98, usa));
  // A small map keeps hundredths.
  EXPECT_EQ(coverageMiles(GeoBox{-77.001, 38.9, -77.0, 38.901}), 0.02);
}

TEST(MapFrame, MapListLineHasNameCentreWestPositiveCoverageAndText) {
  EXPECT_EQ(mapListLine("DCAREA.MAP", GeoBox{-77.4, 38.6, -76.7, 39.2}, 17, "Washington DC"),
            "DCAREA.MAP, 38.9, 77.05, 17, Washington DC");
  EXPECT_EQ(mapListLine("EUROPE.MAP", GeoBox{-25, 34, 45, 72}, 1140, "Europe"),
            "EUROPE.MAP, 53, -10, 1140, Europe")
      << "east of Greenwich the longitude is negative";
}
