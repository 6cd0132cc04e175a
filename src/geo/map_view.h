// The map view: centre, range, cursor and projection factors. The decoders (centring on a
// tracked station), the weather service (its search area) and the backups (the saved view) read it
// as well as the map.
#pragma once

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
};

}  // namespace velt
