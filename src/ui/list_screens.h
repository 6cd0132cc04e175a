// The station list screens: latest beacons ("LSL"), the hourly heard log ("LSH"), the
// digipeaters used ("LSD"), the positions ("POSITS") and all beacons of one station ("ALL"), with
// their paging, the list cursor and the line update the decoders call while a list is shown.
#pragma once

#include <string>
#include <string_view>

#include "core/screen_names.h"

namespace velt {

struct UiStore;

// The row of a list page's first entry, below the list header.
constexpr int firstListRow = 6;

// Where the list screens stand: the page of each list and the list cursor.
struct StationLists {
  int heardTop = 0, heardLast = 0;        // heard-list indexes shown on the "LS" screens
  int positionTop = 0, positionLast = 0;  // position-list indexes shown on "POSITS"
  float listCursorY = 62;                 // pixel row of the cursor mark (62 x F after a draw)
  float listCursorX = 131;                // 131 on "LSL" and "POSITS", 76 on "LSH"
  bool cursorShown = false;               // a cursor mark stands at listCursorX, listCursorY
  // "POSITS" shows only the entries of the one-symbol filter ("J"); the hooked commands are off.
  bool symbolListShown = false;
};

// Deletes station entry index (decode/station_table.h); the position list shows no index past the
// table's end.
void deleteListedStation(UiStore& store, int index);

// "L": the latest beacon text of every heard station (without a TNC the map is drawn instead,
// except shortly after a backup reload).
void showLatestBeacons(UiStore& store);
// "H": the packets heard per hour over the last 23 hours.
void showHeardLog(UiStore& store);
// "D" (nothing hooked), "U": the raw packet header of every heard station.
void showDigipeaters(UiStore& store);
// "P": the position list with its flags ("T" tracked, "A" alarm, "#" marked) and legend.
void showPositions(UiStore& store);
// "POSITS" with only the entries whose symbol (column 44) is the filter symbol.
void showSymbolPositions(UiStore& store, char symbol);
// After the grid-square report mode changed: the position list is drawn again with its header
// and legend when it is shown.
void showListLegend(UiStore& store);
// "All beacons": every beacon-log line of heard entry index.
void showOnlyFrom(UiStore& store, int heardIndex);

// The header of the latest-beacons screen (band, titles, column heads); the screen is cleared and
// named "LSL".
void drawLatestBeaconsHeader(UiStore& store);

// PgUp (-1) and PgDn (+1) on a list screen: the page moves by 16 lines and the screen is drawn
// again. Returns false (nothing done) when no list screen is shown.
bool pageList(UiStore& store, int direction);

// The up and down arrows on a list screen: the cursor mark moves by one text row (listStep).
void moveListCursor(UiStore& store);
// The cursor mark moved by step rows (-1 up, +1 down), and drawn again where it stands.
void stepListCursor(UiStore& store, int step);
void redrawListCursor(UiStore& store);

// The list entry under the list cursor for a page that starts at top, or -2 when the cursor
// stands on no list row.
int rowToIndex(const UiStore& store, int top);

// The line of one list row: the first 80 columns of a heard record; a position record as name,
// flag and columns 11-80.
std::string positionLine(const UiStore& store, int index);

// Rewrites the heard rows (LSL) or position rows (POSITS) from index first to the page's last,
// followed by one blank row that clears what stood below.
void rewriteListFrom(UiStore& store, int first);

// A record changed (kind "Bcn": heard record currentHeard; "Pos": station record
// currentStation): its line is rewritten when its list is shown and it is on the page, else it is
// shown on row 24 (unless it repeats the sender's beacon).
void showListLine(UiStore& store, std::string_view record, std::string_view kind, int top);

// After a new own beacon text (currentHeard 0): its heard line, or row 24 on other screens.
void refreshHeardLine(UiStore& store);

}  // namespace velt
