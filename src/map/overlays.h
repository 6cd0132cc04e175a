// Overlays drawn over the map on demand: the outlines of the listed maps, the CAP search grid,
// the range rings with the cursor's bearing and range, and the "Features OFF" reminder.
#pragma once

#include <array>
#include <string>

#include "core/fixed_text.h"

namespace velt {

struct MapStore;

// The CAP grids: one 24-character description each (name 1-6, north edge 8-12, west edge 14-18,
// quarter-degree columns 20-21 and rows 23-24), read from this file on first use.
constexpr const char* capGridFileName = "CAPGRID.dat";
constexpr int capGridCount = 37;
// The table counts as loaded while its first entry begins with this.
constexpr const char* capGridFirstName = "ALB";

struct Overlays {
  // Entries 0-36 hold the CAP grids; 37 is spare.
  std::array<FixedText<24>, 38> overlayRows{};
  // Text colours: white on black, or dark grey on white with the tint on (feature menu "T").
  bool tint = false;
};

// One CAP grid as read from its description; ok is false for a description that is not a grid
// (a blank entry, a number that is not one, edges off the globe, no cells).
struct CapGrid {
  std::string name;           // characters 1-6
  float north = 0;            // latitude of the north edge
  float west = 0;             // longitude of the west edge, west positive
  int columns = 0, rows = 0;  // quarter-degree cells
  bool ok = false;
};
CapGrid parseCapGrid(const FixedText<24>& description);

// The outlines of every map in the list (while the border display is on, those with a coverage
// above the threshold, coloured by coverage and named when large enough), the centre crosses of
// the maps near the current range, then the border notice on rows 24 and 25.
void drawAllBorders(MapStore& store);

// The CAP grid: the eighth-degree lines at 64 miles and less, the grid outlines (named above 64
// miles) and the cell numbers of the grid that holds the cursor.
void drawCapGrid(MapStore& store);

// Two rings around the map centre and the bearing and distance of the cursor on row 4.
void drawRangeRings(MapStore& store);

// " Features OFF = " and the letters of the display toggles that are off, on row 1.
void showFeaturesOff(MapStore& store);

// Sets the screen's text colours from the tint flag.
void applyTextColours(MapStore& store);

}  // namespace velt
