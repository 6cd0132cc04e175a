// The map list: every map with its centre and coverage, read once at start-up from "MAPLIST.vlt".
//
// The file's first three lines give the start-up view (centre latitude, centre longitude west
// positive, range in miles), each followed by a comma and free text; line 4 holds a number; free
// text follows up to a line reading exactly "* BEGIN *"; then one map per line: name, latitude,
// longitude, coverage and free text. A name beginning with "*" is read but not kept.
#pragma once

#include <array>

#include "core/fixed_text.h"

namespace velt {

struct MapStore;

constexpr int lastMapListIndex = 140;
// From this many kept maps on, start-up warns that the list is too long.
constexpr int mapListWarningCount = 138;
constexpr const char* mapListBeginLine = "* BEGIN *";

struct MapList {
  std::array<FixedText<12>, 141> name{};  // 1..count
  std::array<float, 141> latitude{};
  std::array<float, 141> longitude{};  // west positive
  std::array<float, 141> coverage{};   // miles
  int count = 0;
};

// Reads the map list named by ProgramValues::mapListName: the start-up view (saved view 1 as read,
// the map range rounded down to a power of two, the cursor at the centre) and the entries. A
// missing list clears the screen, writes "Can't run without MAPLIST.vlt file!" and ends the
// program (ProgramExit).
void readMapList(MapStore& store);

}  // namespace velt
