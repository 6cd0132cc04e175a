// The object dialog: placing an object on the map (or fixing the own position) with its symbol,
// course, speed, comment and time, and the INPUT POSITION menu that opens it.
//
// An object is a station-table record whose report type (column 18) says how it is treated: "+"
// an object this station manages and transmits (sent as "*"), "_" a killed one still announced,
// "*" one heard from others or stopped, "-" one heard killed. The own record after a manual fix
// has type "Z" ("@" when a time-zone offset is configured).
#pragma once

#include <string>

namespace velt {

struct UiStore;

constexpr const char* inputPositionPrompt = "INPUT POSITION:   AddOBJ,   FixMY-L/L,  InputOBJ-L/L";
constexpr float newObjectPeriod = 5;  // a new or moved object is sent at once, then after 9.5 s

struct ObjectEntry {
  std::string addMode;      // "ADD" a new entry, "FIX" the own position, else an edit
  int repositionCount = 0;  // entries re-positioned while no TNC is attached
};

// "I": A (on the map) adds an object at the map cursor, F fixes the own position at a typed
// latitude and longitude, I adds an object at a typed position.
void inputPositionMenu(UiStore& store);

// Asks for the name of a new entry and runs the dialog at cursorPosition; refused with the
// "ARRAYS ARE FULL" banner when either list is full.
void addObject(UiStore& store);

// Runs the dialog for the entry at currentStation, moving it to cursorPosition (the Ins key, and
// the own position fix).
void editObject(UiStore& store);

}  // namespace velt
