// Chooses the place labels of a map: which places, and up to what range each one is written.
#pragma once

#include <string>
#include <vector>

#include "geojson_input.h"
#include "map_geometry.h"

namespace mapgen {

// A map slot holds at most this many labels; a label name is 12 characters.
inline constexpr int slotLabelLimit = 99;
inline constexpr size_t labelNameWidth = 12;
// The station never shows a view wider than this.
inline constexpr double widestRangeMiles = 8192;

// One label line of the map file. The station writes the name when its range is at most the
// range limit.
struct Label {
  std::string name;  // at most 12 characters, printable ASCII, no comma or double quote
  double lat = 0;
  double lonWest = 0;  // west positive, as the file wants
  double rangeLimit = 0;
};

// The name as the screen can show it: the part before any comma ("Washington, D.C." gives
// "Washington"), accented Latin letters folded to their base letter, other non-ASCII characters
// and double quotes dropped, trimmed, and made to fit 12 characters at word boundaries with the
// usual short forms ("Fort" "Ft", "Saint" "St", "North" "N" ...); a name that cannot fit without
// cutting a word gives "" (no label), so that the screen never shows half a word.
std::string labelText(const std::string& name);

// The range limit population alone earns: the square root of the population in miles (a town of
// 10000 shows at 100 miles, a city of a million at 1000), kept within 1 ... 8192.
double populationRange(double population);

// The range above which two labels on a 640 x 350 screen would overlap (row height 14 pixels,
// 8-pixel characters plus one character of space, text ending left of its point); `cosLat` is the
// longitude factor of the map.
double collisionRange(const Label& a, const Label& b, double cosLat);

// Places inside the box, by falling population: each gets its population range, lowered until it
// overlaps no label chosen before it at any range where both would show; a place whose limit
// falls below `minRange` (or whose name is empty) is passed over. At most `maxLabels`.
std::vector<Label> chooseLabels(const std::vector<Place>& places, const GeoBox& box,
                                double minRange, int maxLabels = slotLabelLimit);

}  // namespace mapgen
