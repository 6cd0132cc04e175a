// Geographic and map-unit geometry shared by every stage of the map generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mapgen {

// A radian in degrees, to the precision the map files are built with.
constexpr double degreesPerRadianExact = 57.29578;

// A point in GeoJSON order: longitude east positive, latitude north positive, degrees.
struct LonLat {
  double lon = 0;
  double lat = 0;
  bool operator==(const LonLat&) const = default;
};
using GeoLine = std::vector<LonLat>;

// A longitude/latitude rectangle; west < east and south < north when valid.
struct GeoBox {
  double west = 0;
  double south = 0;
  double east = 0;
  double north = 0;
  bool valid() const { return west < east && south < north; }
  bool contains(LonLat p) const {
    return p.lon >= west && p.lon <= east && p.lat >= south && p.lat <= north;
  }
};

// Grows a box to take in every point of the lines; returns an invalid box when there are none.
GeoBox boxOfLines(const std::vector<GeoLine>& lines);

// A point in map units: X east of the reference longitude, Y south of the reference latitude.
struct MapPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const MapPoint&) const = default;
};
using MapLine = std::vector<MapPoint>;

}  // namespace mapgen
