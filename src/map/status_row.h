// The text rows that frame the map: the top status row (time, countdowns, mode notices), the
// scale bar and the track-memory line on row 25, and the day-hour-minute stamp behind them.
#pragma once

#include <string>

namespace velt {

struct MapStore;

// Rebuilds currentStamp ("DDHHMM", "DDHHMM ", and "z" or "@" + "DDHHMM") from the clock.
void refreshStamp(MapStore& store);

// The time display: refreshStamp, then "At HHMM" at row 1, column 52, followed by "z" when no
// time-zone offset is configured and a blank when one is.
void showTimeDisplay(MapStore& store);

// A countdown in two characters: below 99 the seconds themselves ("45"), from 600 up ">9",
// otherwise the whole minutes and "m" ("2m").
std::string countdownText(float seconds);

// The top status row: the countdown display (when its switch is on), the satellite-gateway
// notice in satellite mode, the auto-track and GPS-time notices. Called by the transmit scheduler.
void drawStatusRow(MapStore& store);

// The satellite-gateway notice at row 1, column 18: "SATFAC HEARD. CONDX GOOD" in a light-green
// box while the gateway was heard in the last 800 seconds, else "SATFAC not heard recently" in a
// light-red box. Part of the status row in satellite mode.
void showSatelliteNotice(MapStore& store);

// Row 25: "|<-- range Statute Mi -->" ... "|" with the yellow box over the 200-pixel bar.
void drawScaleBar(MapStore& store);

// Row 25, column 54: "Track Memory is NN% full." (the track memory holds 200 records).
void showTrackMemory(MapStore& store);

}  // namespace velt
