// The hooked station: the entry chosen on the map or in a list for the one-letter commands, its
// circle on the map and its readout on rows 22-25; stepping with "+" and "-", the next weather
// station ("N") and the one-symbol filter ("J").
//
// The hook flag itself is KeyState::hooked (the dispatcher, the deletes and the bottom line read
// it); the entry's index is ProgramValues::insertTarget, which Ins re-positions.
#pragma once

#include "platform/ega_colours.h"

namespace velt {

struct UiStore;

struct HookState {
  int readoutColour = colour::lightGreen;  // the circle's colour frames the row-22 readout
  int nextIndex = 0;                       // the position-list index "+" and "-" step through
  int weatherShownStation = -1;  // the station "N" showed last; -1: start from the beginning
  bool showAllSymbols = true;    // "J" without a choice
  char filterSymbol = ' ';       // the symbol "J" chose
};

// The hook window of the map: range x 0.0008 degrees each way around the map cursor.
constexpr float hookWindowPerMile = 0.0008f;

// Enter: unhooks a hooked entry; otherwise hooks the station at the map cursor, or runs the
// hooked commands of the entry at the list cursor.
void enterKey(UiStore& store);

// Hooks the first station (from index 0) within the hook window of the map cursor, or shows
// "Nothing found..." on row 22.
void findAtCursor(UiStore& store);

// Hooks currentStation: the map cursor moves to it, a yellow circle marks it, rows 22-25 show it.
void hookStation(UiStore& store);
// The same without the hook: the circle in 9 (weather station) or 10, and nothing for Ins.
void unhookStation(UiStore& store);
// Rows 22-25 of currentStation: "Hooked " or "Cursr@ " and the name, the record, its beacon, and
// the hook hint while hooked.
void showHooked(UiStore& store);

// The "Show" action on currentStation: the map centred on it when its position is known, then
// redrawn; nothing is hooked.
void showStation(UiStore& store);

// "+" (+1) and "-" (-1): the next or previous entry of the position list, wrapping to the own
// record.
void stepStation(UiStore& store, int step);

// "N": the next weather station (symbol "_") of the position list.
void nextWeatherStation(UiStore& store);

// "J": the symbol chooser, then the map or the position list with that symbol only.
void justOneType(UiStore& store);
// The part of "J" after the chooser: symbol ' ' (no choice) shows every station again.
void applySymbolFilter(UiStore& store, char symbol);

}  // namespace velt
