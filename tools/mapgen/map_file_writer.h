// Writes a map file in the station's map-file format (CR LF lines).
#pragma once

#include <string>
#include <vector>

#include "label_choice.h"
#include "map_frame.h"
#include "simplify.h"

namespace mapgen {

// Everything one map file holds.
struct MapFile {
  std::string name;   // the map-list name, such as "DCAREA.MAP"
  std::string title;  // free text for the map list and line 8
  MapFrame frame;
  double coverage = 0;   // miles, as the map list compares it
  double tolerance = 0;  // the simplification error bound used, map units
  std::vector<ColouredLine> lines;
  std::vector<Label> labels;
};

// What a polyline start line says after its colour ("boundary", "water", ...).
std::string colourComment(int colour);

// The whole file: seven header lines "number, free text", line 8 free text, the point lines
// "X, Y", a "0, 0, colour, text" line before each polyline, "0, -1, labels, text" and the label
// lines "name,lat,lon,range"; every line ends with CR LF.
std::string mapFileText(const MapFile& map);

void writeMapFile(const MapFile& map, const std::string& path);

}  // namespace mapgen
