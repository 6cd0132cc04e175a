// The reference point and scale of a map file, and its entry in the map list.
#pragma once

#include <string>

#include "map_geometry.h"

namespace mapgen {

// Map units are 16-bit signed; points stay within this many units of the reference so rounding
// never reaches the limit.
inline constexpr double mapUnitLimit = 32000;
// Above this scale one map unit is already far below a pixel at the closest zoom.
inline constexpr double maxScale = 1000000;

// Where a map's units are anchored. Longitudes here are east positive, as in GeoJSON; the map file
// and the map list write them west positive.
struct MapFrame {
  GeoBox box;         // the area the map covers
  double refLat = 0;  // reference latitude, the box centre
  double refLon = 0;  // reference longitude (east positive), the box centre
  double scale = 1;   // S: map units per degree, for latitude and longitude alike

  // X east of the reference longitude, Y south of the reference latitude. X = 0 starts a
  // polyline in the file, so a point on the reference meridian moves one unit to its side.
  MapPoint toMap(LonLat p) const;
  LonLat toGeo(MapPoint p) const;
};

// The reference point is the centre of the box; S is the largest whole number of units per degree
// that keeps every point of the box within the 16-bit map units.
MapFrame chooseFrame(const GeoBox& box);

// Coverage as the map list's selection compares it: a view fits a map when its centre offset in
// minutes of arc (longitude minutes shrunk by the cosine of the view's latitude) plus its range is
// below the coverage. This is the largest coverage that lets in no view whose centre lies outside
// the box, whatever its latitude; whole miles, or hundredths below 10.
double coverageMiles(const GeoBox& box);

// "NAME, lat, lonW, coverage, free text" for MAPLIST.vlt (no line end).
std::string mapListLine(const std::string& name, const GeoBox& box, double coverage,
                        const std::string& text);

// Writes a number with at most `decimals` decimals and no trailing zeros ("-77.0365", "12", "0.5").
std::string numberText(double value, int decimals);

}  // namespace mapgen
