// The map view and the screen geometry: centre, range, cursor, projection factors.
#pragma once

#include <string>

namespace velt {

struct MapView {
  float centreLatitude = 0, centreLongitude = 0;  // longitude west positive
  float rangeMiles = 64;
  float cursorLatitude = 0, cursorLongitude = 0;
  float cursorScreenX = 320, cursorScreenY = 175;
  float K = 40;          // pixels per degree: 10000 / range
  float C = 1;           // cosine of the centre latitude
  float H = 1.3714286f;  // 1.3714286 x C
  float panDivisor = 1;
  float layoutValue = 40;  // the map layout value set at start-up
  int outlineLimit = 256;  // the map-outline limit
};

struct ScreenGeometry {
  float centreX = 320;
  float centreY = 175;           // Yc
  float V = 1;                   // vertical map factor
  float F = 1;                   // fixed-layout factor
  float h = 14;                  // text row height
  float horizontalSymbolFactor = 1;
  float mapHalfHeight = 175;
  float mapLowerLimit = 308;     // 22h
};

// The day-hour-minute stamp "DDHHMM" and its forms.
struct CurrentStamp {
  std::string ddhhmm = "000000";
  std::string withBlank = "000000 ";
  std::string marked = "z000000";  // "z" or "@" + DDHHMM
  int day = 0, hour = 0, minute = 0;
};

}  // namespace velt
