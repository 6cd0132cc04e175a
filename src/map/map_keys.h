// The keys of the map screen, as operations the keyboard dispatcher binds.
#pragma once

#include <string_view>

namespace velt {

struct DataStore;

// True while the map keys apply: the screen is neither a list screen ("LS...") nor "POSITS".
bool mapKeysApply(const DataStore& store);

// PgUp 2, PgDn 0.5, Ctrl-PgUp 8, Ctrl-PgDn 0.125: zoom about the cursor and redraw.
void mapKeyZoom(DataStore& store, float factor);

// Home: recentre on the cursor at the same range and redraw.
void homeKey(DataStore& store);

// End: centre and range from the view in effect when the main loop started, then redraw.
void endKey(DataStore& store);

// 1, 3, 5, 7, 9: the saved view of that digit, then redraw.
void savedViewKey(DataStore& store, int digit);

// Arrows (5 steps) and the shifted keypad digits 4, 6, 8, 2 (20 steps): move the cursor.
// Positive latitude steps go north, positive longitude steps go west.
void cursorStep(DataStore& store, float dLatSteps, float dLonSteps);

// Space: every station shown, the border display off, full redraw.
void showAllKey(DataStore& store);

// "#" or "*": full redraw with the show-all switch off.
void showMarkedKey(DataStore& store);

// The whole key table of the map screen: runs the operation bound to keyText (an ordinary key or
// byte 0 and a scan code: PgUp 73, PgDn 81, Ctrl-PgUp 132, Ctrl-PgDn 118 (or 86, its upper-cased
// form), Home 71, End 79, Left 75, Right 77, Up 72, Down 80; the digits 1-9) and returns true, or
// returns false when the key is not a map key or the map keys do not apply.
bool handleMapKey(DataStore& store, std::string_view keyText);

}  // namespace velt
