// Douglas-Peucker simplification of map polylines, fitted to the point limit of a map slot.
#pragma once

#include <vector>

#include "line_network.h"
#include "map_geometry.h"

namespace mapgen {

// A map slot holds at most this many point lines, polyline starts and the end line included.
inline constexpr int slotPointLimit = 1500;

// The chains of one polyline colour.
struct ColourGroup {
  int colour = 0;
  std::vector<Chain> chains;
};

// One polyline as it goes into the file.
struct ColouredLine {
  int colour = 0;
  MapLine points;
};

// A chain stays on the map while its extent (the larger side of its bounding box) reaches the
// tolerance; a smaller one would shrink to a dot.
bool visibleAt(const Chain& chain, double tolerance);

// Keeps the ends, the junction points and every point further than the tolerance (map units)
// from the simplified line; a closed chain keeps its point furthest from the start as well.
MapLine simplifyChain(const Chain& chain, double tolerance);

// Point lines the reader stores for these polylines: each point, one start line per polyline and
// the end-of-vectors line.
int storedPointCount(const std::vector<ColouredLine>& lines);

struct FitResult {
  double tolerance = 0;  // the error bound used, in map units
  std::vector<ColouredLine> lines;
  int storedPoints = 0;
};

// Every visible chain simplified with the smallest tolerance whose result fits `pointLimit`.
// Lossless when the lines already fit.
FitResult fitToLimit(const std::vector<ColourGroup>& groups, int pointLimit = slotPointLimit);

}  // namespace mapgen
