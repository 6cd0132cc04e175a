// The map view and the screen geometry: centre, range, cursor, projection factors, the stamp.
#pragma once

#include <string>

#include "map/plotting_state.h"
#include "platform/screen_geometry.h"

namespace velt {

constexpr float smallestRangeMiles = 0.125f;
constexpr float largestRangeMiles = 8192;

struct MapView {
  float centreLatitude = 0, centreLongitude = 0;  // longitude west positive
  float rangeMiles = 64;
  float cursorLatitude = 0, cursorLongitude = 0;
  float cursorScreenX = screenCentreXPx,
        cursorScreenY = egaCentreYPx;  // where the cursor circle was last drawn
  float K = 40;                        // pixels per degree: 10000 / range
  float C = 1;                         // cosine of the centre latitude
  float H = 1.3714286f;                // 1.3714286 x C
  float panDivisor = 1;                // a cursor step of s moves the cursor s / panDivisor degrees
  float layoutValue = 40;              // the map layout value set at start-up
  float outlineLimit = 256;            // the map-outline limit (halved by F3, doubled by F4)
  bool drawn = false;                  // a full redraw has shown the view (centre and scale)
  // What the map screen shows and how (toggles, the one-symbol filter, the station being drawn).
  MapPlotting plotting;
};

struct ScreenGeometry {
  float centreX = screenCentreXPx;
  float centreY = egaCentreYPx;  // Yc
  float V = 1;                   // vertical map factor (projection, map vectors, labels)
  float F = 1;                   // fixed-layout factor (text rows, boxes, scale bar)
  float h = 14;                  // text row height, 14 x F
  float horizontalSymbolFactor = 1;
  float mapHalfHeight = egaCentreYPx;
  float mapLowerLimit = 308;  // 22h
};

// The day-hour-minute stamp "DDHHMM" and its forms.
struct CurrentStamp {
  std::string ddhhmm = "000000";
  std::string withBlank = "000000 ";
  std::string marked = "z000000";  // "z" or "@" + DDHHMM
  int day = 0, hour = 0, minute = 0;
};

}  // namespace velt
