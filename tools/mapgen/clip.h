// Cuts longitude/latitude lines to a rectangle.
#pragma once

#include <vector>

#include "map_geometry.h"

namespace mapgen {

// The parts of the lines inside the box; a line that leaves and re-enters the box becomes several
// lines, and the box edges themselves are never drawn.
std::vector<GeoLine> clipLines(const std::vector<GeoLine>& lines, const GeoBox& box);

// Lines cut where one step changes the longitude by more than 180 degrees: such a step crosses the
// 180th meridian the short way round and would otherwise be drawn right across the map.
std::vector<GeoLine> cutLongitudeJumps(const std::vector<GeoLine>& lines);

}  // namespace mapgen
