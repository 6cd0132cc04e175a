// Joins the map-unit lines of one colour into as few polylines as possible, each shared stretch
// once.
#pragma once

#include <vector>

#include "map_geometry.h"

namespace mapgen {

// A polyline ready for simplification. `fixed` marks points where three or more stretches meet:
// simplification keeps them so that lines still join there.
struct Chain {
  MapLine points;
  std::vector<bool> fixed;
};

// Cuts the lines into segments, drops repeated segments (in either direction, such as the border
// two neighbouring areas share) and zero-length ones, and walks the rest into chains, starting at
// line ends and passing through junctions, so that each chain costs one polyline start in the file.
std::vector<Chain> buildChains(const std::vector<MapLine>& lines);

}  // namespace mapgen
