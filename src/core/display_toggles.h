// The map screen's display toggles, switched by the keys and the map command menu; the decoders
// read the border display (it takes the bottom rows).
#pragma once

namespace velt {

// Display toggles of the map screen; all on after start-up except dim and the border display.
struct DisplayToggles {
  bool mapVectors = true;      // A: the vectors of the map file
  bool boundaries = true;      // B: brown polylines
  bool calls = true;           // C: callsign labels beside stations
  bool headingDf = true;       // H: course vectors and bearing lines
  bool labels = true;          // L: the map file's place labels
  bool roads = true;           // R: light red, red and light grey polylines
  bool water = true;           // W: light cyan and cyan polylines
  bool dim = false;            // D: bright vector colours drawn as their dark counterparts
  bool showAll = true;         // Space: plot every station
  bool borderDisplay = false;  // MAP CMDS "B": bright vector colours also drawn dimmed
};

}  // namespace velt
