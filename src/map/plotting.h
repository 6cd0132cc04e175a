// Station plotting and the full redraw of the map screen.
#pragma once

#include <string_view>

#include "decode/station_table.h"

namespace velt {

struct MapStore;

// The whole map screen: map choice, slot, map vectors and labels, scale bar, track-memory line,
// cursor, every station, and the hint and banner rows.
void fullRedraw(MapStore& store);

// The full redraw without a new map choice, from the slot search on (the ALTmap command).
void redrawSelectedMap(MapStore& store);

// Plots stations 0 to stationCount in table order, without clearing anything.
void plotAllStations(MapStore& store);

// Loads station record index into the station scratch (with its markFlag) and plots it.
void plotStation(MapStore& store, int index);

// Loads a record into the station scratch: the fields, the plot colour and the report age.
void loadStationScratch(MapStore& store, const StationRecord& record, bool markFlag);

// Plots whatever the station scratch holds (track replay loads it itself).
void plotScratch(MapStore& store);

// The hook circle (radius 20) around (x, y), the previous one erased first; drawn only while the
// map is shown.
void drawHookCircle(MapStore& store, float x, float y, int colour);
void eraseHookCircle(MapStore& store);
// The hook circle of a full redraw: around the hooked station, in yellow.
void drawHookMarker(MapStore& store);

// Writes the place labels of the current map slot whose range limit is at least the range.
void drawMapLabels(MapStore& store);

// Draws the vectors of the current map slot in their colours (as the road, water and boundary
// toggles allow), unless the vectors are hidden, the slot has no scale, or the map is too detailed
// for the range (320 / scale above it). The scale of the view must be recomputed first.
void drawMapVectors(MapStore& store);

// Hours between the current stamp and a 7-character stamp (type mark + "DDHHMM"); a "z" stamp is
// moved by the time-zone offset first, a stamp of the previous month is 744 hours (31 days)
// earlier, and the result is at most 48.
float stationAge(const MapStore& store, std::string_view stamp7);

// The latitude and longitude offsets (degrees; dLon positive east) of a distance in nautical
// miles along a course in degrees; the distance is first limited to 4 x range.
struct CourseOffset {
  float dLat = 0, dLon = 0;
};
CourseOffset courseOffset(const MapStore& store, float course, float distance);

}  // namespace velt
