// Cuts longitude/latitude lines to a rectangle.
#pragma once

#include <vector>

#include "map_geometry.h"

namespace mapgen {

// The parts of the lines inside the box; a line that leaves and re-enters the box becomes several
// lines, and the box edges themselves are never drawn.
std::vector<GeoLine> clipLines(const std::vector<GeoLine>& lines, const GeoBox& box);

}  // namespace mapgen
