// Bounding boxes of longitude/latitude lines.
#include "map_geometry.h"

#include <algorithm>

namespace mapgen {

// Starts from an inside-out box that the first point replaces on all four sides, so without points
// west stays above east and valid() is false.
GeoBox boxOfLines(const std::vector<GeoLine>& lines) {
  GeoBox box{1e9, 1e9, -1e9, -1e9};
  for (const GeoLine& line : lines) {
    for (LonLat p : line) {
      box.west = std::min(box.west, p.lon);
      box.east = std::max(box.east, p.lon);
      box.south = std::min(box.south, p.lat);
      box.north = std::max(box.north, p.lat);
    }
  }
  return box;
}

}  // namespace mapgen
