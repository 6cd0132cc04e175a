// The keys of the map screen, as operations the keyboard dispatcher binds (its key table, in
// app/key_dispatch.cpp, is the one table of keys).
#pragma once

#include <string_view>

namespace velt {

struct MapStore;

// True while the map keys apply: the screen is neither a list screen ("LS...") nor "POSITS".
bool mapKeysApply(const MapStore& store);

// PgUp 2, PgDn 0.5, Ctrl-PgUp 8, Ctrl-PgDn 0.125: zoom about the cursor and redraw.
void mapKeyZoom(MapStore& store, float factor);

// The zoom keys (PgUp, PgDn, Ctrl-PgUp, Ctrl-PgDn, also Ctrl-PgDn's scan code upper-cased as a
// letter) and Home, given their scan code: the key's zoom; true when the key was one of them.
bool mapZoomKey(MapStore& store, int scan);

// Home: recentre on the cursor at the same range and redraw.
void homeKey(MapStore& store);

// End: centre and range from the view in effect when the main loop started, then redraw.
void endKey(MapStore& store);

// 1, 3, 5, 7, 9: the saved view of that digit, then redraw.
void savedViewKey(MapStore& store, int digit);

// Arrows (5 steps) and the shifted keypad digits 4, 6, 8, 2 (20 steps): move the cursor.
// Positive latitude steps go north, positive longitude steps go west.
void cursorStep(MapStore& store, float dLatSteps, float dLonSteps);

// Space: every station shown, the border display off, full redraw.
void showAllKey(MapStore& store);

// "#" or "*": full redraw with the show-all switch off.
void showMarkedKey(MapStore& store);

}  // namespace velt
