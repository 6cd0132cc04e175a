// The locator grid over the map and the cursor's grid-square readout.
#pragma once

#include <string>

namespace velt {

struct MapStore;

// Below this range the grid shows the 2-by-1-degree squares; from it on, the 20-by-10-degree
// fields.
constexpr float fieldGridRangeMiles = 600;

// Draws the locator grid over the map in blue (fields from 600 miles on, squares below), writes
// " Grid-SQ " and the cursor's locator at row 4, frames rows 1-4 in light green, and returns the
// locator.
std::string cursorLocator(MapStore& store);

}  // namespace velt
