// The records of the map screen's plotting: the one-symbol filter and the
// station scratch that every single-station plot fills from a station record.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ega_colours.h"

namespace velt {

// The one-symbol filter: the symbol chosen with "J", empty when none. The display-mode letter is
// the last command key of the keyboard dispatcher.
struct PlotFilter {
  std::string singleSymbol;
};

// One station as it is drawn, loaded from its 80-column record.
struct StationScratch {
  std::string callsign;        // columns 1-9
  std::string lastHeardStamp;  // "@" + columns 11-16
  char reportType = ' ';       // column 18
  std::string reportStamp;     // columns 18-24
  float latitude = 0;          // kept when the hemisphere letter is neither N nor S
  float longitude = 0;         // west positive
  char symbol = ' ';           // column 44
  std::string courseText = "000", speedText = "000";  // columns 45-47 and 49-51
  std::string thirdField, fourthField;  // columns 53-55 and 57-59 (bearing and quality)
  float course = 0, speed = 0;
  std::string comment;
  bool markFlag = false;
  int colour = colour::lightRed;
  float reportAgeHours = 0;
};

// The circle of radius 20 around the hooked (or selected) station, erased before the next one.
struct HookCircle {
  bool shown = false;
  float x = 0, y = 0;
};

struct MapPlotting {
  PlotFilter filter;
  StationScratch scratch;
  // The dash mask of the bearing line drawn last; a quality group with no style of its own keeps
  // it.
  std::uint16_t bearingMask = 0;
  // Shown after "POSITS retrieved at " on the top row when no TNC is attached.
  std::string retrievalTimeText;
  // Where the last plot drew its symbol, and the far end of its course vector (the track replay
  // erases that vector before the next record). plotted is false when nothing was drawn.
  bool plotted = false, courseVectorDrawn = false;
  float plottedX = 0, plottedY = 0, courseEndX = 0, courseEndY = 0;
  HookCircle hookCircle;
};

}  // namespace velt
